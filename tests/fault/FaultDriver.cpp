// Runs one file-writing operation for the fault-injection test, in three steps
// each started as its own process:
//   fault_driver <operation> prepare <folder>  the state before, written normally
//   fault_driver <operation> run <folder>      the operation, framed for the
//                                              preloaded fault library; prints
//                                              "CALLS n", "TOLD n" and "MEMORY x"
//   fault_driver <operation> restart <folder>  what the next start does first
//                                              (status 4 when a temporary file
//                                              of a save is left)
//   fault_driver <operation> disk <folder>     what the files hold, as one text
//                                              ("DISK x"); status 3 when a record
//                                              file or its backup does not read
// Operations: save (one record file), change (a task: its file and the
// history), signout (every module's file and the settings), csvimport (a CSV
// file whose contacts go to three group files, and the history), masterpw
// (the password file rewritten under a new master password), backup (the
// data folder "daten" copied over an older backup in "sicherung") and restore
// (the backup in "quelle" put in place of "daten").
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

#include "MwkCommand.h"
#include "addressbook/AddressBook.h"
#include "addressbook/AddressImport.h"
#include "core/BackupAdmin.h"
#include "core/Module.h"
#include "core/Session.h"
#include "passwords/Passwoerter.h"
#include "passwords/PasswordFile.h"
#include "storage/Clock.h"
#include "storage/MessageError.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/ScriptedPrompter.h"
#include "todo/Todo.h"

using namespace mw;

namespace {

void Begin() {
    if (auto begin = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "merkwerk_fault_begin"))) {
        begin();
    }
}

long End() {
    auto end = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "merkwerk_fault_end"));
    return end ? end() : -1;
}

void Out(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The data folder of an operation: backup and restore work between two
// folders, "daten" (the user's) and the backup beside it.
bool TwoFolders(const QString& op) {
    return op == QLatin1String("backup") || op == QLatin1String("restore");
}
QString DataFolder(const QString& op, const QString& folder) {
    return TwoFolders(op) ? folder + QStringLiteral("/daten") : folder;
}
QString OtherFolder(const QString& op, const QString& folder) {
    return folder + (op == QLatin1String("backup") ? QStringLiteral("/sicherung")
                                                   : QStringLiteral("/quelle"));
}

const QString kOldMaster = QStringLiteral("Altes Kennwort 1");
const QString kNewMaster = QStringLiteral("Neues Kennwort ä2");

// Answers every question with its first button, but a damaged file's
// "Ladefehler" question with No: the user keeps the file rather than taking
// the older backup, so what is on disk stays as the operation left it.
class DriverPrompter : public ScriptedPrompter {
  public:
    Button ask(Icon icon, const QString& caption, const QString& text, int buttons) override {
        const Button answer = ScriptedPrompter::ask(icon, caption, text, buttons);
        return caption == QLatin1String("Ladefehler") && (buttons & No) ? No : answer;
    }
};

struct Env {
    FixedClock clock{QDateTime(QDate(2027, 3, 14), QTime(10, 30, 0))};
    DriverPrompter prompter;
    Session session{clock, prompter};
    Todo todo{session};
    ModuleRegistration registration{session, ModuleSlot::Todo, todo};
    AddressBook book{session};
    Passwoerter safe{session};

    explicit Env(const QString& folder) {
        QDir().mkpath(folder);
        session.Current_Output = folder + QLatin1Char('/');
        session.Current_User = QStringLiteral("Jörg Müller");
    }
};

Todo::EditorInput Task(const QString& title) {
    Todo::EditorInput in;
    in.title = title;
    in.description = QStringLiteral("Zeile eins\r\nZeile zwei");
    in.category = QStringLiteral("Büro");
    in.progress = 40;
    return in;
}

// The tasks as one text, in list order.
QString TasksText(const Todo& todo, bool withView = true) {
    QStringList rows;
    for (const TodoTask& t : todo.tasks()) {
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(t.text, t.category, t.priority, t.deadline)
                    .arg(t.progress)
                    .arg(t.done);
    }
    // The list's view option is held until a save succeeds (sign-out tries
    // it again and tells when it fails): it is no task data.
    if (withView) {
        rows << QStringLiteral("details=%1").arg(todo.view().showDetails);
    }
    // One output line: line breaks of the texts shown as "|".
    return rows.join(QLatin1Char(';'))
        .replace(QLatin1Char('\r'), QString())
        .replace(QLatin1Char('\n'), QLatin1Char('|'));
}

void AddTasks(const QString& folder, const QStringList& titles) {
    Env env(folder);
    env.session.Load_Settings();
    env.session.Load_Verlauf();
    env.todo.Load_Todo();
    for (const QString& title : titles) {
        env.todo.finishEditor(Task(title));
    }
    env.session.Save_Settings();
}

int Prepare(const QString& op, const QString& folder) {
    const QString data = DataFolder(op, folder);
    if (TwoFolders(op)) {
        // An older state in the backup folder, then more in the data folder.
        const QString other = OtherFolder(op, folder);
        AddTasks(op == QLatin1String("backup") ? other : data, {QStringLiteral("Steuer")});
        if (op == QLatin1String("restore")) {
            Env env(data);
            env.session.Load_Settings();
            env.todo.Load_Todo();
            BackupAdmin(env.session).Backup(other);
        }
        AddTasks(data, {QStringLiteral("Ölwechsel"), QStringLiteral("Zahnarzt")});
        return 0;
    }
    AddTasks(data, {QStringLiteral("Steuer"), QStringLiteral("Ölwechsel")});
    Env env(data);
    if (op == QLatin1String("save")) {
        RecordWriter w(folder + QStringLiteral("/idedata.mwk"));
        w.header();
        w.intField(0);
        w.intField(1);
        w.commit(true);
    } else if (op == QLatin1String("csvimport")) {
        env.book.Add_Address(QStringLiteral("Abel"), QStringLiteral("Anna"), QStringLiteral("AB"),
                             {}, {}, {}, {}, {}, {}, QStringLiteral("Köln"), {}, {}, {});
        env.book.Add_Address(QStringLiteral("Müller"), QStringLiteral("Jörg"), QStringLiteral("MN"),
                             {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    } else if (op == QLatin1String("masterpw")) {
        env.safe.login(kOldMaster);
        Passwoerter::EditorInput in;
        in.title = QStringLiteral("Bank");
        in.user = QStringLiteral("jörg");
        in.password = QStringLiteral("Geheim!123");
        env.safe.finishEditor(in, -1);
        in.title = QStringLiteral("Mail");
        in.password = QStringLiteral("anderes");
        env.safe.finishEditor(in, -1);
        env.safe.logout();
    }
    return 0;
}

// The contacts of the current group as one text.
QString ContactsText(const AddressBook& book) {
    QStringList rows;
    for (const TAddressDataRec& c : book.contacts()) {
        rows << c.c_Name + QLatin1Char(',') + c.c_Vorname;
    }
    return book.currentGroup() + QLatin1Char(':') + rows.join(QLatin1Char(';'));
}

// Which master password opens the password file ("old", "new" or "none").
QString MasterOf(const QString& path) {
    for (const auto& [name, key] : {std::pair{"old", kOldMaster}, std::pair{"new", kNewMaster}}) {
        try {
            if (CheckMasterPassword(path, key)) {
                return QLatin1String(name);
            }
        } catch (const MessageError&) {
        }
    }
    return QStringLiteral("none");
}

int Run(const QString& op, const QString& folder) {
    Env env(DataFolder(op, folder));
    env.session.Load_Settings();
    env.session.Load_Verlauf();
    env.todo.Load_Todo();
    env.prompter.clear();
    long calls = 0;
    QString master;
    if (op == QLatin1String("save")) {
        // One record file, as every module writes it.
        RecordWriter w(folder + QStringLiteral("/idedata.mwk"));
        w.header();
        w.intField(1);
        w.field(QStringLiteral("Neue Idee"));
        w.field(QStringLiteral("{1D000000-0000-4000-8000-000000000009}"));
        w.intField(0);
        w.field(QStringLiteral("Privat"));
        w.intField(1);
        Begin();
        try {
            w.commit(true);
        } catch (const MessageError& e) {
            env.prompter.ask(Prompter::Icon::Error, QStringLiteral("Merkwerk"), e.message(),
                             Prompter::Ok);
        }
        calls = End();
    } else if (op == QLatin1String("change")) {
        Begin();
        try {
            env.todo.finishEditor(Task(QStringLiteral("Zahnarzt")));
        } catch (const MessageError& e) {
            env.prompter.ask(Prompter::Icon::Error, QStringLiteral("Merkwerk"), e.message(),
                             Prompter::Ok);
        }
        calls = End();
    } else if (op == QLatin1String("signout")) {
        // The list's view state could not be written earlier: sign-out writes it.
        TestWriteFault() = [](WriteStep, const QString&) { return EIO; };
        try {
            env.todo.setShowDetails(!env.todo.view().showDetails);
        } catch (const SaveError&) {
        }
        TestWriteFault() = nullptr;
        env.session.settings().StandardValue = 25;
        env.session.StandardValue = 25;
        env.prompter.clear();
        Begin();
        env.session.Exit_User(false);
        calls = End();
    } else if (op == QLatin1String("csvimport")) {
        const QString csv = folder + QStringLiteral("/../kontakte.csv");
        QFile file(csv);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(
            "Name;Vorname;Ort\r\nAchter;Bea;Bonn\r\nNeumann;Nils;Mainz\r\n"
            "Zeller;Zoe;Ulm\r\nMaier;Max;Kiel\r\n");
        file.close();
        env.book.Load_Addresses(QStringLiteral("AB"));
        Begin();
        try {
            const CsvSource source = ReadCsvSource(csv);
            QStringList columns;
            LegendInfo info;
            GetLegendInfo(source.header, columns, info);
            QList<int> mapping;
            for (const QString& column : columns) {
                mapping << AutoTarget(column);
            }
            ImportContacts(env.book, source, info, mapping, 1);
        } catch (const MessageError& e) {
            env.prompter.ask(Prompter::Icon::Error, QStringLiteral("Merkwerk"), e.message(),
                             Prompter::Ok);
        }
        calls = End();
    } else if (op == QLatin1String("masterpw")) {
        QStringList answers{kOldMaster, kNewMaster};
        bool changed = false;
        Begin();
        try {
            changed = env.safe.changeMaster([&](const QString&, const QString&, QString& answer) {
                answer = answers.takeFirst();
                return true;
            });
        } catch (const MessageError& e) {
            env.prompter.ask(Prompter::Icon::Error, QStringLiteral("Merkwerk"), e.message(),
                             Prompter::Ok);
        }
        calls = End();
        master = changed ? QStringLiteral("new") : QStringLiteral("old");
    } else if (op == QLatin1String("backup")) {
        Begin();
        BackupAdmin(env.session).Backup(OtherFolder(op, folder));
        calls = End();
    } else if (op == QLatin1String("restore")) {
        Begin();
        BackupAdmin(env.session).Restore(OtherFolder(op, folder));
        calls = End();
    } else {
        return 2;
    }
    // Messages shown after the operation (the history's) come from the event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
    Out(QStringLiteral("CALLS %1").arg(calls));
    // Warnings and errors; questions and the success message are no report.
    QList<ScriptedPrompter::Shown> told;
    for (const auto& shown : env.prompter.shown()) {
        if (shown.icon == Prompter::Icon::Warning || shown.icon == Prompter::Icon::Error ||
            shown.caption == QLatin1String("Ladefehler")) {
            told << shown;
        }
    }
    Out(QStringLiteral("TOLD %1").arg(told.size()));
    for (const auto& shown : told) {
        Out(QStringLiteral("TEXT %1").arg(
            QString(shown.text).replace(QLatin1String("\r\n"), QLatin1String(" "))));
    }
    if (op == QLatin1String("csvimport")) {
        Out(QStringLiteral("MEMORY %1").arg(ContactsText(env.book)));
    } else if (op == QLatin1String("masterpw")) {
        // The program holds no entries after the change; what it said is
        // which password opens the file now.
        Out(QStringLiteral("MEMORY %1").arg(master));
    } else {
        Out(QStringLiteral("MEMORY %1").arg(TasksText(env.todo, op != QLatin1String("signout"))));
    }
    return 0;
}

// Every record file in `folder` and its backup through its reader, into
// `all` under `prefix` + its name; false when one does not read.
bool ReadFolder(const QString& folder, const QString& prefix, QJsonObject& all) {
    bool damaged = false;
    for (const FileExport& exporter : Exporters()) {
        const QString path = folder + QLatin1Char('/') + exporter.fileName;
        for (const QString& file : {path, BackupPath(path)}) {
            if (!QFileInfo::exists(file)) {
                continue;
            }
            try {
                QJsonValue value;
                if (exporter.fileName == kPasswordFileName) {
                    // Under whichever master password opens it.
                    const QString master = MasterOf(file);
                    QJsonObject o;
                    o.insert(QStringLiteral("master"), master);
                    o.insert(QStringLiteral("entries"),
                             ExportPasswoerter(
                                 file, master == QLatin1String("new") ? kNewMaster : kOldMaster));
                    value = o;
                } else {
                    value = exporter.read(file);
                }
                all.insert(prefix + QFileInfo(file).fileName(), value);
            } catch (const MessageError& e) {
                Out(QStringLiteral("DAMAGED %1: %2").arg(file, e.message()));
                damaged = true;
            }
        }
    }
    return !damaged;
}

// The files as one text: every record file and backup of the data folder
// (for a backup also of its target folder).
int Disk(const QString& op, const QString& folder) {
    QJsonObject all;
    const QString data = DataFolder(op, folder);
    bool ok = ReadFolder(data, QString(), all);
    if (op == QLatin1String("backup")) {
        ok = ReadFolder(OtherFolder(op, folder), QStringLiteral("sicherung/"), all) && ok;
    }
    // A backup file is the state before some save (kept where it could be
    // made, a copy of it in a backup folder): it must read; only the files
    // themselves must be before or after.
    for (const QString& key : all.keys()) {
        if (key.endsWith(QLatin1String(".bak"))) {
            all.remove(key);
        }
    }
    // What the program reads back, for the memory comparison.
    Env env(data);
    if (op == QLatin1String("csvimport")) {
        env.book.Load_Addresses(QStringLiteral("AB"));
        Out(QStringLiteral("HELD %1").arg(ContactsText(env.book)));
    } else if (op == QLatin1String("masterpw")) {
        Out(QStringLiteral("HELD %1").arg(MasterOf(data + QLatin1Char('/') + kPasswordFileName)));
    } else {
        env.todo.Load_Todo();
        Out(QStringLiteral("HELD %1").arg(TasksText(env.todo, op != QLatin1String("signout"))));
    }
    Out(QStringLiteral("DISK %1").arg(
        QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))));
    return ok ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("fault_driver OPERATION prepare|run|disk FOLDER\n", stderr);
        return 2;
    }
    const QString op = args[1];
    const QString step = args[2];
    const QString folder = QDir(args[3]).absolutePath();
    if (step == QLatin1String("prepare")) {
        return Prepare(op, folder);
    }
    if (step == QLatin1String("run")) {
        return Run(op, folder);
    }
    if (step == QLatin1String("restart")) {
        Env env(DataFolder(op, folder));
        env.session.recoverDataFolder();
        int left = 0;
        for (const QString& name :
             QDir(DataFolder(op, folder))
                 .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (name.contains(QLatin1String(".tmp")) || name.startsWith(QLatin1Char('.'))) {
                Out(QStringLiteral("LEFTOVER %1").arg(name));
                ++left;
            }
        }
        return left == 0 ? 0 : 4;
    }
    if (step == QLatin1String("disk")) {
        return Disk(op, folder);
    }
    return 2;
}
