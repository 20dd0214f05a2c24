#include "core/ui/AdminPage.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/AdminSection.h"
#include "core/ui/SettingsTab.h"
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

    // The backup tab: its two sections.
    m_backupTab = new QWidget(m_tabs);
    {
        auto* l = new QVBoxLayout(m_backupTab);
        l->setContentsMargins(12, 12, 12, 12);
        l->setSpacing(6);
        AddSectionHeading(l, m_backupTab, QStringLiteral("Backup"));
        AddSectionText(l, m_backupTab,
                       QStringLiteral("Ermöglicht die Sicherung der Benutzerdateien des aktuell "
                                      "angemeldeten Benutzers."));
        l->addSpacing(14);
        AddSectionHeading(l, m_backupTab, QStringLiteral("Restore"));
        AddSectionText(l, m_backupTab,
                       QStringLiteral("Ermöglicht die Rücksicherung von Benutzerdateien für den "
                                      "aktuell angemeldeten Benutzer."));
        QLabel* warning = AddSectionText(
            l, m_backupTab,
            QStringLiteral("Achtung: Alle Benutzerdateien und Einstellungen des aktuell "
                           "angemeldeten Benutzers werden hierbei überschrieben!"));
        QPalette pal = warning->palette();
        pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
        warning->setPalette(pal);
        l->addStretch(1);
    }
    // The portable copy's tab.
    m_usbTab = new QWidget(m_tabs);
    {
        auto* l = new QVBoxLayout(m_usbTab);
        l->setContentsMargins(12, 12, 12, 12);
        l->setSpacing(6);
        AddSectionHeading(l, m_usbTab, QStringLiteral("USB-Import/-Export"));
        AddSectionText(l, m_usbTab,
                       QStringLiteral("Ermöglicht den Import/Export der Benutzerdaten des aktuell "
                                      "angemeldeten Benutzers zur mobilen Nutzung von Merkwerk "
                                      "auf einem USB-Stick."));
        l->addStretch(1);
    }

    m_tabs->addTab(m_userTab, QStringLiteral("Benutzer"));
    m_tabs->addTab(m_settingsTab, QStringLiteral("Einstellungen"));
    m_tabs->addTab(m_backupTab, QStringLiteral("Datensicherung"));
    m_tabs->addTab(m_usbTab, QStringLiteral("USB"));

    connect(&session, &Session::settingsLoaded, this, [this] {
        const int tab = m_session.settings().AdminTab;
        if (tab >= 0 && tab < m_tabs->count()) {
            m_tabs->setCurrentIndex(tab);
        }
    });
    connect(&session, &Session::aboutToSaveSettings, this,
            [this] { m_session.settings().AdminTab = m_tabs->currentIndex(); });
}

}  // namespace mw
