#pragma once

#include <QAbstractTableModel>
#include <functional>

namespace mw {

class Todo;

// The task list as the six-column table of the ToDo page. Rows are the tasks
// in list order. The status column is a check box carrying the due marker;
// the header captions are markup (bold, line breaks) that the header renders.
class TodoModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        TitleRole = Qt::UserRole + 1,  // the title (first line of the task text)
        DetailRole,                    // the description
        ProgressRole,                  // 0 to 100
        SerialRole,                    // the task's serial (selection)
        PlainHeaderRole,               // a header caption without markup
    };

    explicit TodoModel(Todo& todo, QObject* parent = nullptr);
    ~TodoModel() override;

    // The header captions as the list shows them (markup).
    static QString HeaderCaption(int column);

    // What a click on a done box does (the page runs the change).
    void setDoneHandler(std::function<void(int row, bool done)> handler) {
        m_doneHandler = std::move(handler);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void listChanged();
    void markersChanged();

    Todo& m_todo;
    int m_rows = 0;
    std::function<void(int, bool)> m_doneHandler;
};

}  // namespace mw
