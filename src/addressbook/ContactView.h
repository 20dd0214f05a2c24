#pragma once

#include <QString>
#include <vector>

#include "addressbook/TAddressDataRec.h"

namespace mw {

// The kinds of lines a contact shows on the address book page.
enum class LineKind { Head, Street, Town, Tel, Fax, Mobil, Internet, Mail, Zusatz };

// One line of a contact's view with the number of its icon (0 telephone,
// 1 fax, 2 mobile, 3 head line, 4 street, 5 town, 6 web, 7 e-mail, 8 remark).
struct ContactLine {
    LineKind kind;
    QString text;
    int icon;
};

// "Name, Vorname", or the name alone without a first name.
QString HeadLine(const TAddressDataRec& rec);

// The head line, then the detail lines that are not empty, in their fixed
// order: street (street and house number), town (postal code and town),
// telephone, fax, mobile, web, e-mail, remark.
std::vector<ContactLine> ContactView(const TAddressDataRec& rec);

// The detail line of a kind; empty when the contact has none.
QString DetailText(const TAddressDataRec& rec, LineKind kind);

// Detail lines holding "@", "http://" or "https://" are drawn as links.
bool LooksLikeLink(const QString& lineText);

// What a click on a line opens: "http://" or "https://" lines as they stand,
// lines with "@" as "mailto:" + the line. Only a text that parses as such a
// link as a whole is given (an address with a blank, or a web line with more
// text around it, gives the empty text): other text is never handed to the
// system.
QString LinkTarget(const QString& lineText);

// The clipboard texts of the copy commands.
QString CompleteContactText(const TAddressDataRec& rec);  // head and details, no remark
QString AddressText(const TAddressDataRec& rec);          // street, CR LF + town

}  // namespace mw
