/*
 * Builds the USB tab: an import and an export part, each a folder row with a note and a button,
 * over a progress bar from the base TransferTab. The folder fields are filled from the session's
 * settings when they load or the user signs out, and are copied back into the settings just before
 * the session saves them. A click reads its folder field at that moment and hands a BackupAdmin
 * Import or Export call to runTransfer. Both buttons join the base class's m_busy list, and the
 * folder fields and buttons are disabled in a portable session.
 */
#include "core/ui/UsbTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BackupAdmin.h"
#include "core/Session.h"
#include "core/ui/AdminSection.h"
#include "core/ui/FolderField.h"

namespace mw {

UsbTab::UsbTab(Session& session, QWidget* parent) : TransferTab(session, parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(6);
    AddSectionHeading(l, this, QStringLiteral("USB-Import/-Export"));
    AddSectionText(l, this,
                   QStringLiteral("Ermöglicht den Import/Export der Benutzerdaten des aktuell "
                                  "angemeldeten Benutzers zur mobilen Nutzung von Merkwerk "
                                  "auf einem USB-Stick."));
    l->addSpacing(8);

    // Builds one part and hands its field and button back through the reference parameters, which
    // is how m_importFolder, m_exportFolder and both buttons get set before the connect calls
    // below use them. The object names come from name: "Import" gives "Folder_Import" and
    // "Button_Benutzer_Import".
    auto addPart = [&](const QString& label, const QString& title, const QString& text,
                       const QString& buttonText, const QString& name, FolderField*& field,
                       QPushButton*& button) {
        field = addFolderRow(l, label, title);
        field->setObjectName(QStringLiteral("Folder_") + name);
        auto* row = new QHBoxLayout;
        auto* note = new QLabel(text, this);
        note->setWordWrap(true);
        button = new QPushButton(buttonText, this);
        button->setObjectName(QStringLiteral("Button_Benutzer_") + name);
        // The note takes stretch 1, so the button keeps its size at the right edge while the note
        // wraps.
        row->addWidget(note, 1);
        row->addWidget(button);
        l->addLayout(row);
        l->addSpacing(10);
        m_busy << button;
    };
    addPart(QStringLiteral("Import von:"),
            QStringLiteral("Bitte wählen Sie den Ordner, aus dem die Benutzerdateien für den "
                           "aktuellen Benutzer importiert werden sollen:"),
            QStringLiteral("Importiert die Benutzerdaten des aktuellen Benutzers von einem "
                           "USB-Stick."),
            QStringLiteral("Importieren"), QStringLiteral("Import"), m_importFolder,
            m_importButton);
    addPart(QStringLiteral("Export nach:"),
            QStringLiteral("Bitte wählen Sie den Ordner, in den die aktuellen Benutzerdateien "
                           "exportiert werden sollen:"),
            QStringLiteral("Exportiert die Benutzerdaten des aktuellen Benutzers auf einen "
                           "USB-Stick."),
            QStringLiteral("Exportieren"), QStringLiteral("Export"), m_exportFolder,
            m_exportButton);
    addProgressBar(l);
    l->addStretch(1);

    // These connects must come after both addPart calls, since the button pointers are null until
    // then.
    connect(m_importButton, &QPushButton::clicked, this, &UsbTab::Button_Benutzer_ImportClick);
    connect(m_exportButton, &QPushButton::clicked, this, &UsbTab::Button_Benutzer_ExportClick);
    // Two triggers redisplay the stored folders and the portable rule: loaded settings and a
    // sign-out.
    connect(&session, &Session::settingsLoaded, this, &UsbTab::showFolders);
    connect(&session, &Session::signedOut, this, &UsbTab::showFolders);
    // Copies the fields into the settings right before they are written, so a save stores the
    // folders as typed even when nothing else updated the settings.
    connect(&session, &Session::aboutToSaveSettings, this, [this] {
        m_session.settings().ImportFolder = m_importFolder->folder();
        m_session.settings().ExportFolder = m_exportFolder->folder();
    });
}

void UsbTab::showFolders() {
    m_importFolder->setFolder(m_session.settings().ImportFolder);
    m_exportFolder->setFolder(m_session.settings().ExportFolder);
    // A portable copy never makes another portable copy.
    for (QWidget* w : std::initializer_list<QWidget*>{m_importFolder, m_exportFolder,
                                                      m_importButton, m_exportButton}) {
        // Fields and buttons are switched together, so in a portable session neither folder can be
        // changed and no transfer can be started here.
        w->setEnabled(!m_session.Portable);
    }
}

void UsbTab::Button_Benutzer_ImportClick() {
    const QString folder = m_importFolder->folder();
    // The folder is captured by value, so the lambda holds its own copy of the path read at the
    // click.
    runTransfer([this, folder] { backup().Import(folder); });
}

void UsbTab::Button_Benutzer_ExportClick() {
    const QString folder = m_exportFolder->folder();
    runTransfer([this, folder] { backup().Export(folder); });
}

}  // namespace mw
