#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;

namespace mw {

class TFormTodo;
class Todo;
class TodoDelegate;
class TodoHeader;
class TodoModel;

// The ToDo page of the main window: the task list as a six-column table
// (status with the due marker, task, category, priority, deadline, progress),
// "Neu", "Ändern", "Löschen", the options "Auf fällige Aufgaben hinweisen"
// and "Details einblenden", and "Ansicht drucken".
class TodoPage : public QWidget {
    Q_OBJECT
  public:
    TodoPage(Todo& todo, TFormTodo& editor, QWidget* parent = nullptr);
    ~TodoPage() override;

    // Row heights with and without the details.
    static constexpr int kRowHeightDetails = 60;
    static constexpr int kRowHeightPlain = 17;

    void Button_NeuClick();
    void Button_AendernClick();
    void Button_LoeschenClick();
    void Button_DruckenClick();
    // Prints the list on a printer already chosen; returns the number of pages.
    int printTo(QPrinter& printer);

    // The selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    QTableView* listView() const { return m_view; }
    TodoHeader* header() const { return m_header; }
    TodoModel* model() const { return m_model; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }
    QToolButton* printButton() const { return m_print; }
    QCheckBox* notifyBox() const { return m_notify; }
    QCheckBox* detailsBox() const { return m_details; }

    // The user finished resizing columns: the new widths are saved.
    void columnsResized();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyView();
    void updateButtons();
    void rememberSelection();
    void restoreSelection();
    void doneClicked(int row, bool done);

    Todo& m_todo;
    TFormTodo& m_editor;
    TodoModel* m_model = nullptr;
    TodoDelegate* m_delegate = nullptr;
    TodoHeader* m_header = nullptr;
    QTableView* m_view = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
    QToolButton* m_print = nullptr;
    QCheckBox* m_notify = nullptr;
    QCheckBox* m_details = nullptr;
    quint64 m_selectedSerial = 0;
    bool m_applying = false;
};

}  // namespace mw
