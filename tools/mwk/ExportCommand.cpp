#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "MwkCommand.h"
#include "storage/CodecError.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

void PrintTo(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

int RunExport(const QStringList& args) {
    if (args.size() != 1) {
        PrintTo(stderr, "Aufruf: mwk export DATEI\n");
        return 2;
    }
    const QString path = args.first();
    const QString name = QFileInfo(path).fileName().toLower();
    for (const Exporter& exporter : Exporters()) {
        if (exporter.fileName != name) {
            continue;
        }
        if (!QFileInfo::exists(path)) {
            PrintTo(stderr, QStringLiteral("Die Datei %1 existiert nicht.\n").arg(path).toUtf8());
            return 1;
        }
        try {
            const QJsonValue value = exporter.read(path);
            const QJsonDocument doc =
                value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
            PrintTo(stdout, doc.toJson(QJsonDocument::Indented));
            return 0;
        } catch (const LoadError& e) {
            PrintTo(stderr, (e.message() + QLatin1Char('\n')).toUtf8());
        } catch (const CodecError& e) {
            PrintTo(stderr, (e.message() + QLatin1Char('\n')).toUtf8());
        }
        return 1;
    }
    PrintTo(stderr, QStringLiteral("Unbekannte Datei: %1\n").arg(name).toUtf8());
    return 2;
}

}  // namespace mw
