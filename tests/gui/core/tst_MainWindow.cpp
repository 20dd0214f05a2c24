// The main window: page switching with the navigation colours, hovering, the
// tray menu and its actions, the tray click, closing, help and the settings.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Session.h"
#include "core/ui/MenuLabel.h"
#include "core/ui/TFormMain.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"

using namespace mw;

// Registers the enums with the meta-type system so they can serve as QTest data columns and be
// read back from QSignalSpy arguments with value<T>().
Q_DECLARE_METATYPE(mw::MainPage)
Q_DECLARE_METATYPE(mw::Wizard)

namespace {

// The label colour of the shown page, which Menu_Color_Font also holds at start.
const QColor kCurrent(254, 234, 120);
// The colour a label takes while the pointer is over it.
const QColor kHover(254, 244, 192);
// The colour of every label that is neither current nor hovered.
const QColor kWhite(255, 255, 255);

// The pages that have a navigation label, in order. Update has none, so checkLabels never looks it
// up.
const QList<MainPage> kNavPages{MainPage::Erinnerungen, MainPage::Notizen, MainPage::Ideen,
                                MainPage::Kalender,     MainPage::ToDo,    MainPage::Adressbuch,
                                MainPage::Passwoerter,  MainPage::Verlauf, MainPage::Verwaltung};

// The texts of a menu, separators as "-".
QStringList texts(const QMenu* menu) {
    // Separators become "-", so a comparison also checks where they sit.
    QStringList out;
    for (const QAction* a : menu->actions()) {
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

// Returns the first action whose text matches exactly, or nullptr if none does.
QAction* find(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

void enter(QWidget* w) {
    // Sends an enter event at local point (2, 2) straight to the widget. The hover handling runs
    // at once, without moving the real pointer or showing the window.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    // The counterpart of enter(): a plain Leave event, delivered at once.
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// Each test gets a new session and main window from init(). Exe_Path and Current_Output both point
// at the one temporary folder, which lasts for the whole test object.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FixedClock m_clock{QDateTime(QDate(2027, 1, 5), QTime(8, 0))};
    ScriptedPrompter m_prompter;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TFormMain> m_form;

    // True when the label of `current` has the current colour and every other
    // one is white.
    bool checkLabels(MainPage current) const {
        for (MainPage p : kNavPages) {
            const QColor want = p == current ? kCurrent : kWhite;
            // On a mismatch it logs the page number and the colour actually found, so a failing
            // run shows which label was wrong.
            if (m_form->menuLabel(p)->color() != want) {
                qWarning("label of page %d: %s", int(p),
                         qPrintable(m_form->menuLabel(p)->color().name()));
                return false;
            }
        }
        return true;
    }

  private slots:
    void init() {
        m_prompter.clear();
        m_session = std::make_unique<Session>(m_clock, m_prompter);
        // The help test puts merkwerk.pdf in this folder and expects exactly that path to be
        // opened.
        m_session->Exe_Path = m_dir.path() + QLatin1Char('/');
        m_session->Current_Output = m_dir.path() + QLatin1Char('/');
        m_form = std::make_unique<TFormMain>(*m_session);
    }
    void cleanup() {
        // The window holds a reference to the session, so it is destroyed first.
        m_form.reset();
        m_session.reset();
    }

    void startsOnTheRemindersPage() {
        QCOMPARE(m_form->currentPage(), MainPage::Erinnerungen);
        QCOMPARE(m_form->sideTitle(), QStringLiteral("Erinnerungen"));
        QVERIFY(checkLabels(MainPage::Erinnerungen));
        // Menu_Color_Font holds the colour a label goes back to when the pointer leaves. For the
        // current page's label that is kCurrent.
        QCOMPARE(m_form->Menu_Color_Font(), kCurrent);
        // client area 734 x 512 at first; never below 750 x 550 with the
        // frame (here the frame the sizes were designed with, as no window
        // manager frames it)
        QCOMPARE(m_form->size(), QSize(734, 512));
        // The minimum equals the initial client size, 734 x 512, which is 750 x 550 less a frame
        // of 16 x 38.
        QCOMPARE(m_form->minimumSize(), QSize(734, 512));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Merkwerk"));
        QVERIFY(m_form->menuLabel(MainPage::Update) == nullptr);
        QVERIFY(m_form->pageContent(MainPage::Verlauf) != nullptr);
    }

    // Each row gives a page, its side title, the start of its description and its settings code.
    // The codes do not follow the navigation order: Notizen is 2, Verwaltung 8 and Update 11.
    void switchPage_data() {
        QTest::addColumn<MainPage>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("descriptionStart");
        QTest::addColumn<int>("code");
        QTest::newRow("Notizen") << MainPage::Notizen << "Notizen"
                                 << "Diese Seite enthält einen Überblick über die von Ihnen "
                                    "gespeicherten Notizen."
                                 << 2;
        QTest::newRow("Kalender") << MainPage::Kalender << "Kalender"
                                  << "Diese Seite zeigt den internen Kalender" << 4;
        QTest::newRow("Verlauf") << MainPage::Verlauf << "Verlauf"
                                 << "Diese Seite enthält einen Überblick über die Historie" << 5;
        QTest::newRow("Passwörter")
            << MainPage::Passwoerter << QStringLiteral("Passwörter")
            << "Diese Seite ermöglicht die Verwaltung von Zugangsdaten" << 6;
        QTest::newRow("Verwaltung") << MainPage::Verwaltung << "Verwaltung"
                                    << "Diese Seite zeigt die Programmverwaltung" << 8;
        QTest::newRow("Adressbuch") << MainPage::Adressbuch << "Adressbuch"
                                    << "Diese Seite enthält einen Überblick über Ihre" << 9;
        QTest::newRow("ToDo") << MainPage::ToDo << "ToDo"
                              << "Diese Seite zeigt Ihre ToDo-Liste" << 10;
        QTest::newRow("Update") << MainPage::Update << "Update"
                                << "Diese Seite ermöglicht die Aktualisierung" << 11;
    }
    void switchPage() {
        QFETCH(MainPage, page);
        QFETCH(QString, title);
        QFETCH(QString, descriptionStart);
        QFETCH(int, code);
        // The spy is attached before the switch, so it counts exactly the one emission the switch
        // causes.
        QSignalSpy shown(m_form.get(), &TFormMain::pageShown);
        m_form->switchPage(page);
        QCOMPARE(m_form->currentPage(), page);
        QCOMPARE(m_form->sideTitle(), title);
        QVERIFY2(m_form->sideDescription().startsWith(descriptionStart),
                 qPrintable(m_form->sideDescription()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).value<MainPage>(), page);
        // The update page has no label: every label turns white.
        QVERIFY(checkLabels(page));
        // The code must also lead back to the same page, which makes the settings round trip exact
        // for these codes.
        QCOMPARE(TFormMain::pageCode(page), code);
        MainPage back = MainPage::Erinnerungen;
        QVERIFY(TFormMain::pageFromCode(code, back));
        QCOMPARE(back, page);
    }

    // Code 7 is also accepted and yields Kalender, even though pageCode(Kalender) is 4, so reading
    // codes is not the exact inverse of writing them.
    void pageCodesOutsideTheTable() {
        MainPage p = MainPage::Notizen;
        QVERIFY(TFormMain::pageFromCode(7, p));
        QCOMPARE(p, MainPage::Kalender);
        // Codes 0, 12, -1 and 99 are rejected, and the output page must keep the value it had
        // before the call.
        for (int code : {0, 12, -1, 99}) {
            p = MainPage::Notizen;
            QVERIFY(!TFormMain::pageFromCode(code, p));
            QCOMPARE(p, MainPage::Notizen);
        }
    }

    void clickingALabelSwitches() {
        // The window is shown first so that the mouse click reaches a visible label.
        m_form->show();
        QTest::mouseClick(m_form->menuLabel(MainPage::Ideen), Qt::LeftButton);
        QCOMPARE(m_form->currentPage(), MainPage::Ideen);
        QVERIFY(checkLabels(MainPage::Ideen));
    }

    // Each row names the hovered label and the colour it must return to after leaving: kCurrent
    // for the current page's label, white for the others, the right-aligned Verwaltung label
    // included.
    void hover_data() {
        QTest::addColumn<MainPage>("hovered");
        QTest::addColumn<QColor>("after");
        QTest::newRow("highlighted label") << MainPage::Erinnerungen << kCurrent;
        QTest::newRow("white label") << MainPage::Notizen << kWhite;
        QTest::newRow("right-aligned label") << MainPage::Verwaltung << kWhite;
    }
    void hover() {
        QFETCH(MainPage, hovered);
        QFETCH(QColor, after);
        MenuLabel* label = m_form->menuLabel(hovered);
        enter(label);
        QCOMPARE(label->color(), kHover);
        // During the hover, Menu_Color_Font holds the colour the label had before, which is what
        // leave() brings back.
        QCOMPARE(m_form->Menu_Color_Font(), after);
        leave(label);
        QCOMPARE(label->color(), after);
        // The hover must leave the highlight on Erinnerungen and every other label white.
        QVERIFY(checkLabels(MainPage::Erinnerungen));
    }

    void trayMenuStructure() {
        QMenu* menu = m_form->trayMenu();
        QVERIFY(menu);
        QCOMPARE(m_form->trayIcon()->contextMenu(), menu);
        const QStringList want{"Hauptfenster anzeigen",
                               QStringLiteral("Menü anzeigen"),
                               "Assistent anzeigen",
                               "-",
                               "Erinnerung erstellen",
                               "-",
                               "Notizblock",
                               "Notizen ausblenden",
                               "-",
                               "Programm beenden"};
        // The whole top level is compared, separators included, so any reordered or extra entry
        // fails.
        QCOMPARE(texts(menu), want);
        QMenu* pages = find(menu, QStringLiteral("Menü anzeigen"))->menu();
        QVERIFY(pages);
        const QStringList wantPages{"Erinnerungen",
                                    "Notizen",
                                    "Ideen",
                                    "Kalender",
                                    "ToDo",
                                    "Adressbuch",
                                    QStringLiteral("Passwörter"),
                                    "Verlauf",
                                    "-",
                                    "Verwaltung"};
        QCOMPARE(texts(pages), wantPages);
        QMenu* wizards = find(menu, QStringLiteral("Assistent anzeigen"))->menu();
        QVERIFY(wizards);
        QCOMPARE(texts(wizards), QStringList({"Erinnerungen", "Notizen", "ToDo", "Adressbuch"}));

        // The notepad entry starts checked and "Notizen ausblenden" starts unchecked. These
        // starting states fix the toggle values expected in trayMenuCheckItemsAndQuickReminder.
        QCOMPARE(m_form->notepadAction(), find(menu, QStringLiteral("Notizblock")));
        QVERIFY(m_form->notepadAction()->isCheckable());
        QVERIFY(m_form->notepadAction()->isChecked());
        QCOMPARE(m_form->hideNotesAction(), find(menu, QStringLiteral("Notizen ausblenden")));
        QVERIFY(m_form->hideNotesAction()->isCheckable());
        QVERIFY(!m_form->hideNotesAction()->isChecked());
        // Without a notification, the hint and the icon tooltip both show the plain program title.
        QCOMPARE(m_form->trayHint(), QStringLiteral("Merkwerk v3.3"));
        QCOMPARE(m_form->trayIcon()->toolTip(), QStringLiteral("Merkwerk v3.3"));
    }

    void headerBandOffersTheTrayMenu() {
        m_form->show();
        QWidget* header = m_form->headerBand();
        QCOMPARE(header->height(), 60);
        QCOMPARE(header->contextMenuPolicy(), Qt::CustomContextMenu);
        // Emitting the signal directly stands in for a right click on the band. The menu is hidden
        // again afterwards so it does not stay open.
        emit header->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(m_form->trayMenu()->isVisible());
        m_form->trayMenu()->hide();
    }

    void trayMenuPagesShowTheWindow_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<MainPage>("page");
        QTest::newRow("Kalender") << "Kalender" << MainPage::Kalender;
        QTest::newRow("Verwaltung") << "Verwaltung" << MainPage::Verwaltung;
        QTest::newRow("Passwörter") << QStringLiteral("Passwörter") << MainPage::Passwoerter;
    }
    // A page entry must both show the hidden window and switch to that page with matching label
    // colours.
    void trayMenuPagesShowTheWindow() {
        QFETCH(QString, entry);
        QFETCH(MainPage, page);
        QVERIFY(!m_form->isVisible());
        QMenu* pages = find(m_form->trayMenu(), QStringLiteral("Menü anzeigen"))->menu();
        find(pages, entry)->trigger();
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->currentPage(), page);
        QVERIFY(checkLabels(page));
    }

    void trayMenuWizardsLeaveTheWindowHidden_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Wizard>("wizard");
        QTest::newRow("Erinnerungen") << "Erinnerungen" << Wizard::Erinnerungen;
        QTest::newRow("Notizen") << "Notizen" << Wizard::Notizen;
        QTest::newRow("ToDo") << "ToDo" << Wizard::ToDo;
        QTest::newRow("Adressbuch") << "Adressbuch" << Wizard::Adressbuch;
    }
    // A wizard entry only emits wizardRequested with its wizard; the window stays hidden.
    void trayMenuWizardsLeaveTheWindowHidden() {
        QFETCH(QString, entry);
        QFETCH(Wizard, wizard);
        QSignalSpy asked(m_form.get(), &TFormMain::wizardRequested);
        QMenu* wizards = find(m_form->trayMenu(), QStringLiteral("Assistent anzeigen"))->menu();
        find(wizards, entry)->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).value<Wizard>(), wizard);
        QVERIFY(!m_form->isVisible());
    }

    void trayMenuCheckItemsAndQuickReminder() {
        QSignalSpy notepad(m_form.get(), &TFormMain::notepadToggled);
        QSignalSpy hideNotes(m_form.get(), &TFormMain::hideNotesToggled);
        QSignalSpy fast(m_form.get(), &TFormMain::fastRemindRequested);
        // One trigger turns the checked notepad entry off, sending false. Two triggers turn
        // "Notizen ausblenden" on and off again, sending true and then false.
        m_form->notepadAction()->trigger();
        m_form->hideNotesAction()->trigger();
        m_form->hideNotesAction()->trigger();
        // The quick reminder entry only emits fastRemindRequested and does not show the window.
        find(m_form->trayMenu(), QStringLiteral("Erinnerung erstellen"))->trigger();
        QCOMPARE(notepad.size(), 1);
        QCOMPARE(notepad.at(0).at(0).toBool(), false);
        QCOMPARE(hideNotes.size(), 2);
        QCOMPARE(hideNotes.at(0).at(0).toBool(), true);
        QCOMPARE(hideNotes.at(1).at(0).toBool(), false);
        QCOMPARE(fast.size(), 1);
        QVERIFY(!m_form->isVisible());
    }

    // Closing by the title bar only hides the window: May_Close stays false and no quit is
    // requested. Only "Programm beenden" sets May_Close and emits quitRequested.
    void quitEndsOnlyThroughTheMenu() {
        QSignalSpy quit(m_form.get(), &TFormMain::quitRequested);
        m_form->show();
        m_form->close();  // the title-bar button only hides
        QVERIFY(!m_form->isVisible());
        QCOMPARE(quit.size(), 0);
        QVERIFY(!m_session->May_Close);
        m_form->show();
        find(m_form->trayMenu(), QStringLiteral("Programm beenden"))->trigger();
        QVERIFY(m_session->May_Close);
        QCOMPARE(quit.size(), 1);
    }

    // After a notification, any of the three ways opens the Verlauf page. Without one, the window
    // opens on the page it already had.
    void trayClick_data() {
        QTest::addColumn<bool>("notification");
        QTest::addColumn<int>("via");  // 0 the handler, 1 a click on the icon, 2 a show request
        QTest::addColumn<MainPage>("after");
        QTest::newRow("after a notification") << true << 0 << MainPage::Verlauf;
        QTest::newRow("without notification") << false << 0 << MainPage::ToDo;
        QTest::newRow("icon clicked after a notification") << true << 1 << MainPage::Verlauf;
        QTest::newRow("icon clicked") << false << 1 << MainPage::ToDo;
        QTest::newRow("show request after a notification") << true << 2 << MainPage::Verlauf;
    }
    void trayClick() {
        QFETCH(bool, notification);
        QFETCH(int, via);
        QFETCH(MainPage, after);
        m_form->switchPage(MainPage::ToDo);
        if (notification) {
            m_form->startTrayAnimation(
                QStringLiteral("Erinnerung von 05.01.2027 08:00:00: \"Zahnarzt\""));
            QVERIFY(m_form->trayAnimating());
            // Two timer ticks move the picture index from 0 to 1 and then to 2, and the hint now
            // shows the notification text.
            m_form->Timer_TrayTimer();
            m_form->Timer_TrayTimer();
            QCOMPARE(m_form->trayPictureIndex(), 2);
            QVERIFY(m_form->trayHint().startsWith(QStringLiteral("Erinnerung von")));
        }
        QVERIFY(!m_form->isVisible());
        if (via == 0) {
            m_form->CoolTrayIcon_MainClick();
        } else if (via == 1) {
            emit m_form->trayIcon()->activated(QSystemTrayIcon::Trigger);
        } else {
            // The show-request path is MessageReceiver, which must return 1.
            QCOMPARE(m_form->MessageReceiver(), 1);
        }
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->currentPage(), after);
        QVERIFY(checkLabels(after));
        // Whichever way the window is opened, the animation stops and the picture and hint go back
        // to their idle state.
        QVERIFY(!m_form->trayAnimating());
        QCOMPARE(m_form->trayPictureIndex(), 0);
        QCOMPARE(m_form->trayHint(), QStringLiteral("Merkwerk v3.3"));
    }

    void trayAnimationCyclesThroughEveryPicture() {
        m_form->startTrayAnimation(QStringLiteral("Erinnerung"));
        QList<int> seen;
        // Eight ticks give 1, 2, 3, 0 twice: four pictures, with the index wrapping after 3.
        // Stopping resets it to 0.
        for (int i = 0; i < 8; ++i) {
            m_form->Timer_TrayTimer();
            seen << m_form->trayPictureIndex();
        }
        QCOMPARE(seen, QList<int>({1, 2, 3, 0, 1, 2, 3, 0}));
        m_form->stopTrayAnimation();
        QCOMPARE(m_form->trayPictureIndex(), 0);
        QVERIFY(!m_form->trayAnimating());
    }

    void helpOpensTheManualOnlyWhenItExists() {
        QStringList opened;
        // The shell call is replaced by a recorder, so the test sees which paths would be opened
        // without starting any program.
        m_form->setShellOpen([&opened](const QString& path) {
            opened << path;
            return true;
        });
        // No manual exists yet, so nothing is opened.
        m_form->Label_HilfeClick();
        QVERIFY(opened.isEmpty());
        const QString pdf = m_dir.filePath(QStringLiteral("merkwerk.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_form->show();
        // The window must be active before F1 is pressed on one of its labels, which must then
        // open the manual from the program folder.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTest::keyClick(m_form->menuLabel(MainPage::Notizen), Qt::Key_F1);
        QCOMPARE(opened, QStringList{pdf});
        // The folder is shared by every test in this object, so the manual is removed to keep
        // later tests from finding it.
        QFile::remove(pdf);
    }

    void userPanelFollowsTheSession() {
        // The text must arrive unchanged, trailing spaces included.
        m_session->setUserPanelText(QStringLiteral("Aktiver Benutzer: Default     "));
        QCOMPARE(m_form->userPanelText(), QStringLiteral("Aktiver Benutzer: Default     "));
    }

    void settingsChooseThePageAndVisibility() {
        // settingsLoaded makes the window apply the stored page and visibility. With the window
        // kept closed, the page still switches to Verwaltung.
        m_session->settings().Page = PageCode::Verwaltung;
        m_session->settings().MainWindowOpen = false;
        emit m_session->settingsLoaded();
        QCOMPARE(m_form->currentPage(), MainPage::Verwaltung);
        QVERIFY(!m_form->isVisible());

        // Code 42 maps to no page, so the shown page stays, while the visibility setting still
        // applies and shows the window.
        m_session->settings().Page = 42;  // no page: the page stays
        m_session->settings().MainWindowOpen = true;
        emit m_session->settingsLoaded();
        QCOMPARE(m_form->currentPage(), MainPage::Verwaltung);
        QVERIFY(m_form->isVisible());
    }

    // Each row gives a stored outer rectangle and whether the window keeps that position. A size
    // below 750 x 550 is enlarged but keeps its place; a rectangle on no screen is moved.
    void storedPlacement_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("keptInPlace");
        QTest::newRow("on the screen") << QRect(40, 30, 800, 600) << true;
        QTest::newRow("below the minimum") << QRect(40, 30, 300, 200) << true;
        QTest::newRow("on no screen") << QRect(-5000, -5000, 800, 600) << false;
    }
    void storedPlacement() {
        QFETCH(QRect, stored);
        QFETCH(bool, keptInPlace);
        Settings& s = m_session->settings();
        s.PlacementStored = true;
        s.Left = stored.left();
        s.Top = stored.top();
        s.Width = stored.width();
        s.Height = stored.height();
        s.MainWindowOpen = false;
        emit m_session->settingsLoaded();
        // the stored size is the outer one
        const QSize frame = QSize(750, 550) - QSize(734, 512);
        QCOMPARE(m_form->size() + frame,
                 QSize(qMax(stored.width(), 750), qMax(stored.height(), 550)));
        QCOMPARE(m_form->pos() == stored.topLeft(), keptInPlace);
        if (!keptInPlace) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // A moved window must overlap the primary screen's available area.
            QVERIFY(screen.intersects(QRect(m_form->pos(), m_form->size())));
        }
    }

    void savingWritesTheShownPage() {
        m_form->switchPage(MainPage::Verwaltung);
        // aboutToSaveSettings makes the window write its page code and visibility: Verwaltung
        // while hidden gives 8 and false, and Update while shown gives 11 and true.
        emit m_session->aboutToSaveSettings();
        QCOMPARE(m_session->settings().Page, 8);
        QCOMPARE(m_session->settings().MainWindowOpen, false);
        m_form->show();
        m_form->switchPage(MainPage::Update);
        emit m_session->aboutToSaveSettings();
        QCOMPARE(m_session->settings().Page, 11);
        QCOMPARE(m_session->settings().MainWindowOpen, true);
        // outer size: the client area and the frame
        QCOMPARE(m_session->settings().Width, m_form->frameGeometry().width());
        QCOMPARE(m_session->settings().Height, m_form->frameGeometry().height());
        QVERIFY(m_session->settings().Width >= 750);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
