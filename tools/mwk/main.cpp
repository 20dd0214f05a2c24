#include <QCoreApplication>
#include <QTextStream>
#include <array>

#include "MwkCommand.h"

namespace {

// A command of the tool: its name, its arguments as the usage text shows
// them, and what runs it (returns the exit status).
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

// In the order the usage text lists them.
constexpr std::array kCommands{
    Command{"encode", "[--key KEY]", mw::RunEncode},
    Command{"decode", "[--key KEY] [--version V]", mw::RunDecode},
    Command{"dump", "DATEI [--key KEY]", mw::RunDump},
    Command{"export", "DATEI", mw::RunExport},
    Command{"agenda", "DATEI [--count N] [--from YYYY-MM-DDTHH:MM:SS]", mw::RunAgenda},
    Command{"csv-import", "ORDNER CSVDATEI [--register FELD]", mw::RunCsvImport},
    Command{"csv-export", "ORDNER CSVDATEI", mw::RunCsvExport},
    Command{"generate", "[--length N] [--chars ZEICHEN] [--count M]", mw::RunGenerate},
    Command{"backup", "ORDNER ZIEL", mw::RunBackup},
    Command{"restore", "ZIEL ORDNER", mw::RunRestore},
    Command{"holidays", "JAHR LAND", mw::RunHolidays},
    Command{"calendar-import", "ORDNER", mw::RunCalendarImport},
};

// Every command's usage line, the first after "Aufruf:", the others below it.
int PrintUsage() {
    QTextStream err(stderr);
    bool first = true;
    for (const Command& c : kCommands) {
        err << (first ? "Aufruf: " : "       ") << "mwk " << c.name << ' ' << c.usage << '\n';
        first = false;
    }
    return 2;
}

}  // namespace

// mwk: reads and writes Merkwerk's data files without the program.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const Command& c : kCommands) {
        if (name == QLatin1String(c.name)) {
            return c.run(args);
        }
    }
    return PrintUsage();
}
