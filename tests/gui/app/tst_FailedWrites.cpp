// Every command that changes a module and logs it, with the module's file or
// the history file failing to write: what the program holds and what is on
// disk afterwards.
//
// A failing module file leaves the collection as it was before the command
// (commands the timer or a live edit drives keep their change in memory and
// write it with the next save) and writes no history entry. A failing history
// file undoes nothing: the module's file holds the change, the entry stays in
// memory, "hisdata.mwk" is unchanged, and the failure is shown once.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <functional>
#include <memory>

#include "core/Session.h"
#include "core/UserAdmin.h"
#include "core/UserList.h"
#include "core/ui/TFormMain.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"
#include "notes/ui/IdeasPage.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/NotesUi.h"
#include "notes/ui/TFormClipboard.h"
#include "notes/ui/TFormNote.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/ReminderAlarm.h"
#include "reminders/ui/RemindersPage.h"
#include "reminders/ui/RemindersUi.h"
#include "reminders/ui/TFormFastRemind.h"
#include "reminders/ui/TFormNotification.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/ScriptedLoginDialog.h"
#include "support/SessionFixture.h"
#include "support/SoundPlayerStub.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

const QDateTime kNow(QDate(2026, 6, 3), QTime(9, 30, 0));
const QString kHistoryFile = QStringLiteral("hisdata.mwk");

// The program of a signed-in user "Anna" with the reminders and notes wired in.
struct Program : SessionFixture {
    SoundPlayerStub sound;
    TFormMain main{session};
    ScriptedLoginDialog login;
    UserAdmin admin{session, login};
    std::unique_ptr<RemindersUi> reminders;
    std::unique_ptr<NotesUi> notes;

    Program() : SessionFixture(kNow) {
        session.AppData_Path = dir.path() + QStringLiteral("/app/");
        session.Current_User = QStringLiteral("Anna");
        session.Current_Output = dir.path() + QStringLiteral("/anna/");
        QDir().mkpath(session.AppData_Path);
        QDir().mkpath(session.Current_Output);
        session.users().add(
            {QStringLiteral("Anna"), QStringLiteral("aktiv"), {{}, session.Current_Output}});
        admin.Save_Users();
        reminders = std::make_unique<RemindersUi>(session, main, &sound);
        notes = std::make_unique<NotesUi>(session, main);
        session.Load_Data();
        // every module's file as the user's earlier sessions left it
        list().Save_Erinnerungen();
        notes->notizen().Save_Notizen();
        notes->ideen().Save_Ideen();
        notes->notepad().Save_Clipboard();
        session.Save_Verlauf();
    }
    ~Program() {
        TestWriteFault() = nullptr;
        notes.reset();
        reminders.reset();
    }

    ReminderList& list() const { return reminders->list(); }
    QString file(const QString& name) const {
        return name == QLatin1String("users.mwk") ? session.AppData_Path + name
                                                  : session.dataFile(name);
    }
    ReminderEntry* addReminder(const QString& title, const QDateTime& due) {
        TRemDataRec rec = NewRemDataRec(due.date());
        rec.c_ClassID = NewClassID();
        rec.e_Datum = due.date();
        rec.e_Zeit = due.time();
        ReminderEntry* entry = list().append(title, rec, due);
        list().Save_Erinnerungen();
        return entry;
    }
    NoteNode* addNote(const QString& title, const QString& category) {
        NoteEditorValues v;
        v.title = title;
        v.category = category;
        v.desktop = false;
        return notes->notizen().storeFromEditor(v, QSize(1024, 768));
    }
    static void select(QTreeWidget* view, const QString& text) {
        const QList<QTreeWidgetItem*> found =
            view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        view->setCurrentItem(found.value(0));
    }
};

// What a save of the module would write now.
QByteArray ReminderMemory(Program& p) {
    return p.list().fileContent();
}
QByteArray NotesMemory(Program& p) {
    RecordWriter w(p.file(QStringLiteral("notdata.mwk")));
    Notizen::WriteNotizen(w, p.notes->notizen().tree(), nullptr, QString());
    return w.content();
}
QByteArray IdeasMemory(Program& p) {
    RecordWriter w(p.file(QStringLiteral("idedata.mwk")));
    Ideen::WriteIdeen(w, p.notes->ideen().list(), p.notes->ideen().ColumnToSort_Ideen);
    return w.content();
}
QByteArray UsersMemory(Program& p) {
    QList<UserFileEntry> users;
    for (const UserEntry& u : p.session.users().entries()) {
        users.append({u.name, u.rec.c_Pass, u.rec.c_Output, u.status});
    }
    const QString copy = p.dir.path() + QStringLiteral("/memory-users.mwk");
    WriteUserFile(copy, users);
    return ReadBytes(copy);
}
QByteArray NotepadMemory(Program& p) {
    TFormClipboard& pad = p.notes->notepad();
    Notizblock::Values v;
    v.shown = pad.isShown();
    v.left = pad.x();
    v.top = pad.y();
    for (int i = 0; i < 4; ++i) {
        v.texts[std::size_t(i)] = pad.field(i)->toPlainText();
    }
    RecordWriter w(p.file(QStringLiteral("clipdata.mwk")));
    Notizblock::WriteClipboard(w, v);
    return w.content();
}

struct Operation {
    QString name;
    QString file;  // the module's file
    std::function<QByteArray(Program&)> memory;
    std::function<void(Program&)> prepare;
    std::function<void(Program&)> run;
    QString logged;  // the history entry "title/action" it writes; empty: none
    // A failing module file keeps the change in memory (the timer's and live
    // edits' changes; the next save writes them) instead of putting it back.
    bool keepsChange = false;
};

const QList<Operation>& Operations() {
    static const QList<Operation> operations = {
        {QStringLiteral("note create"), QStringLiteral("notdata.mwk"), NotesMemory, [](Program&) {},
         [](Program& p) {
             p.notes->noteEditor().openNew();
             p.notes->noteEditor().titleEdit()->setText(QStringLiteral("Einkauf"));
             p.notes->noteEditor().Button_WeiterClick();
             p.notes->noteEditor().Button_WeiterClick();
         },
         QStringLiteral("Einkauf/erstellt")},
        {QStringLiteral("note edit"), QStringLiteral("notdata.mwk"), NotesMemory,
         [](Program& p) { p.addNote(QStringLiteral("Alt"), QStringLiteral("Privat")); },
         [](Program& p) {
             const QString id = p.notes->notizen().tree().notesInOrder().first()->rec->c_ClassID;
             p.notes->noteEditor().openChange(id);
             p.notes->noteEditor().titleEdit()->setText(QStringLiteral("Neu"));
             p.notes->noteEditor().Button_WeiterClick();
             p.notes->noteEditor().Button_WeiterClick();
         },
         QStringLiteral("Neu/geändert")},
        {QStringLiteral("note delete"), QStringLiteral("notdata.mwk"), NotesMemory,
         [](Program& p) { p.addNote(QStringLiteral("Weg"), QStringLiteral("Privat")); },
         [](Program& p) {
             Program::select(p.notes->notesPage()->TreeView_Notizen(), QStringLiteral("Weg"));
             p.notes->notesPage()->Button_LoeschenClick();
         },
         QStringLiteral("Weg/gelöscht")},
        {QStringLiteral("category delete"), QStringLiteral("notdata.mwk"), NotesMemory,
         [](Program& p) { p.addNote(QStringLiteral("Darin"), QStringLiteral("Privat")); },
         [](Program& p) {
             Program::select(p.notes->notesPage()->TreeView_Notizen(), QStringLiteral("Privat"));
             p.notes->notesPage()->Button_LoeschenClick();
         },
         QStringLiteral("Darin/gelöscht")},
        {QStringLiteral("idea create"), QStringLiteral("idedata.mwk"), IdeasMemory, [](Program&) {},
         [](Program& p) { p.notes->ideasPage()->Button_NeuClick(); },
         QStringLiteral("Titel/erstellt")},
        {QStringLiteral("idea edit"), QStringLiteral("idedata.mwk"), IdeasMemory,
         [](Program& p) { p.notes->ideasPage()->Button_NeuClick(); },
         [](Program& p) {
             // typing goes into the list at once; leaving the field saves
             QLineEdit* title = p.notes->ideasPage()->titleEdit();
             title->clear();
             QTest::keyClicks(title, QStringLiteral("Neuer Titel"));
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(title, &out);
         },
         QStringLiteral("Neuer Titel/geändert"), true},
        {QStringLiteral("idea delete"), QStringLiteral("idedata.mwk"), IdeasMemory,
         [](Program& p) { p.notes->ideen().Neu(); },
         [](Program& p) {
             Program::select(p.notes->ideasPage()->ListView_Ideen(), QStringLiteral("Titel"));
             p.notes->ideasPage()->Button_LoeschenClick();
         },
         QStringLiteral("Titel/gelöscht")},
        {QStringLiteral("reminder create"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program&) {},
         [](Program& p) {
             TFormRemind& wizard = p.reminders->wizard();
             wizard.showNew();
             wizard.controls().Edit_Titel->setText(QStringLiteral("Zahnarzt"));
             while (wizard.c_Seite() < 3) {
                 wizard.Button_WeiterClick();
             }
             wizard.Button_WeiterClick();
         },
         QStringLiteral("Zahnarzt/erstellt")},
        {QStringLiteral("reminder edit"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Alt"), kNow.addDays(1)); },
         [](Program& p) {
             Program::select(p.reminders->page().listView(), QStringLiteral("Alt"));
             p.reminders->page().Button_Erinnerungen_AendernClick();
             TFormRemind& wizard = p.reminders->wizard();
             wizard.controls().Edit_Titel->setText(QStringLiteral("Neu"));
             while (wizard.c_Seite() < 3) {
                 wizard.Button_WeiterClick();
             }
             wizard.Button_WeiterClick();
         },
         QStringLiteral("Neu/geändert")},
        {QStringLiteral("quick reminder"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program&) {},
         [](Program& p) {
             p.reminders->fastRemind().showAt(QPoint(400, 300));
             p.reminders->fastRemind().titleEdit()->setText(QStringLiteral("Pizza"));
             p.reminders->fastRemind().Button_UebernehmenClick();
         },
         QStringLiteral("Pizza/erstellt")},
        {QStringLiteral("reminder delete"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Weg"), kNow.addDays(1)); },
         [](Program& p) {
             Program::select(p.reminders->page().listView(), QStringLiteral("Weg"));
             p.reminders->page().Button_Erinnerungen_LoeschenClick();
         },
         QStringLiteral("Weg/gelöscht")},
        {QStringLiteral("reminder rename"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Alt"), kNow.addDays(1)); },
         [](Program& p) {
             p.reminders->page().listView()->topLevelItem(0)->setText(0, QStringLiteral("Neu"));
         },
         QStringLiteral("Neu/geändert")},
        {QStringLiteral("reminder fire"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Jetzt"), kNow); },
         [](Program& p) { p.reminders->alarm().Timer_ErinnerungenTimer(); },
         QStringLiteral("Jetzt/erinnert"), true},
        {QStringLiteral("reminder snooze"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Später"), kNow.addDays(1)); },
         [](Program& p) {
             emit p.reminders->notification().snoozeRequested(p.list().at(0)->record.c_ClassID, 30);
         },
         QString(), true},
        {QStringLiteral("user create"), QStringLiteral("users.mwk"), UsersMemory, [](Program&) {},
         [](Program& p) {
             p.admin.Fertig(0, QStringLiteral("Carl"), {}, {},
                            p.dir.path() + QStringLiteral("/carl/"), {});
         },
         QString()},
        {QStringLiteral("user edit"), QStringLiteral("users.mwk"), UsersMemory, [](Program&) {},
         [](Program& p) {
             p.admin.Fertig(1, QStringLiteral("Anne"), {}, {}, p.session.Current_Output,
                            QStringLiteral("Anna"));
         },
         QString()},
        {QStringLiteral("user delete"), QStringLiteral("users.mwk"), UsersMemory,
         [](Program& p) {
             p.admin.Fertig(0, QStringLiteral("Carl"), {}, {},
                            p.dir.path() + QStringLiteral("/carl/"), {});
         },
         [](Program& p) { p.admin.Loeschen(QStringLiteral("Carl"), {}); }, QString()},
        {QStringLiteral("notepad"), QStringLiteral("clipdata.mwk"), NotepadMemory, [](Program&) {},
         [](Program& p) {
             p.notes->notepad().field(1)->setPlainText(QStringLiteral("Milch"));
             p.notes->notepad().Timer_SaveTimer();
         },
         QString(), true},
    };
    return operations;
}

// Fails every write of the file named `name`.
void FailWrites(const QString& name) {
    TestWriteFault() = [name](WriteStep step, const QString& path) {
        return step == WriteStep::Write && QFileInfo(path).fileName() == name ? ENOSPC : 0;
    };
}

}  // namespace

class TestFailedWrites : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { TestWriteFault() = nullptr; }

    void failingWrite_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("historyFails");
        for (int i = 0; i < Operations().size(); ++i) {
            const Operation& op = Operations()[i];
            QTest::addRow("%s, module file fails", qPrintable(op.name)) << i << false;
            if (!op.logged.isEmpty()) {
                QTest::addRow("%s, history file fails", qPrintable(op.name)) << i << true;
            }
        }
    }

    void failingWrite() {
        QFETCH(int, operation);
        QFETCH(bool, historyFails);
        const Operation& op = Operations()[operation];
        Program p;
        op.prepare(p);
        p.prompter.clear();
        const QString moduleFile = p.file(op.file);
        const QByteArray diskBefore = ReadBytes(moduleFile);
        QCOMPARE(op.memory(p), diskBefore);  // the program starts from what is on disk
        const QByteArray historyBefore = ReadBytes(p.file(kHistoryFile));
        const qsizetype entriesBefore = p.session.history().entries().size();

        FailWrites(historyFails ? kHistoryFile : op.file);
        op.run(p);
        TestWriteFault() = nullptr;
        QCoreApplication::processEvents();  // boxes shown after the command

        const QList<ScriptedPrompter::Shown> errors = [&] {
            QList<ScriptedPrompter::Shown> out;
            for (const auto& box : p.prompter.shown()) {
                if (box.icon == Prompter::Icon::Error) {
                    out.append(box);
                }
            }
            return out;
        }();
        QCOMPARE(errors.size(), 1);
        const QByteArray memory = op.memory(p);
        if (historyFails) {
            QVERIFY(errors[0].text.startsWith(
                QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
            QVERIFY(memory != diskBefore);            // the change happened
            QCOMPARE(ReadBytes(moduleFile), memory);  // and is on disk
            QCOMPARE(ReadBytes(p.file(kHistoryFile)), historyBefore);
            QCOMPARE(p.session.history().entries().size(), entriesBefore + 1);
            const HistoryEntry& newest = p.session.history().entries().first();
            QCOMPARE(newest.title + QLatin1Char('/') + newest.action, op.logged);
        } else {
            QVERIFY2(errors[0].text.contains(op.file), qPrintable(errors[0].text));
            QCOMPARE(ReadBytes(moduleFile), diskBefore);  // the old file is intact
            if (op.keepsChange) {
                QVERIFY(memory != diskBefore);
            } else {
                QCOMPARE(memory, diskBefore);  // put back as it was
            }
            const bool firing = op.name == QLatin1String("reminder fire");
            QCOMPARE(p.session.history().entries().size(), entriesBefore + (firing ? 1 : 0));
        }
    }

    // What stayed in memory after a failing module file reaches the disk when
    // the user signs out.
    void signOutWritesWhatFailedBefore() {
        Program p;
        p.addReminder(QStringLiteral("Jetzt"), kNow);
        FailWrites(QStringLiteral("remdata.mwk"));
        p.reminders->alarm().Timer_ErinnerungenTimer();
        TestWriteFault() = nullptr;
        QVERIFY(p.list().unsaved());
        const QByteArray memory = p.list().fileContent();
        QVERIFY(ReadBytes(p.file(QStringLiteral("remdata.mwk"))) != memory);
        p.session.Exit_User(false);
        QCOMPARE(ReadBytes(p.file(QStringLiteral("remdata.mwk"))), memory);
    }
};

QTEST_MAIN(TestFailedWrites)
#include "tst_FailedWrites.moc"
