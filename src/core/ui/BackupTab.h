#pragma once

#include "core/ui/TransferTab.h"

class QPushButton;

namespace mw {

// The "Datensicherung" tab of the administration page: backup and restore of
// the signed-in user's files.
class BackupTab : public TransferTab {
    Q_OBJECT
  public:
    explicit BackupTab(Session& session, QWidget* parent = nullptr);

    FolderField* backupFolder() const { return m_backupFolder; }
    FolderField* restoreFolder() const { return m_restoreFolder; }
    QPushButton* backupButton() const { return m_backupButton; }
    QPushButton* restoreButton() const { return m_restoreButton; }

    void Button_Benutzer_BackupClick();
    void Button_Benutzer_RestoreClick();

  private:
    void showFolders();
    FolderField* m_backupFolder = nullptr;
    FolderField* m_restoreFolder = nullptr;
    QPushButton* m_backupButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

}  // namespace mw
