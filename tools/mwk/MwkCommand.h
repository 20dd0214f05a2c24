#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mw {

// One "mwk export" reader: the file name it is chosen by and what it reads
// from the file. It throws LoadError / CodecError when the file does not load.
struct Exporter {
    QString fileName;
    std::function<QJsonValue(const QString& path)> read;
};

// Every exporter the data tool knows (ExportTable.cpp).
const QList<Exporter>& Exporters();

// Commands; each returns the process exit status.
int RunEncode(const QStringList& args);
int RunDecode(const QStringList& args);
int RunDump(const QStringList& args);
int RunExport(const QStringList& args);
int RunAgenda(const QStringList& args);

}  // namespace mw
