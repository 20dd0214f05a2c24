#pragma once

#include <QDialog>
#include <QList>

#include "addressbook/AddressImport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mw {

class AddressBook;

// The import window "Adressen importieren": step 1 one mapping row per CSV
// column (name in bold, drop-down of the thirteen targets, first guess from
// the name), step 2 the register field, "Importieren".
class TFormImport : public QDialog {
    Q_OBJECT
  public:
    explicit TFormImport(AddressBook& book, QWidget* parent = nullptr);
    ~TFormImport() override;

    // Reads the file and analyses its header; a file without separator gives
    // the warning "Import" and false (the window is not shown). Throws
    // MessageError when the file cannot be read.
    bool prepare(const QString& path);
    // The image "Adressen importieren": the file dialog, then the window.
    void run(QWidget* dialogParent);

    const LegendInfo& legend() const { return m_info; }
    QList<QComboBox*> mappingBoxes() const { return m_boxes; }
    QComboBox* ComboBox_Register() const { return m_register; }
    QLabel* progressLabel() const { return m_progress; }

    // "Importieren": imports with the rows' targets, shows the result box and
    // closes the window.
    void Button_ImportierenClick();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void clearRows();

    AddressBook& m_book;
    CsvSource m_source;
    LegendInfo m_info;
    QVBoxLayout* m_rows = nullptr;
    QList<QComboBox*> m_boxes;
    QList<QWidget*> m_rowWidgets;
    QComboBox* m_register = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_import = nullptr;
};

}  // namespace mw
