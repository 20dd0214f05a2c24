/*
 * Runs "mwk export": it picks the exporter whose file name matches the argument and prints the
 * JSON the exporter returns, indented, on stdout.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "MwkCommand.h"
#include "Print.h"
#include "storage/CodecError.h"
#include "storage/RecordFile.h"

namespace mw {

int RunExport(const QStringList& args) {
    if (args.size() != 1) {
        Print(stderr, "Aufruf: mwk export DATEI\n");
        return 2;
    }
    const QString path = args.first();
    // Only the lowercased file name is compared and the directory is ignored, so an entry spelled
    // with capitals could never match.
    const QString name = QFileInfo(path).fileName().toLower();
    for (const FileExport& exporter : Exporters()) {
        if (exporter.fileName != name) {
            continue;
        }
        // Checked only after a name matches. An unknown name gives status 2, and a known but
        // missing file gives status 1.
        if (!QFileInfo::exists(path)) {
            Print(stderr, QStringLiteral("Die Datei %1 existiert nicht.\n").arg(path).toUtf8());
            return 1;
        }
        try {
            const QJsonValue value = exporter.read(path);
            const QJsonDocument doc =
                value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
            Print(stdout, doc.toJson(QJsonDocument::Indented));
            return 0;
        } catch (const MessageError& e) {  // LoadError or CodecError
            Print(stderr, (e.message() + QLatin1Char('\n')).toUtf8());
        }
        return 1;
    }
    Print(stderr, QStringLiteral("Unbekannte Datei: %1\n").arg(name).toUtf8());
    return 2;
}

}  // namespace mw
