// The history page: columns, newest first, row colours by type, the bold type
// column and "Verlauf leeren".
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "core/Session.h"
#include "core/ui/HistoryModel.h"
#include "core/ui/HistoryPage.h"
#include "storage/Clock.h"
#include "storage/RecordFile.h"
#include "support/ScriptedPrompter.h"

using namespace mw;

// Each test function gets a new session and history page from init(), while the temporary folder,
// clock and prompter live as long as the test object.
class TestHistoryPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A fixed clock keeps nowText() the same on every run.
    FixedClock m_clock{QDateTime(QDate(2027, 1, 5), QTime(8, 0))};
    ScriptedPrompter m_prompter;
    // Held by unique_ptr so init() can rebuild the session and page before each test function.
    std::unique_ptr<Session> m_session;
    std::unique_ptr<HistoryPage> m_page;

    // The history file the session writes into the output folder set in init(). The clearing test
    // reads it back directly.
    QString file() const { return m_dir.filePath(QStringLiteral("hisdata.mwk")); }

  private slots:
    void init() {
        // The file is removed first so every test starts with an empty history and not with the
        // rows of the previous one.
        QFile::remove(file());
        m_prompter.clear();
        m_session = std::make_unique<Session>(m_clock, m_prompter);
        m_session->Current_User = QStringLiteral("Default");
        m_session->Current_Output = m_dir.path() + QLatin1Char('/');
        m_page = std::make_unique<HistoryPage>(*m_session);
    }
    void cleanup() {
        // The page is built on a reference to the session, so it must go before the session does.
        m_page.reset();
        m_session.reset();
    }

    void columns() {
        const QAbstractItemModel* model = m_page->list()->model();
        QCOMPARE(model->columnCount(), 4);
        QStringList headers;
        for (int c = 0; c < 4; ++c) {
            headers << model->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(headers, QStringList({"Zeitpunkt", "Typ", "Titel", "Aktion"}));
        QCOMPARE(m_page->clearButton()->text(), QStringLiteral("Verlauf leeren"));
        // With no edit triggers, the list is read-only.
        QVERIFY(m_page->list()->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    // One row per known type with its background colour. The last two rows expect an invalid
    // QColor, meaning no background at all: an unknown type gets none, and so does "notiz" in
    // lower case, so the match is case-sensitive.
    void rowColours_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Erinnerung") << "Erinnerung" << QColor(245, 250, 254);
        QTest::newRow("Notiz") << "Notiz" << QColor(255, 255, 242);
        QTest::newRow("Idee") << "Idee" << QColor(245, 255, 236);
        QTest::newRow("Termin") << "Termin" << QColor(255, 245, 242);
        QTest::newRow("Planung") << "Planung" << QColor(242, 255, 248);
        QTest::newRow("Jahrestag") << "Jahrestag" << QColor(255, 248, 240);
        QTest::newRow("Adresse") << "Adresse" << QColor(255, 248, 236);
        QTest::newRow("Passwort") << "Passwort" << QColor(255, 255, 221);
        QTest::newRow("Aufgabe") << "Aufgabe" << QColor(244, 248, 251);
        QTest::newRow("unknown type") << "Sonstiges" << QColor();
        QTest::newRow("case differs") << "notiz" << QColor();
    }
    void rowColours() {
        QFETCH(QString, type);
        QFETCH(QColor, colour);
        m_session->Add_Verlauf(m_session->nowText(), type, QStringLiteral("Titel"),
                               QStringLiteral("erstellt"));
        const QAbstractItemModel* model = m_page->list()->model();
        QCOMPARE(model->rowCount(), 1);
        for (int c = 0; c < 4; ++c) {
            const QVariant bg = model->data(model->index(0, c), Qt::BackgroundRole);
            // An invalid colour in the table means the model must return no BackgroundRole value,
            // not merely some default colour.
            if (colour.isValid()) {
                QCOMPARE(bg.value<QColor>(), colour);
            } else {
                QVERIFY(!bg.isValid());
            }
            const QFont font = model->data(model->index(0, c), Qt::FontRole).value<QFont>();
            // Only column 1, the type, is bold. Every other column must not be.
            QCOMPARE(font.bold(), c == 1);
        }
    }

    // Both entries share one timestamp. The second one added must still come first, so
    // newest-first follows the order of adding, not a sort by time.
    void newestFirstAndFirstLineOnly() {
        m_session->Add_Verlauf(QStringLiteral("05.01.2027 08:00:00"), QStringLiteral("Notiz"),
                               QStringLiteral("Einkauf\r\nMilch\r\nBrot"),
                               QStringLiteral("gelöscht"));
        m_session->Add_Verlauf(QStringLiteral("05.01.2027 08:00:00"), QStringLiteral("Idee"),
                               QStringLiteral("Später"), QStringLiteral("erstellt"));
        const QAbstractItemModel* model = m_page->list()->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Idee"));
        QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("05.01.2027 08:00:00"));
        // The title "Einkauf\r\nMilch\r\nBrot" shows only up to its first line break.
        QCOMPARE(model->data(model->index(1, 2)).toString(), QStringLiteral("Einkauf"));
        QCOMPARE(model->data(model->index(1, 3)).toString(), QStringLiteral("gelöscht"));
    }

    void clearing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("No keeps the history") << int(Prompter::No) << 2;
        QTest::newRow("Yes empties it") << int(Prompter::Yes) << 0;
    }
    void clearing() {
        QFETCH(int, answer);
        QFETCH(int, rowsAfter);
        for (const char* type : {"Notiz", "Aufgabe"}) {
            m_session->Add_Verlauf(m_session->nowText(), QString::fromLatin1(type),
                                   QStringLiteral("T"), QStringLiteral("erstellt"));
        }
        // Queues the answer for the next prompt. The table casts it to int because the data column
        // holds an int.
        m_prompter.script(Prompter::Button(answer));
        QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.shown().size(), 1);
        QCOMPARE(m_prompter.shown().at(0).text,
                 QStringLiteral("Sind Sie sicher, dass der Verlauf gelöscht werden soll?"));
        QCOMPARE(m_prompter.shown().at(0).buttons, int(Prompter::Yes | Prompter::No));
        QCOMPARE(m_page->list()->model()->rowCount(), rowsAfter);

        // What the file holds agrees with the page.
        RecordReader r(file(), ReaderKind::Detecting);
        QCOMPARE(r.intField(false), qint64(rowsAfter));
    }

    // The history read in the background after the first window: the page
    // never shows it half loaded, whether it is opened while the load is
    // pending or already on screen when the load begins.
    void openedWhileLoading_data() {
        QTest::addColumn<bool>("onScreenBefore");
        QTest::newRow("opened while loading") << false;
        QTest::newRow("on screen when the load begins") << true;
    }
    void openedWhileLoading() {
        QFETCH(bool, onScreenBefore);
        // 500 entries are written straight to the file, bypassing the session, so only the
        // deferred load can bring them onto the page.
        History written;
        for (int i = 0; i < 500; ++i) {
            written.add(QStringLiteral("05.01.2027 08:00:00"), QStringLiteral("Notiz"),
                        QStringLiteral("Eintrag %1").arg(i), QStringLiteral("erstellt"));
        }
        written.Save_Verlauf(file(), false);
        // With background loading on and the session waiting for the first window, Load_Data
        // leaves the history to be read later.
        m_session->setHistoryInBackground(true);
        m_session->waitForFirstWindow();
        if (onScreenBefore) {
            m_page->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        }
        // In the "opened while loading" row, the load is still pending here, and showing the page
        // must finish it before the page shows anything.
        m_session->Load_Data();
        if (!onScreenBefore) {
            QVERIFY(m_session->historyLoadPending());
            m_page->show();
        }
        QVERIFY(!m_session->historyLoadPending());
        const QAbstractItemModel* model = m_page->list()->model();
        QCOMPARE(model->rowCount(), 500);
        // The last entry written, "Eintrag 499", sits at row 0 and the first at row 499, so the
        // list is complete and newest first.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Eintrag 499"));
        QCOMPARE(model->index(499, 2).data().toString(), QStringLiteral("Eintrag 0"));
        // Signalling the first window would start the deferred load. The short wait lets any such
        // work run, and the unchanged count of 500 shows the history is not loaded a second time.
        m_session->firstWindowShown();
        QTest::qWait(20);
        QCOMPARE(model->rowCount(), 500);
    }
};

QTEST_MAIN(TestHistoryPage)
#include "tst_HistoryPage.moc"
