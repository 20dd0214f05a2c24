#pragma once

#include <QMainWindow>

class QAction;
class QSystemTrayIcon;

namespace mw {

class Session;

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

    // Puts a module's page widget into the page's panel (the main window owns it).
    void setPageContent(MainPage page, QWidget* content);
    QWidget* pageContent(MainPage page) const;
    MainPage currentPage() const;

    // The page switch of the navigation labels, the tray menu and the settings.
    void switchPage(MainPage page);

    // Tray-click behaviour: show, raise, history page after a notification, reset the tray.
    void CoolTrayIcon_MainClick();

    // A pending notification: animate the tray pictures and set the hint.
    void startTrayAnimation(const QString& hint);
    void stopTrayAnimation();
    QString trayHint() const;
    QSystemTrayIcon* trayIcon() const;

    // The check items of the tray menu.
    QAction* notepadAction() const;    // "Notizblock"
    QAction* hideNotesAction() const;  // "Notizen ausblenden"

    // Second status-bar panel ("Aktiver Benutzer: " ...).
    void setUserPanel(const QString& text);

  signals:
    void wizardRequested(mw::Wizard wizard);
    // "Erinnerung erstellen": the position of the mouse pointer.
    void fastRemindRequested(const QPoint& pointer);
    void notepadToggled(bool shown);
    void hideNotesToggled(bool hidden);
    void pageShown(mw::MainPage page);
    void quitRequested();

  private:
    struct Ui;
    Session& m_session;
    Ui* m_ui = nullptr;
};

}  // namespace mw
