/*
 * Builds the administration page as one tab widget holding four tabs and ties the current tab to
 * the settings: when the session loads its settings the stored AdminTab is selected, and just
 * before it saves them the current index is written back.
 */
#include "core/ui/AdminPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/BackupTab.h"
#include "core/ui/SettingsTab.h"
#include "core/ui/UsbTab.h"
#include "core/ui/UserTab.h"

namespace mw {

AdminPage::AdminPage(Session& session, UserAdmin& admin, TFormUser& userForm, QWidget* parent)
    : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl_Verwaltung"));
    layout->addWidget(m_tabs);

    m_userTab = new UserTab(session, admin, userForm, m_tabs);
    m_settingsTab = new SettingsTab(session, m_tabs);

    m_backupTab = new BackupTab(session, m_tabs);
    m_usbTab = new UsbTab(session, m_tabs);

    // Added in the order of the Tab enum, so AdminTab indices and the enum agree.
    m_tabs->addTab(m_userTab, QStringLiteral("Benutzer"));
    m_tabs->addTab(m_settingsTab, QStringLiteral("Einstellungen"));
    m_tabs->addTab(m_backupTab, QStringLiteral("Datensicherung"));
    m_tabs->addTab(m_usbTab, QStringLiteral("USB"));

    connect(&session, &Session::settingsLoaded, this, [this] {
        const int tab = m_session.settings().AdminTab;
        // An out-of-range stored value, such as 7, is ignored and the current tab stays as it is.
        if (tab >= 0 && tab < m_tabs->count()) {
            m_tabs->setCurrentIndex(tab);
        }
    });
    connect(&session, &Session::aboutToSaveSettings, this,
            [this] { m_session.settings().AdminTab = m_tabs->currentIndex(); });
}

}  // namespace mw
