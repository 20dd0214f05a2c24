/*
 * A line edit and a "…" tool button side by side; the button calls choose, which asks m_chooser
 * for a folder and writes the answer into the edit. m_chooser defaults to the modal directory
 * dialog and can be replaced through setChooser.
 */
#include "core/ui/FolderField.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace mw {

FolderField::FolderField(const QString& dialogTitle, QWidget* parent)
    : QWidget(parent), m_title(dialogTitle) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("Ordner wählen"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &FolderField::choose);
    m_chooser = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start);
    };
}

QString FolderField::folder() const {
    return m_edit->text();
}

void FolderField::setFolder(const QString& folder) {
    m_edit->setText(folder);
}

void FolderField::choose() {
    // The dialog starts at the typed folder only when it is an absolute path; an empty or relative
    // text starts it at the home folder.
    const QString start = QDir::isAbsolutePath(folder()) ? folder() : QDir::homePath();
    QString chosen = m_chooser ? m_chooser(m_title, start) : QString();
    if (chosen.isEmpty()) {
        return;
    }
    // For example "/home/u/Backup" becomes "/home/u/Backup/"; a cancelled dialog returns empty and
    // leaves the field unchanged.
    if (!chosen.endsWith(QLatin1Char('/'))) {
        chosen += QLatin1Char('/');
    }
    setFolder(chosen);
}

}  // namespace mw
