#pragma once

// Small file helpers shared by the tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace mw::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` over a file; false when it cannot be opened.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return f.write(bytes) == bytes.size();
}

// A committed fixture file: tests/data/<module>/<name>.
inline QString TestDataPath(const QString& module, const QString& name) {
    return QStringLiteral(MERKWERK_TEST_DATA "/") + module + QLatin1Char('/') + name;
}

}  // namespace mw::test
