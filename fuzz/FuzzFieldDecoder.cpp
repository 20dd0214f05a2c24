// Feeds one field line to the decoder. The first byte picks the form: the
// legacy text form, the field key under a current or unknown version, a
// caller's key or the empty key. Any input must end in a text, "not ok" or a
// CodecError, never in a crash.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "storage/CodecError.h"
#include "storage/FieldCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QString line =
        QString::fromLatin1(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 5) {
            case 0:
                (void)mw::Decode64(line, QStringLiteral("[v2.4]"));
                break;
            case 1:
                (void)mw::Decode64(line, QStringLiteral("[v3.3]"));
                break;
            case 2:
                (void)mw::Decode64(line, QStringLiteral("[v9.9]"));
                break;
            case 3: {
                QString text;
                (void)mw::DecodeWithKey(line, QStringLiteral("Hauptkennwort äö"), text);
                break;
            }
            default: {
                QString text;
                (void)mw::DecodeWithKey(line, QString(), text);
                break;
            }
        }
    } catch (const mw::CodecError&) {
        // damage the codec reports: fine
    }
    return 0;
}
