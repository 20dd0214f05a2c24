#pragma once

#include <QString>

namespace mw::fuzz {

// The master password of the password files the fuzzer reads and its seeds
// are written with, so mutated files get past the master check to the
// entries. A test value, never a user's.
inline QString FuzzMasterKey() {
    return QStringLiteral("Fuzz-Schlüssel 7");
}

}  // namespace mw::fuzz
