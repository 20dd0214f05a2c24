#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace mw {

// Writes to stdout or stderr at once, so the two streams keep their order.
inline void Print(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}
inline void Print(FILE* stream, const char* text) {
    Print(stream, QByteArray(text));
}
inline void Print(FILE* stream, const QString& text) {
    Print(stream, text.toUtf8());
}

}  // namespace mw
