#pragma once

// Writes fields in the forms older program versions stored, for fixtures of
// old files (the program itself only reads the legacy form).

#include <QByteArray>
#include <QString>

#include "storage/FieldCodec.h"

namespace mw::test {

// The legacy text form: the text's 8-bit characters as 6-bit groups of the
// legacy alphabet (Base64 without padding).
inline QString EncodeLegacy(const QString& text) {
    return QString::fromLatin1(text.toLatin1().toBase64(QByteArray::OmitTrailingEquals));
}

// A field as a file of `version` stores it: the legacy text form for the
// legacy versions, the block form for every later one.
inline QString EncodeFor(const QString& version, const QString& text) {
    return IsLegacyVersion(version) ? EncodeLegacy(text) : Encode64(text);
}

}  // namespace mw::test
