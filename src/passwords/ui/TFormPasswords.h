#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mw {

class Passwoerter;
class TFormGenerator;

// The entry editor "Passwortdatenbank": title, description, URL, user name,
// password (with the generator) and group. Modal; while it is open the
// automatic logout waits. Closing it, with or without "Fertig", resets it.
class TFormPasswords : public QDialog {
    Q_OBJECT
  public:
    TFormPasswords(Passwoerter& safe, TFormGenerator& generator, QWidget* parent = nullptr);
    ~TFormPasswords() override;

    static constexpr int kTitleMax = 100;
    static constexpr int kDescriptionMax = 250;
    static constexpr int kUrlMax = 250;
    static constexpr int kUserMax = 100;
    static constexpr int kPasswordMax = 100;

    void setCenterWidget(QWidget* widget) { m_center = widget; }

    // Opens the editor for a new entry, or for the entry in `row`.
    void showNew();
    void showChange(int row);
    int editRow() const { return m_editRow; }

    // "Fertig": checks, hands the values to the safe, closes. Returns the
    // entry's row after sorting, -1 when the editor stays open.
    int Button_FertigClick();
    // The small generate button: shows the generator; its Password goes into
    // the password field when it closes.
    void Button_GenerateClick();

    struct Controls {
        QLineEdit* Edit_Title = nullptr;
        QLineEdit* Edit_Description = nullptr;
        QLineEdit* Edit_URL = nullptr;
        QLineEdit* Edit_Username = nullptr;
        QLineEdit* Edit_Password = nullptr;
        QToolButton* Button_Generate = nullptr;
        QComboBox* ComboBox_Group = nullptr;
        QPushButton* Button_Fertig = nullptr;
    };
    const Controls& controls() const { return m_c; }

  signals:
    void finished(int row);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void openRow(int row);
    void reset();

    Passwoerter& m_safe;
    TFormGenerator& m_generator;
    QWidget* m_center = nullptr;
    Controls m_c;
    int m_editRow = -1;
    bool m_waitingForGenerator = false;
};

}  // namespace mw
