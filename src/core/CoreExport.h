#pragma once

#include <QJsonValue>
#include <QString>

namespace mw {

// What the loaders read from the core's files, as JSON for "mwk export". Each
// throws LoadError / CodecError when the file does not load.
QJsonValue ExportUsers(const QString& path);     // "users.mwk"
QJsonValue ExportSettings(const QString& path);  // "appdata.mwk"
QJsonValue ExportHistory(const QString& path);   // "hisdata.mwk"

}  // namespace mw
