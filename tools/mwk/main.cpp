#include <QCoreApplication>
#include <QTextStream>

#include "MwkCommand.h"

// mwk: reads and writes Merkwerk's data files without the program.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("encode"))
        return mw::RunEncode(args);
    if (command == QLatin1String("decode"))
        return mw::RunDecode(args);
    if (command == QLatin1String("dump"))
        return mw::RunDump(args);
    if (command == QLatin1String("export"))
        return mw::RunExport(args);
    if (command == QLatin1String("agenda"))
        return mw::RunAgenda(args);
    if (command == QLatin1String("csv-import"))
        return mw::RunCsvImport(args);
    if (command == QLatin1String("csv-export"))
        return mw::RunCsvExport(args);
    if (command == QLatin1String("generate"))
        return mw::RunGenerate(args);
    if (command == QLatin1String("backup"))
        return mw::RunBackup(args);
    if (command == QLatin1String("restore"))
        return mw::RunRestore(args);
    QTextStream(stderr) << "Aufruf: mwk encode [--key KEY]\n"
                           "       mwk decode [--key KEY] [--version V]\n"
                           "       mwk dump DATEI [--key KEY]\n"
                           "       mwk export DATEI\n"
                           "       mwk agenda DATEI [--count N] [--from YYYY-MM-DDTHH:MM:SS]\n"
                           "       mwk csv-import ORDNER CSVDATEI [--register FELD]\n"
                           "       mwk csv-export ORDNER CSVDATEI\n"
                           "       mwk generate [--length N] [--chars ZEICHEN] [--count M]\n"
                           "       mwk backup ORDNER ZIEL\n"
                           "       mwk restore ZIEL ORDNER\n";
    return 2;
}
