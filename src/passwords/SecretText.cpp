/*
 * Overwrites secret texts and byte arrays in place before emptying them. It also sets or reads the
 * process's dumpable flag through prctl on Linux; on other systems setting reports refusal and
 * reading reports dumpable.
 */
#include "passwords/SecretText.h"

#include <cstring>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace mw {

namespace {

// A memset the optimiser may not drop.
void SecureZero(void* p, std::size_t n) {
    // Writing through a volatile pointer forces every store to happen, even into memory that is
    // about to be freed.
    volatile auto* v = static_cast<volatile unsigned char*>(p);
    while (n-- > 0) {
        *v++ = 0;
    }
}

}  // namespace

void WipeText(QString& text) {
    if (!text.isEmpty()) {
        QChar* data = text.data();  // detaches a shared copy
        SecureZero(data, std::size_t(text.size()) * sizeof(QChar));
    }
    text.clear();
    // squeeze releases the buffer only after its characters have been zeroed, so the freed memory
    // holds zeros.
    text.squeeze();
}

void WipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty()) {
        char* data = bytes.data();
        SecureZero(data, std::size_t(bytes.size()));
    }
    bytes.clear();
    bytes.squeeze();
}

bool MakeProcessNonDumpable() {
#if defined(__linux__)
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
#else
    return false;
#endif
}

bool ProcessIsDumpable() {
#if defined(__linux__)
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
#else
    // Without prctl the process counts as dumpable, which matches MakeProcessNonDumpable returning
    // false there.
    return true;
#endif
}

}  // namespace mw
