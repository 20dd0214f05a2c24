#pragma once

#include "core/ui/TransferTab.h"

class QPushButton;

namespace mw {

// The "USB" tab of the administration page: the portable copy's export and
// its import. Disabled in a portable copy.
class UsbTab : public TransferTab {
    Q_OBJECT
  public:
    explicit UsbTab(Session& session, QWidget* parent = nullptr);

    FolderField* importFolder() const { return m_importFolder; }
    FolderField* exportFolder() const { return m_exportFolder; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* exportButton() const { return m_exportButton; }

    void Button_Benutzer_ImportClick();
    void Button_Benutzer_ExportClick();

  private:
    void showFolders();
    FolderField* m_importFolder = nullptr;
    FolderField* m_exportFolder = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_exportButton = nullptr;
};

}  // namespace mw
