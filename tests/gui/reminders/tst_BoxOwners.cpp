// Message boxes belong to the window the user works in: an error of the
// always-on-top notification window or of the reminder wizard opens above
// that window, not behind it or above the main window.
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/Session.h"
#include "core/ui/MessageBoxPrompter.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/TFormNotification.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/Clock.h"
#include "support/SoundPlayerStub.h"

using namespace mw;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 15, 30));

// What the box showed itself with, once it is open; the box is then closed.
struct OpenedBox {
    QWidget* parent = nullptr;
    bool onTop = false;
    QString text;
    bool seen = false;
};

// Runs `command`, which is to open one modal box, and records that box.
OpenedBox Record(const std::function<void()>& command) {
    OpenedBox opened;
    QTimer::singleShot(0, [&opened] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        opened.seen = true;
        opened.parent = box->parentWidget();
        opened.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        opened.text = box->text();
        box->done(QMessageBox::Ok);
    });
    command();
    return opened;
}

// Makes `window` the active window, as a click into it does.
bool Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace

class TestBoxOwners : public QObject {
    Q_OBJECT

    FixedClock m_clock{kNow};
    QMainWindow m_main;  // where boxes go when no other window is active
    MessageBoxPrompter m_prompter{&m_main};

  private slots:
    void notificationWindowOwnsItsError() {
        Session session(m_clock, m_prompter);
        TFormNotification window(session);
        window.fillSlot(0, QStringLiteral("Tee"), QStringLiteral("jetzt"), QStringLiteral("{1}"),
                        QStringList());
        QVERIFY(Activate(window));
        window.procedureBox(0)->setCurrentIndex(2);  // "Nochmals erinnern in"
        window.amountEdit(0)->clear();

        const OpenedBox box = Record([&] { window.Button_OKClick(); });
        QVERIFY(box.seen);
        QCOMPARE(box.parent, &window);
        QVERIFY(box.onTop);
        QVERIFY(window.isVisible());
        window.hide();
    }

    void wizardOwnsItsError() {
        QTemporaryDir dir;
        Session session(m_clock, m_prompter);
        session.Current_Output = dir.path() + QLatin1Char('/');
        ReminderList list(&session);
        SoundPlayerStub sound;
        TFormRemind wizard(session, list, sound, QStringLiteral("/nowhere/"), {});
        wizard.setCenterWidget(&m_main);
        m_main.show();
        wizard.showNew();
        QVERIFY(Activate(wizard));
        wizard.controls().Edit_Zeit->setText(QStringLiteral("25:99"));
        while (wizard.c_Seite() < 3) {
            wizard.Button_WeiterClick();
        }

        const OpenedBox box = Record([&] { wizard.Button_WeiterClick(); });
        QVERIFY(box.seen);
        QVERIFY(box.text.startsWith(QStringLiteral("Die Uhrzeit des festen Zeitpunkts")));
        QCOMPARE(box.parent, &wizard);
        // The wizard stays open and in front, with the user's input.
        QVERIFY(wizard.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QCOMPARE(list.count(), 0);
        wizard.hide();
        m_main.hide();
    }

    void mainWindowOwnsBoxesWhenNothingIsActive() {
        QApplication::setActiveWindow(nullptr);
        const OpenedBox box =
            Record([&] { m_prompter.warning(QStringLiteral("Merkwerk"), QStringLiteral("x")); });
        QVERIFY(box.seen);
        QCOMPARE(box.parent, &m_main);
        QVERIFY(!box.onTop);
    }
};

QTEST_MAIN(TestBoxOwners)
#include "tst_BoxOwners.moc"
