#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace mw {

class Todo;

// The task editor "ToDo-Liste": page 1 title, description and category,
// page 2 priority, deadline, progress and "Erinnerung erstellen". Shown
// modally, centred on the main window; closing it resets every control and
// forgets the edited task.
class TFormTodo : public QDialog {
    Q_OBJECT
  public:
    explicit TFormTodo(Todo& todo, QWidget* parent = nullptr);
    ~TFormTodo() override;

    // The window the editor is centred on.
    void setCenterWidget(QWidget* widget) { m_center = widget; }
    // What "Erinnerung erstellen" opens when the editor finishes: the reminder
    // wizard for a new reminder on `date` with `description`.
    void setReminderHandOver(std::function<void(const QDate& date, const QString& description)> f) {
        m_handOver = std::move(f);
    }

    // "Neu": a new task (category suggestions from the list).
    void showNew();
    // "Ändern": the task in `row`, filled into the controls; nothing when the
    // row does not exist.
    void showChange(int row);

    // The current page: 1 or 2 (3 finishes).
    int c_Seite() const { return m_seite; }
    void Button_WeiterClick();
    void Button_ZurueckClick();

    // The row of the task that was finished last (its place after sorting),
    // -1 when none.
    int finishedRow() const { return m_finishedRow; }

    struct Controls {
        QLineEdit* Edit_Titel = nullptr;
        QLabel* Label_Titel = nullptr;
        QPlainTextEdit* Memo_Beschreibung = nullptr;
        QComboBox* ComboBox_Kategorie = nullptr;
        QComboBox* ComboBox_Prioritaet = nullptr;
        QCheckBox* CheckBox_Deadline = nullptr;
        QDateEdit* DateEdit_Deadline = nullptr;
        QSlider* TrackBar_Fortschritt = nullptr;
        QCheckBox* CheckBox_Erinnerung = nullptr;
        QPushButton* Button_Zurueck = nullptr;
        QPushButton* Button_Weiter = nullptr;
    };
    const Controls& controls() const { return m_c; }

    // The limits of the title and description fields.
    static constexpr int kTitleMax = 80;
    static constexpr int kDescriptionMax = 500;

  signals:
    // The editor finished a task (after the list was saved).
    void finished(int row);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* buildSidePanel();
    QWidget* buildPage1();
    QWidget* buildPage2();
    void showPage();
    void showCentred();
    void fillCategories();
    void resetControls();
    void finish();

    Todo& m_todo;
    QWidget* m_center = nullptr;
    std::function<void(const QDate&, const QString&)> m_handOver;
    Controls m_c;
    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_stepLabels;
    int m_seite = 1;
    int m_finishedRow = -1;
};

}  // namespace mw
