/*
 * Wipes the six text fields of an access entry through WipeText and compares two entries field by
 * field, the group included.
 */
#include "passwords/AccessEntry.h"

#include "passwords/SecretText.h"

namespace mw {

void AccessEntry::wipe() {
    WipeText(title);
    WipeText(description);
    WipeText(url);
    WipeText(user);
    WipeText(password);
    WipeText(group);
}

bool operator==(const AccessEntry& a, const AccessEntry& b) {
    return a.title == b.title && a.description == b.description && a.url == b.url &&
           a.user == b.user && a.password == b.password && a.group == b.group;
}

}  // namespace mw
