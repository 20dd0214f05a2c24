/*
 * Builds the backup tab as one vertical column: a backup section with a target folder and a start
 * button, a restore section with a red warning, a source folder and a start button, then the
 * progress bar inherited from TransferTab. The two folder fields mirror the session's settings:
 * they are filled from the settings when settings load or the user signs out, and are copied back
 * just before the session saves. Each start button reads its folder when clicked and hands the
 * backup or restore call to runTransfer.
 */
#include "core/ui/BackupTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BackupAdmin.h"
#include "core/Session.h"
#include "core/ui/AdminSection.h"
#include "core/ui/FolderField.h"

namespace mw {

namespace {

// Puts the button at the right edge of its own row, because the stretch before it takes all free
// width; the row layout is added to `layout`, and the button is parented to `parent`.
QPushButton* AddButtonRow(QVBoxLayout* layout, QWidget* parent, const QString& text,
                          const QString& name) {
    auto* row = new QHBoxLayout;
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    row->addStretch(1);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

}  // namespace

BackupTab::BackupTab(Session& session, QWidget* parent) : TransferTab(session, parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(6);
    AddSectionHeading(l, this, QStringLiteral("Backup"));
    AddSectionText(l, this,
                   QStringLiteral("Ermöglicht die Sicherung der Benutzerdateien des aktuell "
                                  "angemeldeten Benutzers."));
    m_backupFolder = addFolderRow(
        l, QStringLiteral("Zielordner:"),
        QStringLiteral("Bitte wählen Sie den Ordner, in den die Benutzerdateien des aktuellen "
                       "Benutzers gesichert werden sollen:"));
    m_backupFolder->setObjectName(QStringLiteral("Folder_Backup"));
    m_backupButton = AddButtonRow(l, this, QStringLiteral("Backup starten"),
                                  QStringLiteral("Button_Benutzer_Backup"));
    l->addSpacing(14);
    AddSectionHeading(l, this, QStringLiteral("Restore"));
    AddSectionText(l, this,
                   QStringLiteral("Ermöglicht die Rücksicherung von Benutzerdateien für den "
                                  "aktuell angemeldeten Benutzer."));
    QLabel* warning =
        AddSectionText(l, this,
                       QStringLiteral("Achtung: Alle Benutzerdateien und Einstellungen des aktuell "
                                      "angemeldeten Benutzers werden hierbei überschrieben!"));
    // Only WindowText is changed, in a copy of the label's palette, so every other colour role
    // keeps what the label inherited.
    QPalette pal = warning->palette();
    pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
    warning->setPalette(pal);
    m_restoreFolder = addFolderRow(
        l, QStringLiteral("Quellordner:"),
        QStringLiteral("Bitte wählen Sie den Ordner, aus dem die Benutzerdateien des aktuellen "
                       "Benutzers rückgesichert werden sollen:"));
    m_restoreFolder->setObjectName(QStringLiteral("Folder_Restore"));
    m_restoreButton = AddButtonRow(l, this, QStringLiteral("Restore starten"),
                                   QStringLiteral("Button_Benutzer_Restore"));
    l->addSpacing(10);
    addProgressBar(l);
    l->addStretch(1);
    // Both start buttons are added to the inherited m_busy list.
    m_busy << m_backupButton << m_restoreButton;

    connect(m_backupButton, &QPushButton::clicked, this, &BackupTab::Button_Benutzer_BackupClick);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupTab::Button_Benutzer_RestoreClick);
    // On settings load and on sign-out alike, the fields are refilled from whatever the settings
    // object holds at that moment.
    connect(&session, &Session::settingsLoaded, this, &BackupTab::showFolders);
    connect(&session, &Session::signedOut, this, &BackupTab::showFolders);
    // Text typed straight into the fields, not only dialog choices, reaches the settings here;
    // without this step the saved folders would keep their loaded values.
    connect(&session, &Session::aboutToSaveSettings, this, [this] {
        m_session.settings().BackupFolder = m_backupFolder->folder();
        m_session.settings().RestoreFolder = m_restoreFolder->folder();
    });
}

void BackupTab::showFolders() {
    m_backupFolder->setFolder(m_session.settings().BackupFolder);
    m_restoreFolder->setFolder(m_session.settings().RestoreFolder);
}

void BackupTab::Button_Benutzer_BackupClick() {
    const QString folder = m_backupFolder->folder();
    // The folder is captured by value when the button is clicked, so the transfer uses the path
    // shown at that moment rather than reading the field later.
    runTransfer([this, folder] { backup().Backup(folder); });
}

void BackupTab::Button_Benutzer_RestoreClick() {
    // The folder is taken now: the sign-out during the restore resets the fields.
    const QString folder = m_restoreFolder->folder();
    runTransfer([this, folder] { backup().Restore(folder); });
}

}  // namespace mw
