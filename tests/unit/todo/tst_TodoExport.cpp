// "mwk export tododata.mwk", run as a user runs it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "support/TestFiles.h"

// Starts the built tool at MWK_PATH as a separate process and reads its JSON from standard output.
class TestTodoExport : public QObject {
    Q_OBJECT

  private slots:
    void currentLayout() {
        // The tool picks the reader by the file's name, so the fixture is
        // copied under the name the program uses.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tododata.mwk"));
        QVERIFY(QFile::copy(
            mw::test::TestDataPath(QStringLiteral("todo"), QStringLiteral("tododata_v3_3.mwk")),
            file));
        QProcess mwk;
        mwk.start(QStringLiteral(MWK_PATH), {QStringLiteral("export"), file});
        // The process gets 60 seconds. On a timeout waitForFinished returns false and the test
        // stops here.
        QVERIFY(mwk.waitForFinished(60000));
        QCOMPARE(mwk.exitCode(), 0);
        // Output that is not JSON yields an empty object, so the comparisons below fail instead of
        // crashing.
        const QJsonObject o = QJsonDocument::fromJson(mwk.readAllStandardOutput()).object();
        QCOMPARE(o.value("version").toString(), QStringLiteral("[v3.3]"));
        QCOMPARE(o.value("ColumnToSort_ToDo").toInt(), 5);
        // The fixture's direction is "DESC", which differs in case from "desc" and is still
        // exported as descending. The default true makes a missing key fail the check.
        QCOMPARE(o.value("ascending").toBool(true), false);
        QCOMPARE(o.value("widths").toArray(), QJsonArray({60, 150, 100, 80, 100, 100}));
        // The fixture writes "-1" for both options, and both export as true.
        QCOMPARE(o.value("notify_due").toBool(), true);
        QCOMPARE(o.value("show_details").toBool(), true);
        const QJsonArray tasks = o.value("tasks").toArray();
        QCOMPARE(tasks.size(), 3);
        const QJsonObject first = tasks.at(0).toObject();
        // The title is the first line of the task text. Characters outside Windows-1252 survive
        // the round trip.
        QCOMPARE(first.value("title").toString(), QString::fromUtf8("Grüße → Tokyo 東京"));
        // The description is everything after the first "\r\n", with its inner line break and tab
        // kept.
        QCOMPARE(first.value("description").toString(), QStringLiteral("Zeile 1\r\nZeile\t2"));
        QCOMPARE(first.value("category").toString(), QString::fromUtf8("Reise ✈"));
        QCOMPARE(first.value("priority").toString(), QStringLiteral("Sehr hoch"));
        // The date-shaped deadline "14.03.2027" is exported in ISO form, while non-date text such
        // as "irgendwann" and "n/a" passes through verbatim.
        QCOMPARE(first.value("deadline").toString(), QStringLiteral("2027-03-14"));
        QCOMPARE(first.value("progress").toInt(), 40);
        QCOMPARE(first.value("done").toBool(true), false);
        const QJsonObject second = tasks.at(1).toObject();
        QCOMPARE(second.value("deadline").toString(), QStringLiteral("irgendwann"));
        QCOMPARE(second.value("done").toBool(), true);
        QCOMPARE(tasks.at(2).toObject().value("deadline").toString(), QStringLiteral("n/a"));
    }

    void olderLayoutAndDamage() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tododata.mwk"));
        QVERIFY(QFile::copy(
            mw::test::TestDataPath(QStringLiteral("todo"), QStringLiteral("tododata_v2_2.mwk")),
            file));
        QProcess mwk;
        mwk.start(QStringLiteral(MWK_PATH), {QStringLiteral("export"), file});
        QVERIFY(mwk.waitForFinished(60000));
        QCOMPARE(mwk.exitCode(), 0);
        const QJsonObject o = QJsonDocument::fromJson(mwk.readAllStandardOutput()).object();
        // No details line in "[v2.2]": the option is not in the file.
        QVERIFY(o.value("show_details").isNull());
        const QJsonArray tasks = o.value("tasks").toArray();
        // The two-digit year in "05.02.08" is read as 2008.
        QCOMPARE(tasks.at(1).toObject().value("deadline").toString(), QStringLiteral("2008-02-05"));

        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(file);
        QVERIFY(QFile::copy(mw::test::TestDataPath(QStringLiteral("todo"),
                                                   QStringLiteral("tododata_truncated.mwk")),
                            file));
        // The same QProcess is started again now that the first run has finished.
        mwk.start(QStringLiteral(MWK_PATH), {QStringLiteral("export"), file});
        QVERIFY(mwk.waitForFinished(60000));
        // The truncated file ends two lines early, in its last task. The export fails with exit
        // code 1 and writes a message to standard error.
        QCOMPARE(mwk.exitCode(), 1);
        QVERIFY(!mwk.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTodoExport)
#include "tst_TodoExport.moc"
