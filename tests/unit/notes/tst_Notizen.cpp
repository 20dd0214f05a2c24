/*
 * Tests the notes module: loading every stored file layout into a sorted tree, the JSON export,
 * the saved line layout, sorting, renaming, deleting with history entries, storing from the
 * editor, desktop note updates and registration with the session. Each test builds an Env on the
 * session fixture, puts fixture files in place of the notes file and checks the tree, the file's
 * bytes, the prompter's recorded messages, history entries and the show and close requests caught
 * by QSignalSpy. Round trips copy a saved file into a second Env, load it there and compare
 * exports or fields.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "notes/Notizen.h"
#include "storage/RecordFile.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

QString Fixture(const QString& name) {
    return test::TestDataPath(QStringLiteral("notes"), name);
}

// Texts keeps the vector's order, so a comparison checks the sort order as well as the texts.
QStringList Texts(const std::vector<std::unique_ptr<NoteNode>>& nodes) {
    QStringList out;
    for (const auto& n : nodes) {
        out.append(n->text);
    }
    return out;
}

}  // namespace

class NotesTest : public QObject {
    Q_OBJECT

  private:
    // A signed-in user with an empty data folder and a fixed clock.
    struct Env : test::SessionFixture {
        // The notes object works on the fixture's session, and its filePath points into that
        // session's data folder.
        Notizen notes{session};
        QString file() const { return notes.filePath(); }
        // Puts a fixture file in place of the file; false when it cannot.
        [[nodiscard]] bool install(const QString& fixture) {
            // The old file is removed first because QFile::copy does not overwrite; the copy is
            // then made owner read/write so later saves can write it whatever the fixture's own
            // permissions.
            QFile::remove(file());
            return QFile::copy(Fixture(fixture), file()) &&
                   QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        }
    };

    // A null node gives a null record, so a failed findNote stops at the following QVERIFY instead
    // of crashing.
    static TNoteDataRec* Rec(NoteNode* node) { return node ? node->rec.get() : nullptr; }

  private slots:
    // Columns: fixture, the version its header must carry, and whether "Privat" comes up expanded.
    void versionMatrix_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("privatExpanded");
        // Up to "[v2.0]" there is no expanded line: every category comes up expanded.
        QTest::newRow("headerless") << "notdata_headerless.mwk"
                                    << "[v1.0]" << true;
        QTest::newRow("v1.0 header") << "notdata_v1_0.mwk"
                                     << "[v1.0]" << true;
        QTest::newRow("v1.1") << "notdata_v1_1.mwk"
                              << "[v1.1]" << true;
        QTest::newRow("v1.2") << "notdata_v1_2.mwk"
                              << "[v1.2]" << true;
        QTest::newRow("v2.0") << "notdata_v2_0.mwk"
                              << "[v2.0]" << true;
        QTest::newRow("v2.1") << "notdata_v2_1.mwk"
                              << "[v2.1]" << false;
        QTest::newRow("v2.4") << "notdata_v2_4.mwk"
                              << "[v2.4]" << false;
        QTest::newRow("v3.0") << "notdata_v3_0.mwk"
                              << "[v3.0]" << false;
        QTest::newRow("v3.3") << "notdata_v3_3.mwk"
                              << "[v3.3]" << false;
        // A version later than any known still loads, reading the expanded line as from v2.1 on.
        QTest::newRow("unknown later") << "notdata_v9_9.mwk"
                                       << "[v9.9]" << false;
    }

    // Every layout loads into the same sorted tree; loading neither writes the
    // file nor makes a backup; the desktop notes ask for their windows; the next
    // save writes the current layout and reads back the same.
    void versionMatrix() {
        QFETCH(QString, fixture);
        QFETCH(QString, version);
        QFETCH(bool, privatExpanded);
        Env env;
        QVERIFY(env.install(fixture));
        // The bytes are kept to prove that loading leaves the file as it was.
        const QByteArray before = test::ReadBytes(env.file());
        // The spy exists before the load because the load itself emits the show requests.
        QSignalSpy shown(&env.notes, &Notizen::showNotizRequested);

        QCOMPARE(env.notes.Load_Notizen(), LoadOutcome::Loaded);
        // An empty prompter record means neither a warning nor a question was shown.
        QVERIFY(env.prompter.shown().isEmpty());
        QCOMPARE(test::ReadBytes(env.file()), before);
        QVERIFY(!QFile::exists(BackupPath(env.file())));

        const NotesTree& tree = env.notes.tree();
        // Categories and the top-level note "Zettel" sort together by text.
        QCOMPARE(Texts(tree.topLevel()), QStringList({"Arbeit", "Privat", "Zettel"}));
        NoteNode* arbeit = tree.topLevel()[0].get();
        NoteNode* privat = tree.topLevel()[1].get();
        QVERIFY(arbeit->isCategory() && privat->isCategory());
        QCOMPARE(arbeit->expanded, true);
        QCOMPARE(privat->expanded, privatExpanded);
        QCOMPARE(Texts(privat->children), QStringList({"Arzt", "Einkauf"}));

        // Notes are found by their c_ClassID.
        const TNoteDataRec* einkauf =
            Rec(env.notes.findNote("{0A1B2C3D-0000-4000-8000-000000000001}"));
        QVERIFY(einkauf);
        QCOMPARE(einkauf->c_Desc, QStringList({"Milch", "Brot für Übermorgen"}));
        QCOMPARE(einkauf->c_Date, QDate(2026, 5, 4));
        QCOMPARE(einkauf->c_Design, 3);
        QCOMPARE(einkauf->c_Desktop, true);
        QCOMPARE(einkauf->c_Foreground, false);
        QCOMPARE(einkauf->p_Left, 10);
        QCOMPARE(einkauf->p_Top, 20);
        QCOMPARE(einkauf->s_Width, 260);  // stored after the height
        QCOMPARE(einkauf->s_Height, 150);
        QCOMPARE(einkauf->w_Handle, 0);  // the stored handle is discarded

        NoteNode* zettel = tree.topLevel()[2].get();
        QVERIFY(zettel->isNote());
        QCOMPARE(zettel->level(), 0);
        QVERIFY(zettel->rec->c_Desc.isEmpty());

        // Design 3 and design 7 are on the desktop, "Arzt" is not.
        QCOMPARE(shown.size(), 2);
        // The request's arguments in order: identity, design, left, top, width, height and a flag
        // matching c_Foreground.
        QCOMPARE(shown[0][0].toString(), QString("{0A1B2C3D-0000-4000-8000-000000000001}"));
        QCOMPARE(shown[0][1].toInt(), 3);
        QCOMPARE(shown[0][2].toInt(), 10);
        QCOMPARE(shown[0][3].toInt(), 20);
        QCOMPARE(shown[0][4].toInt(), 260);
        QCOMPARE(shown[0][5].toInt(), 150);
        QCOMPARE(shown[0][6].toBool(), false);
        // The second request is for the design-7 note.
        QCOMPARE(shown[1][0].toString(), QString("{0A1B2C3D-0000-4000-8000-000000000003}"));

        // Saving always writes the current "[v3.3]" layout, whichever layout was loaded.
        env.notes.Save_Notizen();
        {
            RecordReader r(env.file(), ReaderKind::Detecting);
            QCOMPARE(r.version(), QString("[v3.3]"));
        }
        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        QCOMPARE(again.notes.Load_Notizen(), LoadOutcome::Loaded);
        // Equal exports of the saved copy and the reloaded copy show the file reads back as
        // written.
        QCOMPARE(Notizen::ExportNotizen(again.file()), Notizen::ExportNotizen(env.file()));
        // The expanded state survives the save even for layouts that had no expanded line.
        QCOMPARE(again.notes.tree().topLevel()[1]->expanded, privatExpanded);
        Q_UNUSED(version);
    }

    void exportNamesEveryField() {
        const QJsonObject out = Notizen::ExportNotizen(Fixture("notdata_v2_1.mwk")).toObject();
        QCOMPARE(out["version"].toString(), QString("[v2.1]"));
        const QJsonArray nodes = out["nodes"].toArray();
        // Five nodes in tree order, each parent before its children: Arbeit, Privat, Arzt,
        // Einkauf, Zettel, so Privat is index 1 and Einkauf index 3.
        QCOMPARE(nodes.size(), 5);
        const QJsonObject privat = nodes[1].toObject();
        QCOMPARE(privat["title"].toString(), QString("Privat"));
        // Kind 0 is a category, kind 1 a note.
        QCOMPARE(privat["kind"].toInt(), 0);
        QCOMPARE(privat["level"].toInt(), 0);
        // The default true makes a missing key fail instead of passing as false.
        QCOMPARE(privat["expanded"].toBool(true), false);
        // Categories carry none of the note record fields.
        QVERIFY(!privat.contains("c_ClassID"));
        const QJsonObject einkauf = nodes[3].toObject();
        QCOMPARE(einkauf["title"].toString(), QString("Einkauf"));
        QCOMPARE(einkauf["kind"].toInt(), 1);
        QCOMPARE(einkauf["level"].toInt(), 1);
        // The date is exported as an ISO date-time at midnight.
        QCOMPARE(einkauf["c_Date"].toString(), QString("2026-05-04T00:00:00"));
        QCOMPARE(einkauf["c_Desc"].toArray().size(), 2);
        QVERIFY(einkauf["c_Desktop"].isBool());
        QCOMPARE(einkauf["s_Width"].toInt(), 260);
        QCOMPARE(einkauf["s_Height"].toInt(), 150);
        // The default -1 makes a missing key fail instead of passing as 0.
        QCOMPARE(einkauf["w_Handle"].toInt(-1), 0);
        // A file that ends early makes the export throw rather than return partial data.
        QVERIFY_THROWS_EXCEPTION(LoadError,
                                 Notizen::ExportNotizen(Fixture("notdata_truncated.mwk")));
    }

    // The file layout written by Save_Notizen, line by line.
    void saveLayout() {
        Env env;
        NotesTree& tree = env.notes.tree();
        // The tree is built in memory and saved without a load first.
        NoteNode* cat = tree.addCategory("K");
        cat->expanded = false;
        auto rec = std::make_unique<TNoteDataRec>();
        rec->c_ClassID = "{ID}";
        rec->c_Date = QDate(1900, 1, 1);
        rec->s_Width = 300;
        rec->s_Height = 120;
        rec->w_Handle = 99;
        tree.addNote("N", std::move(rec), cat);
        env.notes.Save_Notizen();

        RecordReader r(env.file(), ReaderKind::Detecting);
        QCOMPARE(r.version(), QString("[v3.3]"));
        // The field after the header is 2 here, matching the tree's two nodes.
        QCOMPARE(r.intField(), 2);
        QStringList lines;
        while (!r.atEnd()) {
            lines.append(r.field());
        }
        // The category is written as text, kind, level and expanded flag; the note adds its
        // identity, the date as a day number (1 January 1900 is 2), the count of description lines
        // with none following, height 120 before width 300, and the handle 99 last, although
        // loading discards it.
        QCOMPARE(lines,
                 QStringList({"K", "0", "0", "0",                       // category, collapsed
                              "N", "1", "1", "0", "{ID}", "2",          // 1 January 1900 = day 2
                              "0",                                      // no description lines
                              "1", "-1", "-1", "0", "0", "120", "300",  // height before width
                              "99"}));
    }

    // A missing file gives three default categories and stays unwritten until the first save.
    void missingFileGivesDefaultCategories() {
        Env env;
        QSignalSpy changed(&env.notes.tree(), &NotesTree::changed);
        QCOMPARE(env.notes.Load_Notizen(), LoadOutcome::Missing);
        QCOMPARE(Texts(env.notes.tree().topLevel()),
                 QStringList({"Geschäftlich", "Privat", "Sonstiges"}));
        QVERIFY(!QFile::exists(env.file()));  // not written until the first save
        // Filling in the defaults emits changed exactly once.
        QCOMPARE(changed.size(), 1);
        // After the load saving is allowed again, so later edits are written.
        QVERIFY(env.notes.May_Save_Notizen);
    }

    void damagedFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("ends early") << "notdata_truncated.mwk";
        QTest::newRow("bad boolean") << "notdata_badflag.mwk";
        // Six damaged date fixtures, one row each, named "date big", "date huge" and so on.
        for (const char* tag : {"big", "huge", "negative", "inf", "nan", "year10000"}) {
            QTest::newRow(qPrintable(QStringLiteral("date %1").arg(QLatin1String(tag))))
                << QStringLiteral("notdata_date_%1.mwk").arg(QLatin1String(tag));
        }
    }

    // Without a backup: the warning names the full path and the tree is empty.
    // With one: the question, and Yes brings the backup's tree.
    void damagedFile() {
        QFETCH(QString, fixture);
        {
            Env env;
            QVERIFY(env.install(fixture));
            QCOMPARE(env.notes.Load_Notizen(), LoadOutcome::Emptied);
            QCOMPARE(env.prompter.shown().size(), 1);
            QCOMPARE(env.prompter.shown()[0].caption, QString("Ladefehler"));
            // The message ends with the file's full path in the platform's separator form.
            QVERIFY(env.prompter.shown()[0].text.endsWith(QDir::toNativeSeparators(env.file())));
            // Unlike a missing file, a damaged one leaves the tree empty, without default
            // categories.
            QVERIFY(env.notes.tree().isEmpty());
        }
        {
            Env env;
            QVERIFY(env.install(fixture));
            // A good v3.3 file is placed as the backup of the damaged one.
            QVERIFY(QFile::copy(Fixture("notdata_v3_3.mwk"), BackupPath(env.file())));
            // The scripted Yes answers the restore question.
            env.prompter.script(Prompter::Yes);
            QSignalSpy closed(&env.notes, &Notizen::closeNotizRequested);
            QCOMPARE(env.notes.Load_Notizen(), LoadOutcome::RestoredBackup);
            QCOMPARE(env.prompter.shown()[0].icon, Prompter::Icon::Question);
            QCOMPARE(Texts(env.notes.tree().topLevel()),
                     QStringList({"Arbeit", "Privat", "Zettel"}));
            // After the restore the damaged file is kept under its error path.
            QVERIFY(QFile::exists(ErrorPath(env.file())));
        }
    }

    void sortIsLocaleAwareAndCaseSensitive() {
        Env env;
        NotesTree& tree = env.notes.tree();
        for (const QString t : {"Zebra", "äpfel", "Apfel", "Birne", "apfel"}) {
            tree.addCategory(t);
        }
        NoteNode* birne = tree.topLevel()[3].get();
        for (const QString t : {"b", "B", "a"}) {
            tree.addNote(t, std::make_unique<TNoteDataRec>(), birne);
        }
        // sortAll sorts the top level and every category's children.
        tree.sortAll();
        // Umlauts sort with their base letter, not after "z"; upper and lower
        // case are told apart (lower first), never treated as equal.
        QCOMPARE(Texts(tree.topLevel()),
                 QStringList({"apfel", "Apfel", "äpfel", "Birne", "Zebra"}));
        QCOMPARE(Texts(tree.topLevel()[3]->children), QStringList({"a", "b", "B"}));
        // Texts differing only in case never compare equal, so their order is always decided.
        QVERIFY(NotesTree::CompareText("a", "A") != 0);
    }

    // Renaming in place writes the new text; Save_Notizen with a node writes S
    // although the node still has its old text.
    void inPlaceRename() {
        Env env;
        // With no file the load gives the default categories.
        env.notes.Load_Notizen();  // the default categories
        NoteNode* privat = env.notes.tree().findCategory("Privat");
        // Saving with a node and a text writes that text for the node while the node keeps its old
        // one.
        env.notes.Save_Notizen(privat, "Familie");
        QCOMPARE(privat->text, QString("Privat"));
        // The export sorts as the loader does: "Familie" comes first.
        QCOMPARE(
            Notizen::ExportNotizen(env.file())["nodes"].toArray()[0].toObject()["title"].toString(),
            QString("Familie"));

        // renameInPlace changes the text, re-sorts the top level and writes the file, as the
        // export of the next lines shows.
        env.notes.renameInPlace(privat, "Aaa");
        QCOMPARE(Texts(env.notes.tree().topLevel()),
                 QStringList({"Aaa", "Geschäftlich", "Sonstiges"}));
        const QJsonArray saved = Notizen::ExportNotizen(env.file())["nodes"].toArray();
        QCOMPARE(saved[0].toObject()["title"].toString(), QString("Aaa"));
        QVERIFY(env.session.history().entries().isEmpty());  // no history entry
    }

    // Deleting a category removes each of its notes with a history entry (last
    // child first), closes their desktop windows and saves.
    void deleteCategoryWithHistory() {
        Env env;
        QVERIFY(env.install("notdata_v3_3.mwk"));
        env.notes.Load_Notizen();
        QSignalSpy closed(&env.notes, &Notizen::closeNotizRequested);
        // The confirmed form deletes without asking.
        env.notes.deleteNodeConfirmed(env.notes.tree().findCategory("Privat"));

        const QList<HistoryEntry>& h = env.session.history().entries();
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0].title, QString("Arzt"));  // removed last, so on top
        QCOMPARE(h[1].title, QString("Einkauf"));
        for (const HistoryEntry& e : h) {
            QCOMPARE(e.type, QString("Notiz"));
            QCOMPARE(e.action, QString("gelöscht"));
            // Every entry's time is the session's fixed clock text.
            QCOMPARE(e.time, env.session.nowText());
        }
        QCOMPARE(closed.size(), 1);  // only "Einkauf" is on the desktop
        QCOMPARE(closed[0][0].toString(), QString("{0A1B2C3D-0000-4000-8000-000000000001}"));
        QCOMPARE(Texts(env.notes.tree().topLevel()), QStringList({"Arbeit", "Zettel"}));
        // The saved file keeps only the two remaining nodes.
        QCOMPARE(Notizen::ExportNotizen(env.file())["nodes"].toArray().size(), 2);
        // The history entries are written to the session's history file.
        QVERIFY(QFile::exists(env.session.dataFile("hisdata.mwk")));
    }

    void deleteNotiz_data() {
        QTest::addColumn<bool>("cAll");
        QTest::addColumn<bool>("cAddVerlauf");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<int>("history");
        // The target "...0003" is the top-level desktop note "Zettel"; deleting all removes every
        // note, so two desktop windows close, deleting one closes one.
        QTest::newRow("all") << true << true << QStringList({"Arbeit", "Privat"}) << 0;
        QTest::newRow("one, logged") << false << true << QStringList({"Arbeit", "Privat"}) << 1;
        QTest::newRow("one, silent") << false << false << QStringList({"Arbeit", "Privat"}) << 0;
    }

    // Delete_Notiz never saves; the delete-all form keeps the categories and logs nothing.
    void deleteNotiz() {
        QFETCH(bool, cAll);
        QFETCH(bool, cAddVerlauf);
        QFETCH(QStringList, top);
        QFETCH(int, history);
        Env env;
        QVERIFY(env.install("notdata_v3_3.mwk"));
        env.notes.Load_Notizen();
        const QByteArray before = test::ReadBytes(env.file());
        QSignalSpy closed(&env.notes, &Notizen::closeNotizRequested);
        env.notes.Delete_Notiz("{0A1B2C3D-0000-4000-8000-000000000003}", cAll, cAddVerlauf);
        QCOMPARE(Texts(env.notes.tree().topLevel()), top);
        QCOMPARE(env.session.history().entries().size(), history);
        // Delete_Notiz leaves the file's bytes unchanged in every row.
        QCOMPARE(test::ReadBytes(env.file()), before);
        QCOMPARE(closed.size(), cAll ? 2 : 1);
        if (cAll) {
            // All notes are gone while the categories remain.
            QVERIFY(env.notes.tree().notesInOrder().isEmpty());
        }
    }

    // "Fertig" for a new note: fresh identity, default place, today's date, the
    // category created when missing, history "erstellt", window requested.
    void editorNewNote() {
        Env env;
        env.notes.Load_Notizen();
        QSignalSpy shown(&env.notes, &Notizen::showNotizRequested);
        // Desktop is left at its default, which the single show request below shows is on.
        NoteEditorValues v;
        v.title = "Idee";
        v.desc = {"eins", "zwei"};
        v.category = "Verein";
        v.design = 5;
        // A new note gets the default size 252 by 146 centred on the given screen: left (1920 -
        // 252) / 2 = 834, top (1080 - 146) / 2 = 467.
        NoteNode* node = env.notes.storeFromEditor(v, QSize(1920, 1080));
        env.notes.Save_Notizen();

        QVERIFY(node->parent);
        QCOMPARE(node->parent->text, QString("Verein"));
        QCOMPARE(Texts(env.notes.tree().topLevel()),
                 QStringList({"Geschäftlich", "Privat", "Sonstiges", "Verein"}));
        const TNoteDataRec& rec = *node->rec;
        // The new identity is an upper-case GUID in braces.
        QVERIFY(QRegularExpression(
                    "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(rec.c_ClassID)
                    .hasMatch());
        QCOMPARE(rec.p_Left, (1920 - 252) / 2);
        QCOMPARE(rec.p_Top, (1080 - 146) / 2);
        QCOMPARE(rec.s_Width, 252);
        QCOMPARE(rec.s_Height, 146);
        // 14 March 2027 is the fixture clock's day.
        QCOMPARE(rec.c_Date, QDate(2027, 3, 14));
        QCOMPARE(rec.c_Design, 5);
        QCOMPARE(env.session.history().entries()[0].action, QString("erstellt"));
        QCOMPARE(env.session.history().entries()[0].title, QString("Idee"));
        QCOMPARE(shown.size(), 1);

        // An empty category text makes a top-level note, stored at level 0.
        v.category.clear();
        v.title = "Oben";
        v.desktop = false;
        env.notes.storeFromEditor(v, QSize(1920, 1080));
        env.notes.Save_Notizen();
        // Still one request, because this note is not on the desktop.
        QCOMPARE(shown.size(), 1);
        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        again.notes.Load_Notizen();
        QCOMPARE(Texts(again.notes.tree().topLevel()),
                 QStringList({"Geschäftlich", "Oben", "Privat", "Sonstiges", "Verein"}));
        // "Oben" is a note among the top-level categories, sorted with them.
        QVERIFY(again.notes.tree().topLevel()[1]->isNote());
    }

    // "Fertig" for a changed note keeps its identity, position and size, takes
    // today's date and moves it to the chosen category; the old window closes.
    void editorChangedNote() {
        Env env;
        QVERIFY(env.install("notdata_v3_3.mwk"));
        env.notes.Load_Notizen();
        const QString id = "{0A1B2C3D-0000-4000-8000-000000000001}";
        // A set Notizen_Change marks the editor as changing that existing note.
        env.notes.Notizen_Change = id;
        QSignalSpy closed(&env.notes, &Notizen::closeNotizRequested);
        NoteEditorValues v;
        v.title = "Einkauf neu";
        v.category = "Arbeit";
        // The screen size does not matter here; the stored position and size are kept.
        NoteNode* node = env.notes.storeFromEditor(v, QSize(800, 600));

        QCOMPARE(node->rec->c_ClassID, id);
        QCOMPARE(node->rec->p_Left, 10);
        QCOMPARE(node->rec->p_Top, 20);
        QCOMPARE(node->rec->s_Width, 260);
        QCOMPARE(node->rec->s_Height, 150);
        QCOMPARE(node->rec->c_Date, QDate(2027, 3, 14));
        QCOMPARE(node->parent->text, QString("Arbeit"));
        // Still three notes: the old node is replaced, not added to.
        QCOMPARE(env.notes.tree().notesInOrder().size(), 3);
        // Notizen_Change is cleared once the note is stored.
        QVERIFY(env.notes.Notizen_Change.isEmpty());
        QCOMPARE(closed.size(), 1);
        const QList<HistoryEntry>& h = env.session.history().entries();
        QCOMPARE(h.size(), 1);  // the removal of the old node is not logged
        QCOMPARE(h[0].action, QString("geändert"));
        QCOMPARE(h[0].title, QString("Einkauf neu"));
    }

    // Expanding and collapsing saves only outside a load.
    void expandSavesOnlyOutsideLoad() {
        Env env;
        env.notes.Load_Notizen();
        NoteNode* privat = env.notes.tree().findCategory("Privat");
        // Saving is blocked the way it is during a load.
        env.notes.May_Save_Notizen = false;
        env.notes.setExpanded(privat, false);
        // The missing-file load wrote nothing, so no file exists yet.
        QVERIFY(!QFile::exists(env.file()));
        env.notes.May_Save_Notizen = true;
        env.notes.setExpanded(privat, false);
        QVERIFY(QFile::exists(env.file()));
        // Index 1 is "Privat" among the three default categories.
        QCOMPARE(
            Notizen::ExportNotizen(env.file())["nodes"].toArray()[1].toObject()["expanded"].toBool(
                true),
            false);
    }

    // Moving or resizing a desktop note writes the values at once.
    void desktopNoteMovedAndResized() {
        Env env;
        QVERIFY(env.install("notdata_v3_3.mwk"));
        env.notes.Load_Notizen();
        const QString id = "{0A1B2C3D-0000-4000-8000-000000000003}";
        // Position and size are written at once; the handle 1234 reads back as 0 because loading
        // discards stored handles.
        env.notes.notePlaced(id, 5, 6);
        env.notes.noteResized(id, 333, 111);
        env.notes.setWindowHandle(id, 1234);
        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        again.notes.Load_Notizen();
        const TNoteDataRec* rec = Rec(again.notes.findNote(id));
        QCOMPARE(rec->p_Left, 5);
        QCOMPARE(rec->p_Top, 6);
        QCOMPARE(rec->s_Width, 333);
        QCOMPARE(rec->s_Height, 111);
        QCOMPARE(rec->w_Handle, 0);
    }

    // The session's load sequence reaches the notes through their registration:
    // Load_Data fills the tree, signing out with clearing empties it and closes
    // the desktop windows; once unplugged the session no longer reaches them.
    void registration() {
        Env env;
        QVERIFY(env.install("notdata_v3_3.mwk"));
        // AppData_Path is pointed at Current_Output before the session loads.
        env.session.AppData_Path = env.session.Current_Output;
        {
            // The registration lasts only for this scope; its end unplugs the notes from the
            // session.
            ModuleRegistration registration(env.session, ModuleSlot::Notizen, env.notes);
            QCOMPARE(env.session.module(ModuleSlot::Notizen), &env.notes);
            env.session.Load_Data();
            // The v3.3 fixture has five nodes.
            QCOMPARE(env.notes.tree().nodeCount(), 5);
            QSignalSpy closed(&env.notes, &Notizen::closeNotizRequested);
            env.session.Exit_User(true);
            QVERIFY(env.notes.tree().isEmpty());
            // Both desktop notes get a close request.
            QCOMPARE(closed.size(), 2);
        }
        QCOMPARE(env.session.module(ModuleSlot::Notizen), nullptr);
        // After unplugging, Load_Data no longer fills this tree.
        env.session.Load_Data();
        QVERIFY(env.notes.tree().isEmpty());
    }
};

QTEST_GUILESS_MAIN(NotesTest)
#include "tst_Notizen.moc"
