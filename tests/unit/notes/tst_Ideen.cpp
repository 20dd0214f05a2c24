/*
 * Tests the ideas store (Ideen) against idea files in every known layout, using throwaway sessions
 * from test::SessionFixture. Each test builds an Env, optionally copies a fixture over the store's
 * file, then drives Ideen through load, edit, sort, delete and save calls. It checks the results
 * through the in-memory IdeaList, the session history, the prompter's record and
 * Ideen::ExportIdeen on the file on disk. Comparing exports and raw bytes shows whether, and what,
 * a step wrote.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "notes/Ideen.h"
#include "storage/RecordFile.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Resolves a fixture name inside the "notes" test data folder.
QString Fixture(const QString& name) {
    return test::TestDataPath(QStringLiteral("notes"), name);
}

// Collects the titles in list order, so one comparison checks both the content and the order.
QStringList Titles(const IdeaList& list) {
    QStringList out;
    for (const auto& idea : list.ideas()) {
        out.append(idea->title);
    }
    return out;
}

}  // namespace

// Each test makes its own Env, so file, history and prompter never carry over between tests.
class IdeasTest : public QObject {
    Q_OBJECT

  private:
    struct Env : test::SessionFixture {
        Ideen ideen{session};
        QString file() const { return ideen.filePath(); }
        // Puts a fixture file in place of the file; false when it cannot.
        [[nodiscard]] bool install(const QString& fixture) {
            // The explicit permissions make the copy owner-writable whatever the fixture's own
            // permissions are, so later saves can overwrite it.
            return QFile::copy(Fixture(fixture), file()) &&
                   QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        }
    };

  private slots:
    void versionMatrix_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<int>("sortColumn");
        // The group line comes with "[v2.4]", the optional sort column with "[v2.2]".
        QTest::newRow("headerless") << "idedata_headerless.mwk" << false << 0;
        QTest::newRow("v1.0 header") << "idedata_v1_0.mwk" << false << 0;
        QTest::newRow("v1.1") << "idedata_v1_1.mwk" << false << 0;
        QTest::newRow("v2.1") << "idedata_v2_1.mwk" << false << 0;
        QTest::newRow("v2.2") << "idedata_v2_2.mwk" << false << 1;
        QTest::newRow("v2.3") << "idedata_v2_3.mwk" << false << 1;
        // Same layout as the "v2.3" row, but the optional sort line is left out, so the column
        // stays 0.
        QTest::newRow("v2.3 without sort line") << "idedata_v2_3_nosort.mwk" << false << 0;
        QTest::newRow("v2.4") << "idedata_v2_4.mwk" << true << 1;
        QTest::newRow("v3.0") << "idedata_v3_0.mwk" << true << 1;
        QTest::newRow("v3.3") << "idedata_v3_3.mwk" << true << 1;
        QTest::newRow("unknown later") << "idedata_v9_9.mwk" << true << 1;
    }

    // Every layout loads in file order (unsorted); an idea without content has
    // an empty "Inhalt" cell; the current layout reads back the same.
    void versionMatrix() {
        QFETCH(QString, fixture);
        QFETCH(bool, groups);
        QFETCH(int, sortColumn);
        Env env;
        QVERIFY(env.install(fixture));
        QCOMPARE(env.ideen.Load_Ideen(), LoadOutcome::Loaded);
        QVERIFY(env.prompter.shown().isEmpty());
        // The titles must come back in file order, "Zweite" before "erste", which shows that
        // loading does not sort.
        const IdeaList& list = env.ideen.list();
        QCOMPARE(Titles(list), QStringList({"Zweite", "erste"}));
        QCOMPARE(env.ideen.ColumnToSort_Ideen, sortColumn);
        QCOMPARE(list.at(0)->rec->c_ClassID, QString("{1D000000-0000-4000-8000-000000000001}"));
        QCOMPARE(list.at(0)->rec->c_Desc, QStringList({"x-Zeile", "y-Zeile"}));
        QCOMPARE(list.at(0)->firstLine(), QString("x-Zeile"));
        QVERIFY(list.at(1)->rec->c_Desc.isEmpty());
        QCOMPARE(list.at(1)->firstLine(), QString());
        const QStringList expectedGroups =
            groups ? QStringList({"Arbeit", "Privat"}) : QStringList({"Unbenannte Gruppe"});
        QCOMPARE(list.shownGroups(), expectedGroups);
        QCOMPARE(list.at(1)->group, expectedGroups.last());

        env.ideen.Save_Ideen();
        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        // Reset to 0 first, so a matching value after the reload can only have come from the saved
        // file.
        again.ideen.ColumnToSort_Ideen = 0;
        QCOMPARE(again.ideen.Load_Ideen(), LoadOutcome::Loaded);
        QCOMPARE(Ideen::ExportIdeen(again.file()), Ideen::ExportIdeen(env.file()));
        QCOMPARE(again.ideen.ColumnToSort_Ideen, sortColumn);
        // Whatever layout was loaded, saving always writes the "[v3.3]" layout.
        QCOMPARE(RecordReader(env.file(), ReaderKind::Detecting).version(), QString("[v3.3]"));
    }

    void exportConventions() {
        // Exports straight from the fixture, with no Env, so no load or save takes part.
        const QJsonObject v33 = Ideen::ExportIdeen(Fixture("idedata_v3_3.mwk")).toObject();
        QCOMPARE(v33["version"].toString(), QString("[v3.3]"));
        // The default of -1 makes a missing key fail instead of reading as column 0.
        QCOMPARE(v33["sort_column"].toInt(-1), 1);
        const QJsonArray ideas = v33["ideas"].toArray();
        QCOMPARE(ideas.size(), 2);
        const QJsonObject first = ideas[0].toObject();
        QCOMPARE(first["title"].toString(), QString("Zweite"));
        QCOMPARE(first["group"].toString(), QString("Arbeit"));
        QCOMPARE(first["c_ClassID"].toString(), QString("{1D000000-0000-4000-8000-000000000001}"));
        QCOMPARE(first["c_Desc"].toArray().size(), 2);
        // A file without the sort column line has none to report.
        QVERIFY(Ideen::ExportIdeen(Fixture("idedata_v2_1.mwk"))["sort_column"].isNull());
    }

    void compareText_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // The sign is the expected sign of CompareText(a, b); compareText also checks the swapped
        // call gives the opposite sign.
        QTest::newRow("a..z fold to A..Z") << "abc"
                                           << "ABC" << 0;
        QTest::newRow("folded before compare") << "a"
                                               << "B" << -1;
        QTest::newRow("Z after folded a") << "Z"
                                          << "a" << 1;
        // "_" lies between the upper- and lower-case letters; folding puts it
        // after every letter.
        QTest::newRow("underscore after letters") << "_"
                                                  << "a" << 1;
        // "ä" is U+00E4, above "z" (0x7A), so it sorts after every ASCII letter.
        QTest::newRow("umlaut not folded, by code") << "ä"
                                                    << "z" << 1;
        // U+00C4 sorts before U+00E4 because neither is folded.
        QTest::newRow("Ä and ä differ") << "Ä"
                                        << "ä" << -1;
        QTest::newRow("prefix first") << "ab"
                                      << "abc" << -1;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
        // "9" (0x39) sorts before "a", which folds to "A" (0x41).
        QTest::newRow("digits before letters") << "9"
                                               << "a" << -1;
    }

    void compareText() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int c = IdeaList::CompareText(a, b);
        // Only the sign of CompareText is checked, so each result is cut down to -1, 0 or 1.
        QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), sign);
        const int r = IdeaList::CompareText(b, a);
        QCOMPARE(r < 0 ? -1 : (r > 0 ? 1 : 0), -sign);
    }

    // A column click sorts by that column, stores it and saves.
    void columnClickSortsAndSaves() {
        Env env;
        QVERIFY(env.install("idedata_v3_3.mwk"));
        env.ideen.Load_Ideen();
        // Column 0 sorts by title: "erste" folds to "ERSTE", which sorts before "ZWEITE". Plain
        // code order would put "Z" before "e".
        env.ideen.columnClicked(0);
        QCOMPARE(Titles(env.ideen.list()), QStringList({"erste", "Zweite"}));
        // The click has already saved, so the file now holds sort column 0.
        QCOMPARE(Ideen::ExportIdeen(env.file())["sort_column"].toInt(-1), 0);
        env.ideen.columnClicked(1);  // the empty "Inhalt" cell comes first
        QCOMPARE(Titles(env.ideen.list()), QStringList({"erste", "Zweite"}));
        // Gives "erste" the content "zzz". Folded "ZZZ" sorts after "X-ZEILE", so the next click
        // on the same column reverses the order.
        env.ideen.list().at(0)->rec->c_Desc = QStringList({"zzz"});
        env.ideen.columnClicked(1);
        QCOMPARE(Titles(env.ideen.list()), QStringList({"Zweite", "erste"}));
        QCOMPARE(Ideen::ExportIdeen(env.file())["sort_column"].toInt(-1), 1);
    }

    // "Neu" then leaving the title field: two history entries; the new idea is
    // written at once, the typed text when the field is left.
    void neuThenLeaveTitle() {
        Env env;
        QSignalSpy changed(&env.ideen.list(), &IdeaList::changed);
        // Neu fills in default title, content and group, puts the new idea in the editor and saves
        // at once.
        Idea* idea = env.ideen.Neu();
        QCOMPARE(idea->title, QString("Titel"));
        QCOMPARE(idea->rec->c_Desc, QStringList({"Inhalt"}));
        QCOMPARE(idea->group, QString("Unbenannte Gruppe"));
        QCOMPARE(env.ideen.Editing_Idea, idea->rec->c_ClassID);
        // The bytes right after the first save; later checks compare against them to find out
        // whether a save happened.
        const QByteArray created = test::ReadBytes(env.file());
        QCOMPARE(Ideen::ExportIdeen(env.file())["ideas"].toArray().size(), 1);
        QCOMPARE(env.session.history().entries().size(), 1);

        env.ideen.titleEdited("Urlaub");
        // The trailing newline adds no empty third line: the save keeps two lines, "Meer" and
        // "Berge".
        env.ideen.contentEdited("Meer\nBerge\n");
        QCOMPARE(test::ReadBytes(env.file()), created);  // typing does not save
        // Leaving the field is what saves and writes the "geändert" entry.
        env.ideen.fieldLeft("Urlaub");
        QVERIFY(test::ReadBytes(env.file()) != created);

        const QList<HistoryEntry>& h = env.session.history().entries();
        QCOMPARE(h.size(), 2);
        // History lists the newest entry first, so [1] is the creation and [0] the change.
        QCOMPARE(h[1].type, QString("Idee"));
        QCOMPARE(h[1].action, QString("erstellt"));
        QCOMPARE(h[1].title, QString("Titel"));
        QCOMPARE(h[0].action, QString("geändert"));
        QCOMPARE(h[0].title, QString("Urlaub"));
        // Two saves: with backup copies on, the backup holds the new idea.
        QCOMPARE(test::ReadBytes(BackupPath(env.file())), created);
        const QJsonObject saved = Ideen::ExportIdeen(env.file())["ideas"][0].toObject();
        QCOMPARE(saved["title"].toString(), QString("Urlaub"));
        QCOMPARE(saved["c_Desc"].toArray(), QJsonArray({"Meer", "Berge"}));
        QVERIFY(changed.size() >= 2);
    }

    // Typing a group name letter by letter creates a group per intermediate text,
    // but only the final name is shown and stored.
    void groupTypedLetterByLetter() {
        Env env;
        env.ideen.Neu();
        // Each intermediate text makes its own group, so "Arb" stays in groups().
        for (const QString t : {"A", "Ar", "Arb", "Arbe", "Arbei", "Arbeit"}) {
            env.ideen.groupEdited(t);
        }
        QVERIFY(env.ideen.list().groups().contains("Arb"));
        // shownGroups lists only groups still used by an idea, so the leftover intermediate groups
        // are hidden.
        QCOMPARE(env.ideen.list().shownGroups(), QStringList({"Arbeit"}));
        env.ideen.groupEdited("");  // the empty text is the default group
        QCOMPARE(env.ideen.list().at(0)->group, QString("Unbenannte Gruppe"));
        env.ideen.groupEdited("Arbeit");
        env.ideen.fieldLeft("Titel");
        QCOMPARE(Ideen::ExportIdeen(env.file())["ideas"][0]["group"].toString(), QString("Arbeit"));
        // Without an idea in the editor nothing changes.
        env.ideen.Editing_Idea.clear();
        env.ideen.groupEdited("Neu");
        QVERIFY(!env.ideen.list().groups().contains("Neu"));
    }

    void groupBoxListIsDistinctInListOrder() {
        IdeaList list;
        // A null record is enough here, because only titles and groups are read.
        list.append("a", "B", nullptr);
        list.append("b", "A", nullptr);
        list.append("c", "B", nullptr);
        list.append("d", "b", nullptr);  // names are compared exactly
        // Names are kept in the order they first appear. "b" and "B" are both listed because the
        // comparison is case-sensitive.
        QCOMPARE(list.distinctGroupNames(), QStringList({"B", "A", "b"}));
    }

    // A single deletion logs, resets the editor and keeps Editing_Idea; the
    // delete-all form logs nothing; neither saves.
    void deleteIdee() {
        Env env;
        QVERIFY(env.install("idedata_v3_3.mwk"));
        env.ideen.Load_Ideen();
        const QByteArray before = test::ReadBytes(env.file());
        // The editor points at the idea about to be deleted; the check below shows the id is kept
        // after deleting it.
        env.ideen.Editing_Idea = "{1D000000-0000-4000-8000-000000000002}";
        QSignalSpy reset(&env.ideen, &Ideen::editorReset);
        env.ideen.Delete_Idee("{1D000000-0000-4000-8000-000000000002}", false);
        QCOMPARE(Titles(env.ideen.list()), QStringList({"Zweite"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(env.session.history().entries()[0].action, QString("gelöscht"));
        QCOMPARE(env.session.history().entries()[0].title, QString("erste"));
        QCOMPARE(env.ideen.Editing_Idea, QString("{1D000000-0000-4000-8000-000000000002}"));
        // An empty id together with the delete-all flag clears the list and adds no history entry,
        // so the count stays 1.
        env.ideen.Delete_Idee(QString(), true);
        QVERIFY(env.ideen.list().isEmpty());
        QCOMPARE(env.session.history().entries().size(), 1);
        // Neither kind of deletion saved, so the file bytes are unchanged.
        QCOMPARE(test::ReadBytes(env.file()), before);
    }

    void deleteAskedFollowsTheAnswer() {
        Env env;
        QVERIFY(env.install("idedata_v3_3.mwk"));
        env.ideen.Load_Ideen();
        // The scripted No must leave both ideas in place; the shown question is checked against
        // DeleteQuestion.
        env.prompter.script(Prompter::No);
        QVERIFY(!env.ideen.deleteAsked("{1D000000-0000-4000-8000-000000000001}"));
        QCOMPARE(env.ideen.list().size(), 2);
        QCOMPARE(env.prompter.shown()[0].text, Ideen::DeleteQuestion());
        env.prompter.script(Prompter::Yes);
        // After Yes the deletion is saved at once, so the file now holds one idea.
        QVERIFY(env.ideen.deleteAsked("{1D000000-0000-4000-8000-000000000001}"));
        QCOMPARE(Ideen::ExportIdeen(env.file())["ideas"].toArray().size(), 1);
    }

    // Emptied content is stored with no lines and comes back with an empty cell.
    void contentEmptied() {
        Env env;
        env.ideen.Neu();
        env.ideen.contentEdited(QString());
        env.ideen.fieldLeft("Titel");
        // Reads the saved file field by field in the layout order: count, title, id, content line
        // count, group.
        RecordReader r(env.file(), ReaderKind::Detecting);
        QCOMPARE(r.intField(), 1);
        r.field();
        r.field();
        // The content line count is 0, so no content lines come between it and the group.
        QCOMPARE(r.field(), QString("0"));
        QCOMPARE(r.field(), QString("Unbenannte Gruppe"));
        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        again.ideen.Load_Ideen();
        QCOMPARE(again.ideen.list().at(0)->firstLine(), QString());
    }

    void missingFileIsEmptyWithoutMessage() {
        Env env;
        // A missing file gives the Missing outcome, not an error, and shows no message.
        QCOMPARE(env.ideen.Load_Ideen(), LoadOutcome::Missing);
        QVERIFY(env.ideen.list().isEmpty());
        QVERIFY(env.prompter.shown().isEmpty());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(IdeasTest)
#include "tst_Ideen.moc"
