#include "todo/ui/TodoModel.h"

#include <QRegularExpression>

#include "todo/Todo.h"
#include "todo/ui/TodoArtwork.h"

namespace mw {

TodoModel::TodoModel(Todo& todo, QObject* parent)
    : QAbstractTableModel(parent), m_todo(todo), m_rows(todo.count()) {
    connect(&m_todo, &Todo::changed, this, &TodoModel::listChanged);
    connect(&m_todo, &Todo::markersChanged, this, &TodoModel::markersChanged);
}

TodoModel::~TodoModel() = default;

QString TodoModel::HeaderCaption(int column) {
    static const QString captions[] = {
        QStringLiteral("<b>Status</b>"),
        QStringLiteral("<b>Task</b><br>Titel der Aufgabe"),
        QStringLiteral("<b>Kategorie</b><br>Einordnung"),
        QStringLiteral("<b>Priorität</b><br>Dringlichkeit"),
        QStringLiteral("<b>Deadline</b><br>Zu erledigen bis"),
        QStringLiteral("<b>Fortschritt</b>"),
    };
    // Columns outside 0 to 5 get an empty caption.
    return column >= 0 && column < 6 ? captions[column] : QString();
}

void TodoModel::listChanged() {
    // A different count resets the model, so views re-read every row. m_rows changes between begin
    // and end, so views see the old count until the reset starts.
    if (m_todo.count() != m_rows) {
        beginResetModel();
        m_rows = m_todo.count();
        endResetModel();
    } else if (m_rows > 0) {
        // The guard avoids building index(-1, …) for an empty list.
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
}

void TodoModel::markersChanged() {
    if (m_rows > 0) {
        // Only the decoration of column 0 is announced, since that is where the due marker sits.
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::DecorationRole});
    }
}

int TodoModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int TodoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant TodoModel::data(const QModelIndex& index, int role) const {
    // The check uses the list's live count, because m_rows can lag behind it until listChanged
    // runs.
    if (!index.isValid() || index.row() >= m_todo.count()) {
        return {};
    }
    const TodoTask& task = m_todo.at(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            switch (column) {
                case 1:
                    // The task column shows the title but gives the full task text as its tooltip.
                    return role == Qt::ToolTipRole ? task.text : task.title();
                case 2:
                    return task.category;
                case 3:
                    return task.priority;
                case 4:
                    return task.deadline;
                case 5:
                    // Example: progress 40 gives "40%".
                    return QStringLiteral("%1%").arg(task.progress);
                default:
                    return {};
            }
        case Qt::CheckStateRole:
            if (column == 0) {
                return task.done ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::DecorationRole:
            if (column == 0 && task.dueMarker) {
                // The icon is built once, on first use, and shared by every row.
                static const QIcon marker = TodoArtwork::dueMarker();
                return marker;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == 3 || column == 4) {
                // Priority and deadline are centred, matching the alignment headerData gives their
                // captions.
                return int(Qt::AlignCenter);
            }
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case TitleRole:
            return task.title();
        case DetailRole:
            return task.description();
        case ProgressRole:
            return task.progress;
        case SerialRole:
            return task.serial;
        default:
            return {};
    }
}

bool TodoModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the done box in column 0 is writable, and only once a handler is set. Otherwise false
    // is returned and nothing changes.
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !m_doneHandler) {
        return false;
    }
    // Any state other than Checked, PartiallyChecked included, counts as not done.
    const bool done = value.toInt() == Qt::Checked;
    m_doneHandler(index.row(), done);
    // No dataChanged is emitted here; the box shows the new state only when the list reports its
    // change.
    return true;
}

Qt::ItemFlags TodoModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) {
        // Only column 0 is checkable, and no cell is editable.
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

QVariant TodoModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return HeaderCaption(section);
        case PlainHeaderRole: {
            QString plain = HeaderCaption(section);
            // <br> becomes a newline before the tags are stripped. Example: "<b>Task</b><br>Titel
            // der Aufgabe" becomes "Task\nTitel der Aufgabe".
            plain.replace(QLatin1String("<br>"), QLatin1String("\n"));
            // The pattern is compiled once and reused by every call.
            static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
            plain.remove(tags);
            return plain;
        }
        case Qt::TextAlignmentRole:
            return section == 3 || section == 4 ? int(Qt::AlignCenter)
                                                : int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

}  // namespace mw
