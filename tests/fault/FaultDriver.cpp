// Runs one file-writing operation for the fault-injection test, in three steps
// each started as its own process:
//   fault_driver <operation> prepare <folder>  the state before, written normally
//   fault_driver <operation> run <folder>      the operation, framed for the
//                                              preloaded fault library; prints
//                                              "CALLS n", "TOLD n" and "MEMORY x"
//   fault_driver <operation> disk <folder>     what the files hold, as one text
//                                              ("DISK x"); status 3 when a record
//                                              file or its backup does not read
// Operations: save (one record file), change (a task: its file and the
// history), signout (every module's file and the settings).
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

#include "MwkCommand.h"
#include "core/Module.h"
#include "core/Session.h"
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

struct Env {
    FixedClock clock{QDateTime(QDate(2027, 3, 14), QTime(10, 30, 0))};
    ScriptedPrompter prompter;
    Session session{clock, prompter};
    Todo todo{session};
    ModuleRegistration registration{session, ModuleSlot::Todo, todo};

    explicit Env(const QString& folder) {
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
QString TasksText(const Todo& todo) {
    QStringList rows;
    for (const TodoTask& t : todo.tasks()) {
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(t.text, t.category, t.priority, t.deadline)
                    .arg(t.progress)
                    .arg(t.done);
    }
    rows << QStringLiteral("details=%1").arg(todo.view().showDetails);
    return rows.join(QLatin1Char(';'));
}

int Prepare(const QString& op, const QString& folder) {
    Env env(folder);
    env.todo.finishEditor(Task(QStringLiteral("Steuer")));
    env.todo.finishEditor(Task(QStringLiteral("Ölwechsel")));
    env.session.Save_Settings();
    if (op == QLatin1String("save")) {
        RecordWriter w(folder + QStringLiteral("/idedata.mwk"));
        w.header();
        w.intField(0);
        w.intField(1);
        w.commit(true);
    }
    return 0;
}

int Run(const QString& op, const QString& folder) {
    Env env(folder);
    env.session.Load_Settings();
    env.session.Load_Verlauf();
    env.todo.Load_Todo();
    env.prompter.clear();
    long calls = 0;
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
        } catch (const SaveError& e) {
            env.prompter.ask(Prompter::Icon::Error, QStringLiteral("Merkwerk"), e.message(),
                             Prompter::Ok);
        }
        calls = End();
    } else if (op == QLatin1String("change")) {
        Begin();
        try {
            env.todo.finishEditor(Task(QStringLiteral("Zahnarzt")));
        } catch (const SaveError& e) {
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
    } else {
        return 2;
    }
    // Messages shown after the operation (the history's) come from the event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
    Out(QStringLiteral("CALLS %1").arg(calls));
    Out(QStringLiteral("TOLD %1").arg(env.prompter.shown().size()));
    for (const auto& shown : env.prompter.shown()) {
        Out(QStringLiteral("TEXT %1").arg(
            QString(shown.text).replace(QLatin1String("\r\n"), QLatin1String(" "))));
    }
    Out(QStringLiteral("MEMORY %1").arg(TasksText(env.todo)));
    return 0;
}

// Every record file in the folder and its backup through its reader.
int Disk(const QString& folder) {
    QJsonObject all;
    bool damaged = false;
    for (const FileExport& exporter : Exporters()) {
        const QString path = folder + QLatin1Char('/') + exporter.fileName;
        for (const QString& file : {path, BackupPath(path)}) {
            if (!QFileInfo::exists(file)) {
                continue;
            }
            try {
                const QJsonValue value = exporter.read(file);
                if (file == path) {
                    all.insert(exporter.fileName, value);
                }
            } catch (const MessageError& e) {
                Out(QStringLiteral("DAMAGED %1: %2").arg(file, e.message()));
                damaged = true;
            }
        }
    }
    // The task list as the program reads it back, for the memory comparison.
    Env env(folder);
    env.todo.Load_Todo();
    Out(QStringLiteral("TASKS %1").arg(TasksText(env.todo)));
    Out(QStringLiteral("DISK %1").arg(
        QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))));
    return damaged ? 3 : 0;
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
    if (step == QLatin1String("disk")) {
        return Disk(folder);
    }
    return 2;
}
