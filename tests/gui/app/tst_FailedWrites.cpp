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

#include "addressbook/AddressBook.h"
#include "addressbook/AddressFile.h"
#include "addressbook/ui/AddressPage.h"
#include "addressbook/ui/AddressUi.h"
#include "addressbook/ui/TFormAddresses.h"
#include "calendar/Calendar.h"
#include "calendar/ICalendarFile.h"
#include "calendar/ui/CalendarPage.h"
#include "calendar/ui/CalendarUi.h"
#include "calendar/ui/CalendarView.h"
#include "calendar/ui/TFormCalendar.h"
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
#include "passwords/Passwoerter.h"
#include "passwords/PasswordFile.h"
#include "passwords/ui/PasswordsPage.h"
#include "passwords/ui/PasswordsUi.h"
#include "passwords/ui/TFormPasswords.h"
#include "platform/Wallpaper.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/ReminderAlarm.h"
#include "reminders/ui/RemindersPage.h"
#include "reminders/ui/RemindersUi.h"
#include "reminders/ui/TFormFastRemind.h"
#include "reminders/ui/TFormNotification.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/DesktopNotifierStub.h"
#include "support/ScriptedLoginDialog.h"
#include "support/SessionFixture.h"
#include "support/SoundPlayerStub.h"
#include "support/TestFiles.h"
#include "todo/Todo.h"
#include "todo/TodoFile.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoPage.h"
#include "todo/ui/TodoUi.h"

using namespace mw;
using namespace mw::test;

namespace {

// The fixed time the session fixture starts from; the reminder that fires is due exactly now, the
// others one day later.
const QDateTime kNow(QDate(2026, 6, 3), QTime(9, 30, 0));
const QString kHistoryFile = QStringLiteral("hisdata.mwk");
// The master password for the first login; PasswordMemory writes the entries with it again, so its
// bytes can be compared with the file on disk.
const QString kMaster = QStringLiteral("Zugang!42");
// The day after kNow, on which every calendar event of the table lies.
const QDate kDay(2026, 6, 4);

// A wallpaper service for the calendar that reports success and does nothing else.
struct NoWallpaper : Wallpaper {
    bool setWallpaper(const QString&) override { return true; }
};

// The program of a signed-in user "Anna" with every module wired in (the
// password safe logged in).
struct Program : SessionFixture {
    // Stubs for the reminder sound, the task notifier and the wallpaper, handed to the modules
    // that take them.
    SoundPlayerStub sound;
    DesktopNotifierStub notifier;
    NoWallpaper wallpaper;
    TFormMain main{session};
    ScriptedLoginDialog login;
    UserAdmin admin{session, login};
    std::unique_ptr<RemindersUi> reminders;
    std::unique_ptr<NotesUi> notes;
    std::unique_ptr<TodoUi> todo;
    std::unique_ptr<AddressUi> addresses;
    std::unique_ptr<PasswordsUi> passwords;
    std::unique_ptr<CalendarUi> calendar;

    // Hands kNow to the fixture, creates the user "Anna" with her folders and saves the user list
    // before any module exists.
    Program() : SessionFixture(kNow) {
        session.AppData_Path = dir.path() + QStringLiteral("/app/");
        session.Current_User = QStringLiteral("Anna");
        session.Current_Output = dir.path() + QStringLiteral("/anna/");
        QDir().mkpath(session.AppData_Path);
        QDir().mkpath(session.Current_Output);
        session.users().add(
            {QStringLiteral("Anna"), QStringLiteral("aktiv"), {{}, session.Current_Output}});
        admin.Save_Users();
        // Modules are built in this order and the destructor resets them in reverse; the address
        // and password modules get null in place of a service.
        reminders = std::make_unique<RemindersUi>(session, main, &sound);
        notes = std::make_unique<NotesUi>(session, main);
        todo = std::make_unique<TodoUi>(session, main, &notifier);
        addresses = std::make_unique<AddressUi>(session, main, nullptr);
        passwords = std::make_unique<PasswordsUi>(session, main, nullptr);
        calendar = std::make_unique<CalendarUi>(session, main, &wallpaper);
        // Data is loaded only once every module is wired in, and the password safe is logged into
        // after that.
        session.Load_Data();
        passwords->safe().login(kMaster);  // the first login writes the file
        // every module's file as the user's earlier sessions left it
        list().Save_Erinnerungen();
        notes->notizen().Save_Notizen();
        notes->ideen().Save_Ideen();
        notes->notepad().Save_Clipboard();
        todo->todo().Save_Todo();
        addresses->book().Save_Addresses();
        calendar->calendar().Save_Calendar();
        // Writes the history file too, so "hisdata.mwk" exists and each test can compare against
        // its starting bytes.
        session.Save_Verlauf();
    }
    // Clears the write fault first, so nothing run during teardown fails to write, then releases
    // the modules in the reverse of their creation order.
    ~Program() {
        TestWriteFault() = nullptr;
        calendar.reset();
        passwords.reset();
        addresses.reset();
        todo.reset();
        notes.reset();
        reminders.reset();
    }

    ReminderList& list() const { return reminders->list(); }
    // Resolves a bare file name: "users.mwk" lies directly in AppData_Path (for example
    // <dir>/app/users.mwk), every other name goes through dataFile.
    QString file(const QString& name) const {
        return name == QLatin1String("users.mwk") ? session.AppData_Path + name
                                                  : session.dataFile(name);
    }
    // Builds a reminder record dated and timed at `due` with a fresh class ID, appends it and
    // saves the list, so the file on disk matches memory before the test takes its snapshot.
    ReminderEntry* addReminder(const QString& title, const QDateTime& due) {
        TRemDataRec rec = NewRemDataRec(due.date());
        rec.c_ClassID = NewClassID();
        rec.e_Datum = due.date();
        rec.e_Zeit = due.time();
        ReminderEntry* entry = list().append(title, rec, due);
        list().Save_Erinnerungen();
        return entry;
    }
    // Stores a note through the editor path with the given title and category, kept off the
    // desktop.
    NoteNode* addNote(const QString& title, const QString& category) {
        NoteEditorValues v;
        v.title = title;
        v.category = category;
        v.desktop = false;
        return notes->notizen().storeFromEditor(v, QSize(1024, 768));
    }
    // Appends a task whose text is composed from the title and an empty second part, then saves
    // the task list.
    void addTask(const QString& title) {
        TodoTask t;
        t.text = TodoTask::ComposeText(title, QString());
        todo->todo().append(t);
        todo->todo().Save_Todo();
    }
    // Finishes the address editor with -1 as its index, a record holding just the name, and the
    // group "AB".
    void addContact(const QString& name) {
        TAddressDataRec rec;
        rec.c_Name = name;
        addresses->book().finishEditor(-1, rec, QStringLiteral("AB"));
    }
    void addEntry(const QString& title) {
        passwords->safe().finishEditor(
            {title, {}, {}, QStringLiteral("anna"), QStringLiteral("G3heim!"), {}}, -1);
    }
    // An event from 9 to 10 o'clock on kDay, selected in the day view.
    void addEvent(const QString& caption) {
        CalendarEvent e;
        e.Caption = e.Message = caption;
        e.Start = QDateTime(kDay, QTime(9, 0));
        e.Finish = QDateTime(kDay, QTime(10, 0));
        EventStore& store = calendar->calendar().storage();
        const QString uid = store.post(e);
        calendar->calendar().Save_Calendar();
        CalendarView& view = calendar->page()->view();
        // Puts the view on kDay in mode 2 and selects the event's time span, then searches kDay's
        // occurrences for the posted UID and selects the match.
        view.restoreViewMode(2, kDay);
        view.setSelection(e.Start, e.Finish);
        for (const CalendarOccurrence& o : store.occurrences(kDay, kDay)) {
            if (o.uid == uid) {
                view.selectEvent(o);
            }
        }
    }
    // The appointment editor, open, takes `text` and finishes; the deferred
    // save then runs, as its timer would a little later.
    void finishAppointment(const QString& text) {
        // Two Weiter clicks step through the editor to its end; the calendar timer slot is then
        // called directly instead of waiting for the timer.
        TFormCalendar& editor = calendar->page()->appointmentEditor();
        editor.Memo_Beschreibung->setPlainText(text);
        editor.Button_WeiterClick();
        editor.Button_WeiterClick();
        calendar->calendar().Timer_CalendarTimer();
    }
    // Selects the first item whose column-0 text equals `text` at any depth; with no match
    // value(0) yields null, which clears the current item.
    static void select(QTreeWidget* view, const QString& text) {
        const QList<QTreeWidgetItem*> found =
            view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        view->setCurrentItem(found.value(0));
    }
};

// What a save of the module would write now.
QByteArray ReminderMemory(Program& p) {
    // Each of these functions rebuilds, from what the module holds now, the bytes its save would
    // produce, so they can be compared with the file on disk.
    return p.list().fileContent();
}
QByteArray NotesMemory(Program& p) {
    // The writer gets the real file's path, but only its content() is read here.
    RecordWriter w(p.file(QStringLiteral("notdata.mwk")));
    Notizen::WriteNotizen(w, p.notes->notizen().tree(), nullptr, QString());
    return w.content();
}
QByteArray IdeasMemory(Program& p) {
    RecordWriter w(p.file(QStringLiteral("idedata.mwk")));
    Ideen::WriteIdeen(w, p.notes->ideen().list(), p.notes->ideen().ColumnToSort_Ideen);
    return w.content();
}
// Goes through the real user-file writer into a separate file and reads it back; its name differs
// from "users.mwk", so a fault on that name never matches it.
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
    // Takes the shown state, position and the four fields' texts from the notepad window itself.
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

QByteArray TodoMemory(Program& p) {
    RecordWriter w(p.file(kTodoFileName));
    WriteTodo(w, p.todo->todo().tasks(), p.todo->todo().view());
    return w.content();
}
QByteArray AddressMemory(Program& p) {
    AddressBook& book = p.addresses->book();
    // The address book's bytes are built for the path of its current group.
    RecordWriter w(book.groupPath(book.currentGroup()));
    WriteAddresses(w, book.contacts());
    return w.content();
}
QByteArray PasswordMemory(Program& p) {
    RecordWriter w(p.file(kPasswordFileName));
    // Built with kMaster, the password the safe was logged in with.
    WritePasswoerter(w, kMaster, p.passwords->safe().entries());
    return w.content();
}
QByteArray CalendarMemory(Program& p) {
    // Uses the fixture clock's current time for the calendar text.
    return WriteCalendarText(p.calendar->calendar().storage(), p.clock.now());
}

// One table row: the command under test, the file it writes and how to rebuild that file's bytes
// from memory.
struct Operation {
    QString name;
    QString file;  // the module's file
    // Compared with the disk bytes before and after the command.
    std::function<QByteArray(Program&)> memory;
    // Runs before the snapshots are taken and with no fault active.
    std::function<void(Program&)> prepare;
    // Runs while the chosen file's writes fail.
    std::function<void(Program&)> run;
    QString logged;  // the history entry "title/action" it writes; empty: none
    // A failing module file keeps the change in memory (the timer's and live
    // edits' changes; the next save writes them) instead of putting it back.
    bool keepsChange = false;
    // The history entry is written with the change, before the module's file
    // (the timer's firing; the calendar's deferred save).
    bool logsFirst = false;
};

// The history title of a calendar event from 9 to 10 o'clock on kDay.
QString EventTitle(const QString& caption) {
    // For kDay 2026-06-04 and caption "Arzt" this yields "04.06.2026 09:00:00 - 04.06.2026
    // 10:00:00, Arzt"; the digits and colons in the formats are literal text, so the result fits
    // only events from 9 to 10 o'clock.
    return kDay.toString(QStringLiteral("dd.MM.yyyy 09:00:00 - ")) +
           kDay.toString(QStringLiteral("dd.MM.yyyy 10:00:00, ")) + caption;
}

// Built once; failingWrite_data records row positions and failingWrite looks the row up again by
// that position, so the order must stay stable.
const QList<Operation>& Operations() {
    static const QList<Operation> operations = {
        {QStringLiteral("note create"), QStringLiteral("notdata.mwk"), NotesMemory, [](Program&) {},
         [](Program& p) {
             // Opens the note editor empty, sets the title and clicks Weiter twice to finish it.
             p.notes->noteEditor().openNew();
             p.notes->noteEditor().titleEdit()->setText(QStringLiteral("Einkauf"));
             p.notes->noteEditor().Button_WeiterClick();
             p.notes->noteEditor().Button_WeiterClick();
         },
         QStringLiteral("Einkauf/erstellt")},
        {QStringLiteral("note edit"), QStringLiteral("notdata.mwk"), NotesMemory,
         [](Program& p) { p.addNote(QStringLiteral("Alt"), QStringLiteral("Privat")); },
         [](Program& p) {
             // Opens the first note in tree order for change by its class ID.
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
             // Selects the category "Privat"; the expected history entry names the note inside it,
             // "Darin".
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
             // Clears and retypes the title key by key, then sends the focus-out event directly to
             // the field.
             title->clear();
             QTest::keyClicks(title, QStringLiteral("Neuer Titel"));
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(title, &out);
         },
         QStringLiteral("Neuer Titel/geändert"), true},
        {QStringLiteral("idea delete"), QStringLiteral("idedata.mwk"), IdeasMemory,
         [](Program& p) { p.notes->ideen().Neu(); },
         [](Program& p) {
             // "Titel" is the title the new idea got from Neu.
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
             // Steps the wizard up to page 3, and the click after that finishes it.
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
             // Opens the quick reminder at a screen position, sets its title and takes it.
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
             // Renames by setting the list item's text directly.
             p.reminders->page().listView()->topLevelItem(0)->setText(0, QStringLiteral("Neu"));
         },
         QStringLiteral("Neu/geändert")},
        {QStringLiteral("reminder fire"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Jetzt"), kNow); },
         [](Program& p) { p.reminders->alarm().Timer_ErinnerungenTimer(); },
         QStringLiteral("Jetzt/erinnert"), true, true},
        {QStringLiteral("reminder snooze"), QStringLiteral("remdata.mwk"), ReminderMemory,
         [](Program& p) { p.addReminder(QStringLiteral("Später"), kNow.addDays(1)); },
         [](Program& p) {
             // Emits the notification's snooze for the first reminder's class ID with 30; no
             // history entry is expected, so only the module-file row exists for it.
             emit p.reminders->notification().snoozeRequested(p.list().at(0)->record.c_ClassID, 30);
         },
         QString(), true},
        {QStringLiteral("user create"), QStringLiteral("users.mwk"), UsersMemory, [](Program&) {},
         [](Program& p) {
             // Finishes the user admin with index 0 and the name "Carl" with its own folder; the
             // user commands log nothing.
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
             // Calls the notepad's save timer slot directly after typing into its second field.
             p.notes->notepad().Timer_SaveTimer();
         },
         QString(), true},
        {QStringLiteral("task create"), kTodoFileName, TodoMemory, [](Program&) {},
         [](Program& p) {
             TFormTodo& editor = p.todo->editor();
             editor.showNew();
             editor.controls().Edit_Titel->setText(QStringLiteral("Steuer"));
             // Two Weiter clicks take the task editor from the title to its finish.
             editor.Button_WeiterClick();
             editor.Button_WeiterClick();
         },
         QStringLiteral("Steuer/erstellt")},
        {QStringLiteral("task edit"), kTodoFileName, TodoMemory,
         [](Program& p) { p.addTask(QStringLiteral("Alt")); },
         [](Program& p) {
             TFormTodo& editor = p.todo->editor();
             // Opens the first task in the editor for change.
             editor.showChange(0);
             editor.controls().Edit_Titel->setText(QStringLiteral("Neu"));
             editor.Button_WeiterClick();
             editor.Button_WeiterClick();
         },
         QStringLiteral("Neu/geändert")},
        {QStringLiteral("task delete"), kTodoFileName, TodoMemory,
         [](Program& p) { p.addTask(QStringLiteral("Weg")); },
         [](Program& p) {
             // Selects row 0 of the task page, then deletes.
             p.todo->page()->selectRow(0);
             p.todo->page()->Button_LoeschenClick();
         },
         QStringLiteral("Weg/gelöscht")},
        {QStringLiteral("contact create"), QStringLiteral("ABdata.mwk"), AddressMemory,
         [](Program&) {},
         [](Program& p) {
             TFormAddresses& editor = p.addresses->editor();
             // Prepares an empty contact, sets field 0 and finishes.
             editor.prepareNew();
             editor.field(0)->setText(QStringLiteral("Albers"));
             editor.Button_FertigClick();
         },
         QStringLiteral("Albers/erstellt")},
        {QStringLiteral("contact edit"), QStringLiteral("ABdata.mwk"), AddressMemory,
         [](Program& p) { p.addContact(QStringLiteral("Albers")); },
         [](Program& p) {
             TFormAddresses& editor = p.addresses->editor();
             editor.prepareEdit(0);
             // Fills field 1; the logged title "Albers, Bea" joins field 0 and field 1 with a
             // comma.
             editor.field(1)->setText(QStringLiteral("Bea"));
             editor.Button_FertigClick();
         },
         QStringLiteral("Albers, Bea/geändert")},
        {QStringLiteral("contact delete"), QStringLiteral("ABdata.mwk"), AddressMemory,
         [](Program& p) { p.addContact(QStringLiteral("Berger")); },
         [](Program& p) {
             p.addresses->page()->selectContact(0);
             p.addresses->page()->Button_LoeschenClick();
         },
         QStringLiteral("Berger/gelöscht")},
        {QStringLiteral("password entry create"), kPasswordFileName, PasswordMemory,
         [](Program&) {},
         [](Program& p) {
             TFormPasswords& editor = p.passwords->editor();
             editor.showNew();
             editor.controls().Edit_Title->setText(QStringLiteral("Bank"));
             editor.controls().Edit_Username->setText(QStringLiteral("anna"));
             editor.controls().Edit_Password->setText(QStringLiteral("G3heim!"));
             editor.Button_FertigClick();
         },
         QStringLiteral("Bank/erstellt")},
        {QStringLiteral("password entry edit"), kPasswordFileName, PasswordMemory,
         [](Program& p) { p.addEntry(QStringLiteral("Bank")); },
         [](Program& p) {
             TFormPasswords& editor = p.passwords->editor();
             // Opens entry 0 for change and renames it.
             editor.showChange(0);
             editor.controls().Edit_Title->setText(QStringLiteral("Sparkasse"));
             editor.Button_FertigClick();
         },
         QStringLiteral("Sparkasse/geändert")},
        {QStringLiteral("password entry delete"), kPasswordFileName, PasswordMemory,
         [](Program& p) { p.addEntry(QStringLiteral("Bank")); },
         [](Program& p) {
             p.passwords->page()->selectRow(0);
             // Deletes the entry selected in row 0 through the page.
             p.passwords->page()->deleteEntry();
         },
         QStringLiteral("Bank/gelöscht")},
        {QStringLiteral("calendar event create"), kCalendarFileName, CalendarMemory,
         [](Program& p) {
             // Puts the day view on kDay with 9 to 10 o'clock selected, so the new appointment
             // gets the times EventTitle expects.
             CalendarView& view = p.calendar->page()->view();
             view.restoreViewMode(2, kDay);
             view.setSelection(QDateTime(kDay, QTime(9, 0)), QDateTime(kDay, QTime(10, 0)));
         },
         [](Program& p) {
             // mTerminClick opens the appointment editor for the selection, which
             // finishAppointment completes and saves.
             p.calendar->page()->mTerminClick();
             p.finishAppointment(QStringLiteral("Arzt"));
         },
         EventTitle(QStringLiteral("Arzt")) + QStringLiteral("/erstellt"), true, true},
        {QStringLiteral("calendar event change"), kCalendarFileName, CalendarMemory,
         [](Program& p) { p.addEvent(QStringLiteral("Alt")); },
         [](Program& p) {
             // The double click opens the editor on the event addEvent selected.
             p.calendar->page()->viewDoubleClick();
             p.finishAppointment(QStringLiteral("Neu"));
         },
         EventTitle(QStringLiteral("Neu")) + QStringLiteral("/geändert"), true, true},
        {QStringLiteral("calendar event delete"), kCalendarFileName, CalendarMemory,
         [](Program& p) { p.addEvent(QStringLiteral("Weg")); },
         [](Program& p) {
             p.calendar->page()->deleteSelected();
             // The deletion's write is left to the deferred save, which the direct timer slot call
             // then runs.
             p.calendar->calendar().Timer_CalendarTimer();
         },
         EventTitle(QStringLiteral("Weg")) + QStringLiteral("/gelöscht"), true, true},
    };
    return operations;
}

// Fails every write of the file named `name`.
void FailWrites(const QString& name) {
    // The hook returns ENOSPC for the Write step of any path whose file name equals `name`, in
    // whatever folder, and 0 for other steps and files.
    TestWriteFault() = [name](WriteStep step, const QString& path) {
        return step == WriteStep::Write && QFileInfo(path).fileName() == name ? ENOSPC : 0;
    };
}

}  // namespace

class TestFailedWrites : public QObject {
    Q_OBJECT
  private slots:
    // Clears the hook after every row, also when a failed check returned before the test reset it.
    void cleanup() { TestWriteFault() = nullptr; }

    // One row per operation with its module file failing, and a second with the history file
    // failing only where the command logs an entry.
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

    // Snapshots the module file, the history file and the history count, runs the command with one
    // file failing, then checks the error box, memory and disk against the row's flags.
    void failingWrite() {
        QFETCH(int, operation);
        QFETCH(bool, historyFails);
        const Operation& op = Operations()[operation];
        Program p;
        // Prepare runs without a fault; clearing the prompter afterwards leaves only the boxes of
        // the command itself.
        op.prepare(p);
        p.prompter.clear();
        const QString moduleFile = p.file(op.file);
        const QByteArray diskBefore = ReadBytes(moduleFile);
        QCOMPARE(op.memory(p), diskBefore);  // the program starts from what is on disk
        const QByteArray historyBefore = ReadBytes(p.file(kHistoryFile));
        // Counted before the command, so a logged entry shows up as one more.
        const qsizetype entriesBefore = p.session.history().entries().size();

        // Fails either hisdata.mwk or the module's own file, matched by bare file name.
        FailWrites(historyFails ? kHistoryFile : op.file);
        op.run(p);
        // Cleared right after the command, so nothing after it is failed.
        TestWriteFault() = nullptr;
        QCoreApplication::processEvents();  // boxes shown after the command

        // Only error boxes are counted; other boxes the command shows are ignored.
        const QList<ScriptedPrompter::Shown> errors = [&] {
            QList<ScriptedPrompter::Shown> out;
            for (const auto& box : p.prompter.shown()) {
                if (box.icon == Prompter::Icon::Error) {
                    out.append(box);
                }
            }
            return out;
        }();
        // Exactly one error box, whichever file failed.
        QCOMPARE(errors.size(), 1);
        const QByteArray memory = op.memory(p);
        if (historyFails) {
            QVERIFY(errors[0].text.startsWith(
                QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
            QVERIFY(memory != diskBefore);            // the change happened
            QCOMPARE(ReadBytes(moduleFile), memory);  // and is on disk
            QCOMPARE(ReadBytes(p.file(kHistoryFile)), historyBefore);
            // The entry stays in memory though the history file kept its old bytes;
            // entries().first() is taken as the newest.
            QCOMPARE(p.session.history().entries().size(), entriesBefore + 1);
            const HistoryEntry& newest = p.session.history().entries().first();
            QCOMPARE(newest.title + QLatin1Char('/') + newest.action, op.logged);
        } else {
            // The error message names the failed module file; when the check fails its text is
            // printed.
            QVERIFY2(errors[0].text.contains(op.file), qPrintable(errors[0].text));
            QCOMPARE(ReadBytes(moduleFile), diskBefore);  // the old file is intact
            if (op.keepsChange) {
                QVERIFY(memory != diskBefore);
            } else {
                QCOMPARE(memory, diskBefore);  // put back as it was
            }
            // Only rows that log before writing the module file gain a history entry.
            QCOMPARE(p.session.history().entries().size(), entriesBefore + (op.logsFirst ? 1 : 0));
        }
    }

    // What stayed in memory after a failing module file reaches the disk when
    // the user signs out.
    void signOutWritesWhatFailedBefore() {
        // The fired reminder's write fails, leaving the list flagged unsaved with content that
        // differs from the file; Exit_User(false) then writes exactly that content.
        Program p;
        p.addReminder(QStringLiteral("Jetzt"), kNow);
        FailWrites(QStringLiteral("remdata.mwk"));
        p.reminders->alarm().Timer_ErinnerungenTimer();
        TestWriteFault() = nullptr;
        QVERIFY(p.list().unsaved());
        const QByteArray memory = p.list().fileContent();
        QVERIFY(ReadBytes(p.file(QStringLiteral("remdata.mwk"))) != memory);
        // Signing out with false still writes the unsaved reminder list.
        p.session.Exit_User(false);
        QCOMPARE(ReadBytes(p.file(QStringLiteral("remdata.mwk"))), memory);
    }
};

QTEST_MAIN(TestFailedWrites)
#include "tst_FailedWrites.moc"
