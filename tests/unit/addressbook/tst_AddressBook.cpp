// What the page and the editor do to the groups: adding, editing in place and
// into another group, moving, deleting, up and down at the ends, the search
// stepping through the groups; each change saved before its history entry,
// and a failed write losing no contact.
#include <QSignalSpy>
#include <QtTest>
#include <cerrno>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Builds a contact with only the name, first name and remark set; every other field keeps the
// default of TAddressDataRec. The tests pass these as the editor's result or as import entries, so
// an edit replaces the whole record with this one.
TAddressDataRec Rec(const QString& name, const QString& first = QString(),
                    const QString& remark = QString()) {
    TAddressDataRec rec;
    rec.c_Name = name;
    rec.c_Vorname = first;
    rec.c_Zusatz = remark;
    return rec;
}

// Each test builds its own Env, so it gets a fresh session from SessionFixture and a book bound to
// it. CreateCopies is switched off in the constructor, before any test step runs.
struct Env : test::SessionFixture {
    AddressBook book{session};
    Env() { session.CreateCopies = false; }

    // Passes only name, group and remark to Add_Address and empty strings for the other ten
    // arguments. The tests rely on the add leaving the book on that group.
    void add(const QString& name, const QString& group, const QString& remark = QString()) {
        book.Add_Address(name, QString(), group, remark, QString(), QString(), QString(), QString(),
                         QString(), QString(), QString(), QString(), QString());
    }
    // Lists the names held in memory for the current group, in row order. Tests compare it with
    // fileNames() to tell what the book holds apart from what was saved.
    QStringList names() const {
        QStringList out;
        for (const TAddressDataRec& r : book.contacts()) {
            out << r.c_Name;
        }
        return out;
    }
    // Reads the group's file straight from disk, whatever the book holds in memory. A group that
    // has no file yet gives an empty list, the same as a group with no contacts.
    QStringList fileNames(const QString& group) const {
        QStringList out;
        const QString path = book.groupPath(group);
        if (!QFileInfo::exists(path)) {
            return out;
        }
        for (const TAddressDataRec& r : ReadGroupFile(path)) {
            out << r.c_Name;
        }
        return out;
    }
    // "title/action", oldest first.
    QStringList history() {
        QStringList out;
        for (const HistoryEntry& e : session.history().entries()) {
            // Entries are joined as type/title/action, for example "Adresse/Schulz/erstellt".
            // Prepending reverses the order, so with entries() listing the newest first, the
            // result lists the oldest first.
            out.prepend(e.type + QLatin1Char('/') + e.title + QLatin1Char('/') + e.action);
        }
        return out;
    }
};

}  // namespace

class TestAddressBook : public QObject {
    Q_OBJECT

  private slots:
    // TestWriteFault() is a global hook shared by all tests. Clearing it after every test function
    // keeps a hook from a test that stopped early from failing the writes of the next test.
    void cleanup() { TestWriteFault() = nullptr; }

    void loadStartsWithGroupAB();
    void legacyFileIsRewrittenAtTheNextChange();
    void addAppendsToItsGroup();
    void editInPlaceAndIntoAnotherGroup();
    void moveToAnotherGroup();
    void moveToTheCurrentGroupDoesNothing();
    void upAndDownAtTheEnds();
    void deleteAsks();
    void searchStepsThroughTheGroups();
    void searchFoldsOnlyAToZ();
    void searchFindsRemarks();
    void addAllWritesEachGroupOnce();
    void failedWrite_data();
    void failedWrite();
};

void TestAddressBook::loadStartsWithGroupAB() {
    Env env;
    env.add(QStringLiteral("Meier"), QStringLiteral("MN"));
    // Add_Address leaves the book on the group it added to, here MN; load() then switches back to
    // AB whichever group was current.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("MN"));
    env.book.load();
    QCOMPARE(env.book.currentGroup(), QStringLiteral("AB"));
    QCOMPARE(env.book.count(), 0);  // no file: an empty group, no box
    // The prompter records every box shown, so an empty list proves a missing group file is not
    // reported.
    QVERIFY(env.prompter.shown().isEmpty());
    // Load_Addresses reads MN back from its file, so finding Meier proves the earlier add was
    // saved. The clear() that follows empties the in-memory list only.
    env.book.Load_Addresses(QStringLiteral("MN"));
    QCOMPARE(env.names(), QStringList{"Meier"});
    env.book.clear();
    QCOMPARE(env.book.count(), 0);
}

void TestAddressBook::legacyFileIsRewrittenAtTheNextChange() {
    Env env;
    QFile::copy(test::TestDataPath(QStringLiteral("addressbook"), "ABdata_v2_1.mwk"),
                env.book.groupPath(QStringLiteral("AB")));
    // Gives the owner read and write rights on the copied test file, so the book can replace it
    // when it saves.
    QFile(env.book.groupPath(QStringLiteral("AB")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    env.book.load();
    QCOMPARE(env.names(), QStringList({"Becker", "Albers"}));
    // A v2.1 file has no lines for first name, house number, postal code or remark, so those
    // fields stay empty. The whole town line "80331 München" lands in c_Ort, as checked at the end
    // of this test.
    QVERIFY(env.book.at(0).c_Vorname.isEmpty() && env.book.at(0).c_Haus.isEmpty() &&
            env.book.at(0).c_Plz.isEmpty() && env.book.at(0).c_Zusatz.isEmpty());
    env.book.moveDown(1);  // nothing moves; the file is written all the same
    // The Requiring reader reads the version header of the file now on disk. "[v3.3]" there shows
    // that the save rewrote the legacy file in the current layout, keeping both contacts and their
    // order.
    RecordReader r(env.book.groupPath(QStringLiteral("AB")), ReaderKind::Requiring);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    QCOMPARE(env.fileNames(QStringLiteral("AB")), QStringList({"Becker", "Albers"}));
    QCOMPARE(ReadGroupFile(env.book.groupPath(QStringLiteral("AB")))[0].c_Ort,
             QStringLiteral("80331 M\u00fcnchen"));
}

void TestAddressBook::addAppendsToItsGroup() {
    Env env;
    env.add(QStringLiteral("Schulz"), QStringLiteral("ST"));
    env.add(QStringLiteral("Adler"), QStringLiteral("AB"));
    env.add(QStringLiteral("Stein"), QStringLiteral("ST"));
    // The last add decides the current group. names() therefore shows only the two ST contacts,
    // while Adler exists only in the AB file.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("ST"));
    QCOMPARE(env.names(), QStringList({"Schulz", "Stein"}));
    QCOMPARE(env.fileNames(QStringLiteral("ST")), QStringList({"Schulz", "Stein"}));
    QCOMPARE(env.fileNames(QStringLiteral("AB")), QStringList{"Adler"});
    // Each add logs exactly one "erstellt" entry, in call order, whichever group it went to.
    QCOMPARE(env.history(), QStringList({"Adresse/Schulz/erstellt", "Adresse/Adler/erstellt",
                                         "Adresse/Stein/erstellt"}));
}

void TestAddressBook::editInPlaceAndIntoAnotherGroup() {
    Env env;
    env.add(QStringLiteral("Meier"), QStringLiteral("MN"));
    env.add(QStringLiteral("Neumann"), QStringLiteral("MN"));
    env.add(QStringLiteral("Nagel"), QStringLiteral("MN"));
    env.add(QStringLiteral("Mohr"), QStringLiteral("MN"));
    // Same group: the contact keeps its place.
    QCOMPARE(env.book.finishEditor(1, Rec(QStringLiteral("Neumann"), QStringLiteral("Jan")),
                                   QStringLiteral("MN")),
             1);
    // finishEditor returns the row the edited contact ends up in. Within the same group this is
    // the row it came from (1), and the other three contacts keep their places.
    QCOMPARE(env.names(), QStringList({"Meier", "Neumann", "Nagel", "Mohr"}));
    QCOMPARE(env.book.at(1).c_Vorname, QStringLiteral("Jan"));
    // Another group: it leaves this one and goes to the end of that one.
    env.add(QStringLiteral("Otto"), QStringLiteral("OP"));
    // Adding Otto switched the book to OP, so MN is loaded again before its first row is edited.
    env.book.Load_Addresses(QStringLiteral("MN"));
    // The editor result names OP as its group. The contact leaves MN and is appended after Otto,
    // so the returned row is 1 in OP.
    const int index = env.book.finishEditor(0, Rec(QStringLiteral("Peters")), QStringLiteral("OP"));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("OP"));
    QCOMPARE(index, 1);
    QCOMPARE(env.names(), QStringList({"Otto", "Peters"}));
    // On disk MN has lost Meier from row 0, and the remaining three keep their order.
    QCOMPARE(env.fileNames(QStringLiteral("MN")), QStringList({"Neumann", "Nagel", "Mohr"}));
    // mid(4) skips the four "erstellt" entries of the MN adds. The title "Neumann, Jan" joins name
    // and first name. The edit into OP logs a single "geändert" entry titled with the new name,
    // not a deletion plus a creation.
    QCOMPARE(env.history().mid(4),
             QStringList({"Adresse/Neumann, Jan/geändert", "Adresse/Otto/erstellt",
                          "Adresse/Peters/geändert"}));
}

void TestAddressBook::moveToAnotherGroup() {
    Env env;
    env.add(QStringLiteral("Weber"), QStringLiteral("WX"));
    env.add(QStringLiteral("Mann"), QStringLiteral("MN"));
    env.add(QStringLiteral("Wolf"), QStringLiteral("MN"));  // filed wrongly
    env.add(QStringLiteral("Moser"), QStringLiteral("MN"));
    // Takes the entry count before the move: a move writes both group files, but the check after
    // it shows that it logs nothing.
    const int logged = int(env.session.history().entries().size());
    // Row 1 of MN is Wolf. The book follows the contact to WX, where it is appended after Weber.
    env.book.Move_Address(1, QStringLiteral("WX"));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("WX"));
    QCOMPARE(env.names(), QStringList({"Weber", "Wolf"}));
    QCOMPARE(env.fileNames(QStringLiteral("WX")), QStringList({"Weber", "Wolf"}));
    QCOMPARE(env.fileNames(QStringLiteral("MN")), QStringList({"Mann", "Moser"}));
    QCOMPARE(int(env.session.history().entries().size()), logged);  // no entry
}

void TestAddressBook::moveToTheCurrentGroupDoesNothing() {
    Env env;
    env.add(QStringLiteral("Mann"), QStringLiteral("MN"));
    env.add(QStringLiteral("Moser"), QStringLiteral("MN"));
    // QSignalSpy counts every emission of changed. Zero after both calls shows that neither the
    // move within MN nor the move with no selection touched the book.
    QSignalSpy changed(&env.book, &AddressBook::changed);
    env.book.Move_Address(0, QStringLiteral("MN"));
    env.book.Move_Address(-1, QStringLiteral("AB"));  // no selection
    QCOMPARE(changed.size(), 0);
    QCOMPARE(env.names(), QStringList({"Mann", "Moser"}));
    // No AB file exists afterwards, so the call with row -1 wrote nothing.
    QVERIFY(!QFileInfo::exists(env.book.groupPath(QStringLiteral("AB"))));
}

void TestAddressBook::upAndDownAtTheEnds() {
    Env env;
    env.add(QStringLiteral("Eins"), QStringLiteral("EF"));
    env.add(QStringLiteral("Zwei"), QStringLiteral("EF"));
    env.add(QStringLiteral("Drei"), QStringLiteral("EF"));
    // moveUp returns the new row: Drei moves from row 2 to row 1, and the file already holds the
    // new order.
    QCOMPARE(env.book.moveUp(2), 1);
    QCOMPARE(env.fileNames(QStringLiteral("EF")), QStringList({"Eins", "Drei", "Zwei"}));
    // Eins moves from row 0 to row 1, giving Drei, Eins, Zwei.
    QCOMPARE(env.book.moveDown(0), 1);
    QCOMPARE(env.names(), QStringList({"Drei", "Eins", "Zwei"}));
    // At the ends nothing moves, but the file is written.
    const QString path = env.book.groupPath(QStringLiteral("EF"));
    // The file is deleted before each end-of-list move. The following fileNames() can then only
    // find the three names if that move wrote the file afresh; otherwise it would read an empty
    // list.
    QFile::remove(path);
    // At the top, moveUp returns the unchanged row 0.
    QCOMPARE(env.book.moveUp(0), 0);
    QCOMPARE(env.fileNames(QStringLiteral("EF")), QStringList({"Drei", "Eins", "Zwei"}));
    QFile::remove(path);
    QCOMPARE(env.book.moveDown(2), 2);
    QCOMPARE(env.fileNames(QStringLiteral("EF")), QStringList({"Drei", "Eins", "Zwei"}));
}

void TestAddressBook::deleteAsks() {
    Env env;
    env.add(QStringLiteral("Adler"), QStringLiteral("AB"));
    env.add(QStringLiteral("Bach"), QStringLiteral("AB"));
    // script() sets the answer for the next question box. "No" makes deleteAsked return false and
    // leaves both contacts in place.
    env.prompter.script(Prompter::No);
    QVERIFY(!env.book.deleteAsked(0));
    QCOMPARE(env.names(), QStringList({"Adler", "Bach"}));
    env.prompter.script(Prompter::Yes);
    QVERIFY(env.book.deleteAsked(0));
    // The question shown is exactly the text of AddressBook::DeleteQuestion().
    QCOMPARE(env.prompter.shown().last().text, AddressBook::DeleteQuestion());
    QCOMPARE(env.fileNames(QStringLiteral("AB")), QStringList{"Bach"});
    // A deletion logs a "gelöscht" entry titled with the contact's name.
    QCOMPARE(env.history().last(), QStringLiteral("Adresse/Adler/gelöscht"));
}

void TestAddressBook::searchStepsThroughTheGroups() {
    Env env;
    env.add(QStringLiteral("Krause"), QStringLiteral("KL"), QStringLiteral("Kegelclub"));
    env.add(QStringLiteral("Berg"), QStringLiteral("AB"), QStringLiteral("kegeln"));
    env.add(QStringLiteral("Wirt"), QStringLiteral("WX"), QStringLiteral("KEGELBAHN"));
    env.add(QStringLiteral("Fuchs"), QStringLiteral("EF"));
    // The search starts in EF, whose only contact, Fuchs, has no remark that matches.
    env.book.Load_Addresses(QStringLiteral("EF"));
    // From EF in tab order: KL, WX, then around to AB.
    QVERIFY(env.book.search(QStringLiteral("kegel")));
    // "Kegelclub", "kegeln" and "KEGELBAHN" all match "kegel", so letters A–Z match regardless of
    // case.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("KL"));
    // After a hit, Searching_Address is set. The next search with the same text then continues in
    // the groups after the current one instead of stopping where it is.
    QVERIFY(env.book.Searching_Address);
    QVERIFY(env.book.search(QStringLiteral("kegel")));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("WX"));
    QVERIFY(env.book.search(QStringLiteral("kegel")));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("AB"));
    QVERIFY(env.book.search(QStringLiteral("kegel")));
    // After AB the search wraps around to KL again, and no box is shown while hits keep being
    // found.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("KL"));
    QVERIFY(env.prompter.shown().isEmpty());

    // A new text starts with the current group itself.
    env.book.Searching_Address = false;
    // With the flag cleared, the search begins in the current group KL itself, where Krause is.
    QVERIFY(env.book.search(QStringLiteral("krause")));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("KL"));
    // The same text again: only the current group holds it, so nothing is found.
    QVERIFY(!env.book.search(QStringLiteral("krause")));
    // A search with no hit leaves the current group as it was and shows exactly one box, with the
    // caption and text checked below.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("KL"));
    QCOMPARE(env.prompter.shown().size(), 1);
    QCOMPARE(env.prompter.shown().first().caption, QStringLiteral("Suche ergebnislos"));
    QCOMPARE(env.prompter.shown().first().text,
             QStringLiteral("Es wurde kein zutreffender Datensatz gefunden!"));

    // An empty text does nothing.
    env.prompter.clear();
    // An empty text returns false at once, without a box.
    QVERIFY(!env.book.search(QString()));
    QVERIFY(env.prompter.shown().isEmpty());
}

void TestAddressBook::searchFoldsOnlyAToZ() {
    Env env;
    env.add(QStringLiteral("\u00f6zt\u00fcrk"), QStringLiteral("OP"));
    // FindGroup returns the index of the group holding a match, or -1. "ÖZT" does not find
    // "öztürk" because Ö and ö are not folded together.
    QCOMPARE(
        AddressBook::FindGroup(env.session.Current_Output, 0, false, QStringLiteral("\u00d6ZT")),
        -1);
    // "öZTü" does find "öztürk": Z and T fold to z and t, while ö and ü match only because they
    // are given in the same case as stored.
    QCOMPARE(AddressBook::FindGroup(env.session.Current_Output, 0, false,
                                    QStringLiteral("\u00f6ZT\u00fc")),
             GroupIndex(QStringLiteral("OP")));
}

void TestAddressBook::searchFindsRemarks() {
    Env env;
    env.add(QStringLiteral("Adler"), QStringLiteral("AB"));
    env.add(QStringLiteral("Xaver"), QStringLiteral("WX"), QStringLiteral("Tennispartner"));
    env.book.Load_Addresses(QStringLiteral("AB"));
    // The remark "Tennispartner" matches the upper-case "TENNIS", so remarks are searched too. The
    // hit moves the book from AB to WX.
    QVERIFY(env.book.search(QStringLiteral("TENNIS")));
    QCOMPARE(env.book.currentGroup(), QStringLiteral("WX"));
}

void TestAddressBook::addAllWritesEachGroupOnce() {
    Env env;
    env.add(QStringLiteral("Alt"), QStringLiteral("AB"));
    // Loading KL, which has no file, makes it the current group. The check that follows shows
    // addAll leaves the current group unchanged.
    env.book.Load_Addresses(QStringLiteral("KL"));
    int writes = 0;
    // The hook sees every step of every write. It counts Write steps on paths ending in "data.mwk"
    // but not in "hisdata.mwk", which counts group-file writes and leaves out the history file.
    // Returning 0 lets every step go through.
    TestWriteFault() = [&writes](WriteStep step, const QString& path) {
        if (step == WriteStep::Write && path.endsWith(QLatin1String("data.mwk")) &&
            !path.endsWith(QLatin1String("hisdata.mwk"))) {
            ++writes;
        }
        return 0;
    };
    env.book.addAll({{QStringLiteral("AB"), Rec(QStringLiteral("Bauer"))},
                     {QStringLiteral("ST"), Rec(QStringLiteral("Sommer"))},
                     {QStringLiteral("AB"), Rec(QStringLiteral("Arnold"))}});
    // Three contacts in two groups give two writes: the AB file is written once, holding both
    // Bauer and Arnold after Alt.
    QCOMPARE(writes, 2);
    QCOMPARE(env.book.currentGroup(), QStringLiteral("KL"));
    QCOMPARE(env.fileNames(QStringLiteral("AB")), QStringList({"Alt", "Bauer", "Arnold"}));
    QCOMPARE(env.fileNames(QStringLiteral("ST")), QStringList{"Sommer"});
    // Even with one write per group, the history gets one entry per contact, in the order of the
    // list passed to addAll.
    QCOMPARE(env.history(), QStringList({"Adresse/Alt/erstellt", "Adresse/Bauer/erstellt",
                                         "Adresse/Sommer/erstellt", "Adresse/Arnold/erstellt"}));
}

void TestAddressBook::failedWrite_data() {
    QTest::addColumn<QString>("command");
    // Each row pairs a command with the group whose file cannot be saved. The editmove and move
    // commands appear twice each, so that a failure in the source file and a failure in the target
    // file are each checked.
    QTest::addColumn<QString>("failing");  // the group file that cannot be written
    QTest::newRow("add") << "add"
                         << "MN";
    QTest::newRow("edit in place") << "edit"
                                   << "MN";
    QTest::newRow("edit into another group, source fails") << "editmove"
                                                           << "MN";
    QTest::newRow("edit into another group, target fails") << "editmove"
                                                           << "OP";
    QTest::newRow("move, source fails") << "move"
                                        << "MN";
    QTest::newRow("move, target fails") << "move"
                                        << "OP";
    QTest::newRow("delete") << "delete"
                            << "MN";
    QTest::newRow("up") << "up"
                        << "MN";
    QTest::newRow("import") << "import"
                            << "MN";
}

void TestAddressBook::failedWrite() {
    QFETCH(QString, command);
    QFETCH(QString, failing);
    Env env;
    env.add(QStringLiteral("Otto"), QStringLiteral("OP"));
    env.add(QStringLiteral("Meier"), QStringLiteral("MN"));
    env.add(QStringLiteral("Mohr"), QStringLiteral("MN"));
    const QStringList historyBefore = env.history();
    // Fails only the Rename step of the chosen group's file, for example the path ending in
    // "MNdata.mwk", with EIO. Every other step returns 0.
    TestWriteFault() = [failing](WriteStep step, const QString& path) {
        return step == WriteStep::Rename && path.endsWith(failing + QStringLiteral("data.mwk"))
                   ? EIO
                   : 0;
    };
    // Every command must end in a SaveError; a command that returns normally fails the test at the
    // QVERIFY below.
    bool thrown = false;
    try {
        if (command == QLatin1String("add")) {
            env.add(QStringLiteral("Neu"), QStringLiteral("MN"));
        } else if (command == QLatin1String("edit")) {
            env.book.finishEditor(0, Rec(QStringLiteral("Geaendert")), QStringLiteral("MN"));
        } else if (command == QLatin1String("editmove")) {
            env.book.finishEditor(0, Rec(QStringLiteral("Peters")), QStringLiteral("OP"));
        } else if (command == QLatin1String("move")) {
            env.book.Move_Address(0, QStringLiteral("OP"));
        } else if (command == QLatin1String("delete")) {
            env.prompter.script(Prompter::Yes);
            env.book.deleteAsked(0);
        } else if (command == QLatin1String("up")) {
            env.book.moveUp(1);
        } else {
            env.book.addAll({{QStringLiteral("MN"), Rec(QStringLiteral("Neu"))},
                             {QStringLiteral("YZ"), Rec(QStringLiteral("Zorn"))}});
        }
    } catch (const SaveError&) {
        thrown = true;
    }
    QVERIFY(thrown);
    // The hook is cleared before the checks, so reading back and anything after this point run
    // without injected failures.
    TestWriteFault() = nullptr;
    // Nothing lost, nothing half-done: both groups as before, in memory and on
    // disk; no entry for the failed change.
    QCOMPARE(env.book.currentGroup(), QStringLiteral("MN"));
    // For move and editmove a successful call would have left the book on OP. Staying on MN, with
    // Meier and Mohr both in memory and on disk, shows the failed change left neither group
    // half-done.
    QCOMPARE(env.names(), QStringList({"Meier", "Mohr"}));
    QCOMPARE(env.fileNames(QStringLiteral("MN")), QStringList({"Meier", "Mohr"}));
    QCOMPARE(env.fileNames(QStringLiteral("OP")), QStringList{"Otto"});
    // For the import, the MN failure does not stop the YZ part: Zorn is saved and logged even
    // though the call as a whole throws.
    if (command == QLatin1String("import")) {
        // The other group of the import is written and logged.
        QCOMPARE(env.fileNames(QStringLiteral("YZ")), QStringList{"Zorn"});
        QCOMPARE(env.history(), historyBefore + QStringList{"Adresse/Zorn/erstellt"});
    } else {
        QCOMPARE(env.history(), historyBefore);
    }
}

// Runs with a QCoreApplication; these tests show no widgets.
QTEST_GUILESS_MAIN(TestAddressBook)
#include "tst_AddressBook.moc"
