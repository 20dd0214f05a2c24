#pragma once

#include <QColor>
#include <QMainWindow>
#include <QSize>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace mw {

class Session;
class MenuLabel;

// The ten pages of the main window, in the order of their page codes.
enum class MainPage {
    Erinnerungen,  // "1"
    Notizen,       // "2"
    Ideen,         // "3"
    Kalender,      // "4"
    Verlauf,       // "5"
    Passwoerter,   // "6"
    Verwaltung,    // "8"
    Adressbuch,    // "9"
    ToDo,          // "10"
    Update,        // "11"
};
inline constexpr int kMainPageCount = 10;

// The creation wizards the tray menu's "Assistent anzeigen" opens.
enum class Wizard { Erinnerungen, Notizen, ToDo, Adressbuch };

// The main window: header band, navigation bar, side column, ten pages, status
// bar, and the tray icon with its menu. It shows the Session; the modules put
// their page widgets into its pages and answer its signals.
class TFormMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit TFormMain(Session& session, QWidget* parent = nullptr);
    ~TFormMain() override;

    Session& session() const { return m_session; }

    // The version text of the header and the idle tray hint ("Merkwerk v3.3").
    static QString versionText();
    static QString idleTrayHint();

    // Page codes of the settings file ("1" ... "11"); pageFromCode gives false
    // for a code that names no page ("7" is the calendar).
    static int pageCode(MainPage page);
    static bool pageFromCode(int code, MainPage& page);

    // The side column's texts of a page.
    static QString pageTitle(MainPage page);
    static QString pageDescription(MainPage page);

    // Puts a module's page widget into the page's panel (the main window owns it).
    void setPageContent(MainPage page, QWidget* content);
    QWidget* pageContent(MainPage page) const;
    MainPage currentPage() const;

    // The page switch of the navigation labels, the tray menu and the settings.
    void switchPage(MainPage page);

    // The update link of the header.
    void Label_UpdateClick() { switchPage(MainPage::Update); }

    // Shows the main window, brings it to the front and into the foreground.
    void showMainWindow();

    // Tray-click behaviour: show, raise, history page after a notification, reset the tray.
    void CoolTrayIcon_MainClick();

    // The show request of a second start: behaves as a tray click; answers 1.
    int MessageReceiver() {
        CoolTrayIcon_MainClick();
        return 1;
    }

    // A pending notification: animate the tray pictures and set the hint.
    void startTrayAnimation(const QString& hint);
    void stopTrayAnimation();
    // Idle tray: hint "Merkwerk v3.3", picture 0, no animation.
    void resetTray();
    void setTrayHint(const QString& hint);
    QString trayHint() const;
    QSystemTrayIcon* trayIcon() const;
    // The tray menu; the header band shows it too (right click).
    QMenu* trayMenu() const;
    QWidget* headerBand() const;
    bool trayAnimating() const;
    int trayPictureIndex() const;
    // One step of the tray animation (the 500 ms timer calls it).
    void Timer_TrayTimer();
    // A balloon message at the tray icon (information icon).
    void showBalloon(const QString& title, const QString& text, int msecs = 60000);

    // The check items of the tray menu.
    QAction* notepadAction() const;    // "Notizblock"
    QAction* hideNotesAction() const;  // "Notizen ausblenden"

    // Second status-bar panel ("Aktiver Benutzer: " ...).
    void setUserPanel(const QString& text);
    QString userPanelText() const;

    // The navigation label of a page (none for the update page) and the colour
    // a label gets back when the pointer leaves it.
    MenuLabel* menuLabel(MainPage page) const;
    QColor Menu_Color_Font() const { return m_menuColorFont; }
    QString sideTitle() const;
    QString sideDescription() const;

    // Help: opens Exe_Path + "merkwerk.pdf" when it exists (also F1).
    void Label_HilfeClick();
    // How documents are opened ("open" of the desktop); returns false on failure.
    void setShellOpen(std::function<bool(const QString& path)> open);

    // "Programm beenden": May_Close and close the window for real.
    void mBeendenClick();

    // The client area at first, and the smallest outer size (frame included).
    static constexpr QSize kFirstClient{734, 512};
    static constexpr QSize kMinimumOuter{750, 550};

  signals:
    void wizardRequested(mw::Wizard wizard);
    // "Erinnerung erstellen": the position of the mouse pointer.
    void fastRemindRequested(const QPoint& pointer);
    void notepadToggled(bool shown);
    void hideNotesToggled(bool hidden);
    void pageShown(mw::MainPage page);
    // The window was closed with May_Close set: sign out and end the program.
    void quitRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void applySettings();
    QSize frameExtra() const;
    void keepOuterMinimum();
    void collectSettings();
    void buildWindow();
    void buildTray();
    void menuLabelEntered(MenuLabel* label);
    void menuLabelLeft(MenuLabel* label);

    struct Ui;
    Session& m_session;
    std::unique_ptr<Ui> m_ui;
    QColor m_menuColorFont;
    std::function<bool(const QString&)> m_shellOpen;
};

}  // namespace mw
