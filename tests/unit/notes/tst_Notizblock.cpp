#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "notes/Notizblock.h"
#include "storage/RecordFile.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

QString Fixture(const QString& name) {
    return test::TestDataPath(QStringLiteral("notes"), name);
}

}  // namespace

class NotepadTest : public QObject {
    Q_OBJECT

  private:
    struct Env : test::SessionFixture {
        Notizblock pad{session};
        QString file() const { return pad.filePath(); }
    };

  private slots:
    void storedFiles_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("v2.4") << "clipdata_v2_4.mwk";
        QTest::newRow("v3.3") << "clipdata_v3_3.mwk";
    }

    // A hidden notepad stays hidden, sits exactly where it was stored and its
    // first field has its three lines back.
    void storedFiles() {
        QFETCH(QString, fixture);
        Env env;
        QVERIFY(QFile::copy(Fixture(fixture), env.file()));
        QCOMPARE(env.pad.Load_Clipboard(), LoadOutcome::Loaded);
        QCOMPARE(env.pad.Shown, false);
        QCOMPARE(env.pad.Left, -5);
        QCOMPARE(env.pad.Top, 300);
        QCOMPARE(env.pad.Notiz[0], QString("Zeile eins\nZeile zwei\nZeile drei"));
        QCOMPARE(env.pad.Notiz[1], QString("Telefon: 0815"));
        QCOMPARE(env.pad.Notiz[2], QString());
        QCOMPARE(env.pad.Notiz[3], QString("Größe"));

        const QJsonObject out = Notizblock::ExportClipboard(Fixture(fixture)).toObject();
        QCOMPARE(out["shown"].toBool(true), false);
        QCOMPARE(out["left"].toInt(), -5);
        QCOMPARE(out["top"].toInt(), 300);
        QCOMPARE(out["texts"].toArray().size(), 4);
        QCOMPARE(out["texts"][0].toString(), env.pad.Notiz[0]);
    }

    // A three-line field is one encoded line (CR LF inside) and comes back whole;
    // the hidden state and position survive.
    void threeLineFieldRoundTrip() {
        Env env;
        env.pad.Shown = false;
        env.pad.Left = 1200;
        env.pad.Top = -40;
        env.pad.Notiz = {QString("eins\nzwei\ndrei"), QString(), QString("x"), QString("ß\n")};
        env.pad.Save_Clipboard();

        RecordReader r(env.file(), ReaderKind::Requiring);
        QCOMPARE(r.version(), QString("[v3.3]"));
        QCOMPARE(r.flagField(), false);
        QCOMPARE(r.intField(), 1200);
        QCOMPARE(r.intField(), -40);
        QCOMPARE(r.field(), QString("eins\r\nzwei\r\ndrei"));
        r.field();
        r.field();
        r.field();
        QVERIFY(r.atEnd());  // eight lines in all

        Env again;
        QVERIFY(QFile::copy(env.file(), again.file()));
        again.pad.Notiz[2] = "vorher";
        QCOMPARE(again.pad.Load_Clipboard(), LoadOutcome::Loaded);
        QCOMPARE(again.pad.Shown, false);
        QCOMPARE(again.pad.Left, 1200);
        QCOMPARE(again.pad.Top, -40);
        QCOMPARE(again.pad.Notiz, env.pad.Notiz);
    }

    // Without a file the notepad is shown, with empty fields, and nothing is written.
    void missingFile() {
        Env env;
        env.pad.Shown = false;
        env.pad.Notiz[0] = "alt";
        QCOMPARE(env.pad.Load_Clipboard(), LoadOutcome::Missing);
        QCOMPARE(env.pad.Shown, true);
        QCOMPARE(env.pad.Notiz[0], QString());
        QVERIFY(!QFile::exists(env.file()));
    }

    // A damaged file without a backup: the warning, then empty fields.
    void damagedFile() {
        Env env;
        const QByteArray stored = test::ReadBytes(Fixture("clipdata_v3_3.mwk"));
        QVERIFY(!stored.isEmpty());
        const QList<QByteArray> lines = stored.split('\n');
        QByteArray damaged;
        for (int i = 0; i < 5; ++i) {  // the last three texts are missing
            damaged += lines[i] + '\n';
        }
        QVERIFY(test::WriteBytes(env.file(), damaged));
        QCOMPARE(env.pad.Load_Clipboard(), LoadOutcome::Emptied);
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown()[0].caption, QString("Ladefehler"));
        for (const QString& text : env.pad.Notiz) {
            QVERIFY(text.isEmpty());
        }
        QVERIFY_THROWS_EXCEPTION(LoadError, Notizblock::ExportClipboard(env.file()));
    }
};

QTEST_GUILESS_MAIN(NotepadTest)
#include "tst_Notizblock.moc"
