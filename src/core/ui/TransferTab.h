#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QProgressBar;
class QVBoxLayout;

namespace mw {

class BackupAdmin;
class FolderField;
class Session;

// What the "Datensicherung" and "USB" tabs share: the backup operations, a
// progress bar shown while files are copied, and the window kept responsive
// (painted, its buttons disabled) between and within the files.
class TransferTab : public QWidget {
    Q_OBJECT
  public:
    TransferTab(Session& session, QWidget* parent = nullptr);
    ~TransferTab() override;

    BackupAdmin& backup() const { return *m_backup; }
    QProgressBar* progressBar() const { return m_progress; }
    bool running() const { return m_running; }

  protected:
    // Adds a folder row ("label" + field) to `layout`.
    FolderField* addFolderRow(QVBoxLayout* layout, const QString& label, const QString& title);
    // Adds the progress bar (hidden until a copy runs).
    void addProgressBar(QVBoxLayout* layout);
    // Runs an operation with the controls in `busy` disabled and the progress
    // bar showing.
    void runTransfer(const std::function<void()>& operation);
    // Controls disabled while an operation runs.
    QList<QWidget*> m_busy;
    Session& m_session;

  private:
    std::unique_ptr<BackupAdmin> m_backup;
    QProgressBar* m_progress = nullptr;
    bool m_running = false;
};

}  // namespace mw
