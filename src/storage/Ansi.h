#pragma once

#include <QByteArray>
#include <QString>

namespace mw {

// The ANSI code page of the data files and key strings: Windows-1252.
// Characters it cannot hold become "?", as the system conversion does.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

}  // namespace mw
