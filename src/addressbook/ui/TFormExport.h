#pragma once

#include <QDialog>
#include <array>

#include "addressbook/AddressExport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mw {

class AddressBook;

// The export window "Adressen exportieren": step 1 the target file, step 2
// the fourteen columns (check box, label, column name), step 3 separator and
// quoting, "Exportieren". The choices are kept in "export.mwk".
class TFormExport : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExport(AddressBook& book, QWidget* parent = nullptr);
    ~TFormExport() override;

    // Loads "export.mwk" into the controls when it exists (otherwise they
    // keep their values). Throws LoadError / CodecError.
    void loadSettings();
    // The controls' values.
    CsvExportSettings settings() const;
    void setSettings(const CsvExportSettings& settings);
    // The image "Adressen exportieren": loads the settings and shows the window.
    void run();

    // "Exportieren": an empty name of a checked column is marked and nothing
    // is written; otherwise the file is written, the box "Export" shown, the
    // settings saved and the window closed. Returns true when written.
    bool Button_ExportierenClick();

    QLineEdit* targetField() const { return m_target; }
    QCheckBox* checkBox(int i) const { return m_checks[std::size_t(i)]; }
    QLineEdit* nameField(int i) const { return m_names[std::size_t(i)]; }
    QComboBox* ComboBox_Separator() const { return m_separator; }
    QComboBox* ComboBox_Quotes() const { return m_quotes; }
    // The colour of a name field marked empty.
    static QColor MarkColor() { return {255, 128, 128}; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void chooseTarget();

    AddressBook& m_book;
    QLineEdit* m_target = nullptr;
    std::array<QCheckBox*, CsvExportSettings::kColumns> m_checks{};
    std::array<QLineEdit*, CsvExportSettings::kColumns> m_names{};
    QComboBox* m_separator = nullptr;
    QComboBox* m_quotes = nullptr;
    QPushButton* m_export = nullptr;
};

}  // namespace mw
