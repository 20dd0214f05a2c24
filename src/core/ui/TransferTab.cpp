/*
 * Base widget for the backup tabs: it owns a BackupAdmin told the program's executable path, helps
 * subclasses add folder rows and a hidden progress bar, and runs one transfer at a time. Folder
 * rows are added to the busy list automatically. runTransfer disables every busy control, routes
 * BackupAdmin's progress callback to the bar, runs the operation through ReportErrors, then puts
 * each control back to its former enabled state.
 */
#include "core/ui/TransferTab.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/BackupAdmin.h"
#include "core/Session.h"
#include "core/ui/FolderField.h"
#include "core/ui/ReportErrors.h"

namespace mw {

TransferTab::TransferTab(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_backup(std::make_unique<BackupAdmin>(session)) {
    m_backup->setExecutableFile(QCoreApplication::applicationFilePath());
}

TransferTab::~TransferTab() = default;

FolderField* TransferTab::addFolderRow(QVBoxLayout* layout, const QString& label,
                                       const QString& title) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(label, this);
    caption->setMinimumWidth(90);
    auto* field = new FolderField(title, this);
    row->addWidget(caption);
    row->addWidget(field, 1);
    layout->addLayout(row);
    // Every folder field is disabled during a transfer; subclasses may add more controls to
    // m_busy.
    m_busy << field;
    return field;
}

void TransferTab::addProgressBar(QVBoxLayout* layout) {
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar_Datensicherung"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);
}

void TransferTab::runTransfer(const std::function<void()>& operation) {
    // The guard drops a second call while one is running. processEvents below still lets timers
    // run, and they could start another transfer.
    if (m_running) {
        return;
    }
    m_running = true;
    // The states are saved in the order of m_busy, so a control that was already disabled stays
    // disabled afterwards.
    QList<bool> enabled;
    for (QWidget* w : std::as_const(m_busy)) {
        enabled << w->isEnabled();
        w->setEnabled(false);
    }
    m_progress->setValue(0);
    m_progress->show();
    m_backup->setProgress([this](qint64 done, qint64 total) {
        // Scales to the bar's range of 0–1000: 250 of 1000 bytes gives 250. A total of 0 shows a
        // full bar instead of dividing by zero.
        m_progress->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        // Painting and timers go on; clicks wait until the copy has ended.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ReportErrors(m_session, operation);
    // The callback is removed before the bar is hidden, so later BackupAdmin calls outside
    // runTransfer do not touch the bar or process events.
    m_backup->setProgress({});
    m_progress->hide();
    for (int i = 0; i < m_busy.size(); ++i) {
        m_busy.at(i)->setEnabled(enabled.at(i));
    }
    m_running = false;
}

}  // namespace mw
