#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace mw {

class Prompter;
class RandomSource;
class SecretClipboard;

// The password generator "Passwortgenerator": allowed characters, length and
// display, "Generieren". Modal; the last generated password is in Password,
// emptied every time the window is shown.
class TFormGenerator : public QDialog {
    Q_OBJECT
  public:
    TFormGenerator(Prompter& prompter, SecretClipboard& clipboard, QWidget* parent = nullptr);
    ~TFormGenerator() override;

    // The random source (tests); by default the system's.
    void setRandomSource(std::unique_ptr<RandomSource> random);

    QString Password;

    // "Generieren" and "Neues Passwort generieren".
    void Button_GenerierenClick();
    // Shows the window modally (non-blocking; `closed` tells when it is gone).
    void showGenerator();

    struct Controls {
        QLineEdit* Edit_Chars = nullptr;
        QSpinBox* SpinEdit_Length = nullptr;
        QComboBox* ComboBox_Show = nullptr;
        QPushButton* Button_Generieren = nullptr;
        QWidget* Panel_Result = nullptr;
        QLabel* Label_Result = nullptr;
        QLineEdit* Edit_Result = nullptr;
        QLabel* Label_Neu = nullptr;
        QWidget* Panel_Step3 = nullptr;
        QPushButton* Button_Fertig = nullptr;
    };
    const Controls& controls() const { return m_c; }

  signals:
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    Prompter& m_prompter;
    SecretClipboard& m_clipboard;
    std::unique_ptr<RandomSource> m_random;
    Controls m_c;
};

}  // namespace mw
