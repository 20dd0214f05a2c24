#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Module.h"

namespace mw {

// Every exporter the data tool knows (ExportTable.cpp).
const QList<FileExport>& Exporters();

// Commands; each returns the process exit status.
int RunEncode(const QStringList& args);
int RunDecode(const QStringList& args);
int RunDump(const QStringList& args);
int RunExport(const QStringList& args);
int RunAgenda(const QStringList& args);
int RunCsvImport(const QStringList& args);
int RunCsvExport(const QStringList& args);
int RunGenerate(const QStringList& args);
int RunBackup(const QStringList& args);
int RunRestore(const QStringList& args);

// "mwk export pwdata.mwk": the master password comes from standard input.
QJsonValue ExportPasswoerterFromStdin(const QString& path);

}  // namespace mw
