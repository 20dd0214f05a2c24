#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace mw {

class Notizen;
struct NoteEditorValues;

// The note editor "Notizen": a two-page wizard that creates a note or changes
// the one named by Notizen_Change. It does not block the main window; closing
// it resets every field.
class TFormNote : public QWidget {
    Q_OBJECT
  public:
    explicit TFormNote(Notizen& notizen, QWidget* parent = nullptr);
    ~TFormNote() override;

    // "Neu" and the tray entry: a new note; the category list is refilled.
    void openNew();
    // "Ändern": the editor takes the note's values (the category list stays).
    // Does nothing when the note is not found.
    void openChange(const QString& cClassID);

    int currentPage() const;  // 0 or 1
    NoteEditorValues values() const;
    // Back to the start values: "unbenannt", empty description and category,
    // on the desktop, design 1, in the foreground; Notizen_Change emptied.
    void reset();

    QLineEdit* titleEdit() const { return m_title; }
    QPlainTextEdit* descEdit() const { return m_desc; }
    QComboBox* categoryBox() const { return m_category; }
    QCheckBox* desktopBox() const { return m_desktop; }
    QCheckBox* foregroundBox() const { return m_foreground; }
    QRadioButton* designOption(int design) const;
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }

  public slots:
    void Button_WeiterClick();
    void Button_ZurueckClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showPage(int page);
    void store();
    void limitDescription();
    void present();

    Notizen& m_notizen;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_desc = nullptr;
    QComboBox* m_category = nullptr;
    QCheckBox* m_desktop = nullptr;
    QCheckBox* m_foreground = nullptr;
    QButtonGroup* m_designs = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

}  // namespace mw
