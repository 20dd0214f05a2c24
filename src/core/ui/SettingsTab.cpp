/*
 * Edits two options of the session: the global hotkey (on or off, plus the key text) and whether
 * backup copies are made. The widgets write straight into the session's settings as the user
 * changes them and register or unregister the hotkey on the session. showSettings() fills the
 * widgets back from the session when settings load or the user signs out. Just before settings are
 * saved, the current hotkey values are copied in once more.
 */
#include "core/ui/SettingsTab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/AdminSection.h"
#include "core/ui/HotKeyEdit.h"
#include "storage/Prompter.h"

namespace mw {

SettingsTab::SettingsTab(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    AddSectionHeading(layout, this, QStringLiteral("Hotkey"));
    AddSectionText(layout, this,
                   QStringLiteral("Ermöglicht die Definition eines globalen Hotkeys, mit dem "
                                  "Merkwerk jederzeit angezeigt werden kann."));
    auto* row = new QHBoxLayout;
    m_hotKeyOn = new QCheckBox(QStringLiteral("Hotkey zur Fensteranzeige:"), this);
    m_hotKeyOn->setObjectName(QStringLiteral("CheckBox_Hotkey"));
    m_hotKey = new HotKeyEdit(this);
    m_hotKey->setObjectName(QStringLiteral("HotKey"));
    // These starting values last only until showSettings() at the end of the constructor replaces
    // them with the session's values.
    m_hotKey->setText(QStringLiteral("Alt+A"));
    m_hotKey->setFixedWidth(140);
    row->addWidget(m_hotKeyOn);
    row->addWidget(m_hotKey);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(14);

    AddSectionHeading(layout, this, QStringLiteral("Sicherungskopien"));
    AddSectionText(layout, this,
                   QStringLiteral("Erstellt beim Speichern von Anwendungsdaten Sicherungskopien "
                                  "im Ausgabeordner."));
    m_copies = new QCheckBox(QStringLiteral("Sicherungskopien erstellen"), this);
    m_copies->setObjectName(QStringLiteral("CheckBox_Kopien"));
    m_copies->setChecked(true);
    layout->addWidget(m_copies);
    layout->addStretch(1);

    connect(m_hotKeyOn, &QCheckBox::clicked, this, &SettingsTab::CheckBox_HotkeyClick);
    connect(m_hotKey, &HotKeyEdit::hotKeyChanged, this, &SettingsTab::HotKey_Change);
    connect(m_copies, &QCheckBox::clicked, this, &SettingsTab::CheckBox_KopienClick);
    connect(&session, &Session::settingsLoaded, this, &SettingsTab::showSettings);
    connect(&session, &Session::signedOut, this, &SettingsTab::showSettings);
    // The hotkey values are copied at save time too, so what is saved matches the widgets even if
    // no click handler ran.
    connect(&session, &Session::aboutToSaveSettings, this, [this] {
        m_session.settings().HotKeyOn = m_hotKeyOn->isChecked();
        m_session.settings().HotKey = m_hotKey->text();
    });
    showSettings();
}

void SettingsTab::showSettings() {
    m_hotKeyOn->setChecked(m_session.settings().HotKeyOn);
    m_hotKey->setText(m_session.settings().HotKey);
    // The copies box follows the session's CreateCopies flag, not the field of the same name in
    // the settings.
    m_copies->setChecked(m_session.CreateCopies);
}

void SettingsTab::CheckBox_HotkeyClick() {
    Settings& s = m_session.settings();
    s.HotKeyOn = m_hotKeyOn->isChecked();
    s.HotKey = m_hotKey->text();
    // Both values are stored before registering, so the settings hold the same text the field
    // shows.
    if (s.HotKeyOn) {
        m_session.registerHotKey();
    } else {
        m_session.unregisterHotKey();
    }
}

void SettingsTab::HotKey_Change(const QString& text) {
    m_session.settings().HotKey = text;
    // A changed key is registered only while the box is checked; with the box unchecked, the text
    // is just stored.
    if (m_hotKeyOn->isChecked()) {
        m_session.registerHotKey();
    }
}

void SettingsTab::CheckBox_KopienClick() {
    m_session.CreateCopies = m_copies->isChecked();
    m_session.settings().CreateCopies = m_session.CreateCopies;
    try {
        // The copies option is saved at once; a failure is shown in an error box, and the checkbox
        // keeps its new state.
        m_session.Save_Settings();
    } catch (const std::exception& e) {
        m_session.prompter().error(QStringLiteral("Merkwerk"), QString::fromUtf8(e.what()));
    }
}

}  // namespace mw
