#pragma once

#include <QWidget>

class QTabWidget;

namespace mw {

class BackupTab;
class Session;
class SettingsTab;
class TFormUser;
class UserAdmin;
class UsbTab;
class UserTab;

// The administration page ("Verwaltung"): the tabs "Benutzer",
// "Einstellungen", "Datensicherung" and "USB". The tab shown is kept in the
// settings.
class AdminPage : public QWidget {
    Q_OBJECT
  public:
    enum Tab { Benutzer = 0, Einstellungen = 1, Datensicherung = 2, USB = 3 };

    AdminPage(Session& session, UserAdmin& admin, TFormUser& userForm, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    UserTab* userTab() const { return m_userTab; }
    SettingsTab* settingsTab() const { return m_settingsTab; }
    // The "Datensicherung" and "USB" tabs.
    BackupTab* backupTab() const { return m_backupTab; }
    UsbTab* usbTab() const { return m_usbTab; }

  private:
    Session& m_session;
    QTabWidget* m_tabs = nullptr;
    UserTab* m_userTab = nullptr;
    SettingsTab* m_settingsTab = nullptr;
    BackupTab* m_backupTab = nullptr;
    UsbTab* m_usbTab = nullptr;
};

}  // namespace mw
