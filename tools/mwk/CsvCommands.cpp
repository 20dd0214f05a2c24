/*
 * Implements the csv-import and csv-export commands, which move address data between a data folder
 * and a CSV file. Both commands turn the folder argument into an absolute path ending in a slash
 * and check that it exists first. Import runs a Session whose prompter throws, so any question the
 * loading code would ask becomes a MessageError that ends the command with status 1. Status 2
 * always means bad arguments.
 */
#include <QDir>
#include <QFileInfo>

#include "MwkCommand.h"
#include "Print.h"
#include "addressbook/AddressBook.h"
#include "addressbook/AddressExport.h"
#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/AddressImport.h"
#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// The data tool asks nothing: any box the program would show (a damaged
// file's "Ladefehler") stops the command before a file is changed.
class RefusingPrompter : public Prompter {
  public:
    // Never returns a Button. Carriage returns become spaces, so a "\r\n" break in the text
    // reaches the message as " \n".
    Button ask(Icon, const QString& caption, const QString& text, int) override {
        throw MessageError(caption + QStringLiteral(": ") + QString(text).replace(u'\r', u' '));
    }
};

QString Folder(const QString& arg) {
    // Callers append file names directly (folder + GroupFileName), so "data" becomes "<cwd>/data/"
    // with exactly one trailing slash.
    QString folder = QDir(arg).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

void PrintMessage(const QString& text) {
    // Converts Windows line ends to "\n" and adds one final newline.
    Print(stderr,
          QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
}

}  // namespace

int RunCsvImport(const QStringList& args) {
    QStringList rest = args;
    // Used when --register is absent.
    int registerTarget = 1;
    const qsizetype flag = rest.indexOf(QStringLiteral("--register"));
    if (flag >= 0) {
        // A missing value after the flag, or a negative result from TargetByName, gives status 2.
        // Only the first --register is removed, so a second one leaves extra arguments and fails
        // the count check below.
        if (flag + 1 >= rest.size() || (registerTarget = TargetByName(rest[flag + 1])) < 0) {
            Print(stderr, "Unbekanntes Feld für --register (Name, Vorname, ... Zusatzfeld)\n");
            return 2;
        }
        rest.remove(flag, 2);
    }
    // After the flag and its value are removed, exactly the folder and the CSV path must remain,
    // in that order.
    if (rest.size() != 2) {
        Print(stderr, "Aufruf: mwk csv-import ORDNER CSVDATEI [--register FELD]\n");
        return 2;
    }
    const QString folder = Folder(rest[0]);
    if (!QFileInfo(folder).isDir()) {
        Print(stderr, QStringLiteral("Der Ordner %1 existiert nicht.\n").arg(rest[0]));
        return 1;
    }
    SystemClock clock;
    RefusingPrompter prompter;
    Session session(clock, prompter);
    session.Current_Output = folder;
    try {
        // Every file the import touches must load before anything is written.
        for (const QString& group : AddressGroups()) {
            // A group file that does not exist is skipped rather than treated as an error.
            if (QFileInfo::exists(folder + GroupFileName(group))) {
                ReadGroupFile(folder + GroupFileName(group));
            }
        }
        session.Load_Verlauf();
        const CsvSource source = ReadCsvSource(rest[1]);
        QStringList columns;
        LegendInfo info;
        // Fails with status 1 when the header is not a known layout.
        if (!GetLegendInfo(source.header, columns, info)) {
            PrintMessage(ImportUnknownFormatText());
            return 1;
        }
        QList<int> mapping;
        // mapping[i] is the target for columns[i], so both lists keep the same order.
        for (const QString& column : columns) {
            mapping.append(AutoTarget(column));
        }
        AddressBook book(session);
        book.Load_Addresses(QStringLiteral("AB"));
        const ImportOutcome outcome = ImportContacts(book, source, info, mapping, registerTarget);
        if (outcome.broken) {
            PrintMessage(ImportBrokenFieldText());
            return 1;
        }
        // Prints the number of added contacts on stdout.
        Print(stdout, QStringLiteral("%1\n").arg(outcome.added));
        return 0;
    } catch (const MessageError& e) {
        PrintMessage(e.message());
        return 1;
    }
}

int RunCsvExport(const QStringList& args) {
    if (args.size() != 2) {
        Print(stderr, "Aufruf: mwk csv-export ORDNER CSVDATEI\n");
        return 2;
    }
    const QString folder = Folder(args[0]);
    if (!QFileInfo(folder).isDir()) {
        Print(stderr, QStringLiteral("Der Ordner %1 existiert nicht.\n").arg(args[0]));
        return 1;
    }
    try {
        CsvExportSettings settings = CsvExportSettings::Defaults();
        // Values from the folder's settings file override the defaults.
        LoadExportSettings(folder + kExportSettingsFileName, settings);
        // The command-line path always replaces any target the settings file holds.
        settings.target = QFileInfo(args[1]).absoluteFilePath();
        // A non-negative result is the index of the row whose export field name is empty. It also
        // indexes RowLabels for the message.
        const int empty = FirstEmptyName(settings);
        if (empty >= 0) {
            PrintMessage(QStringLiteral("Der Feldname (Export) von „%1“ ist leer.")
                             .arg(CsvExportSettings::RowLabels().at(empty)));
            return 1;
        }
        WriteExportCsv(folder, settings);
        return 0;
    } catch (const MessageError& e) {
        PrintMessage(e.message());
        return 1;
    }
}

}  // namespace mw
