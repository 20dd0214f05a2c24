#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace mw {

// The deadline text of a task without deadline.
inline const QString kNoDeadline = QStringLiteral("n/a");

// The five priorities, lowest first ("Normal" is the editor's default).
inline const QStringList& PriorityNames() {
    static const QStringList names = {QStringLiteral("Sehr niedrig"), QStringLiteral("Niedrig"),
                                      QStringLiteral("Normal"), QStringLiteral("Hoch"),
                                      QStringLiteral("Sehr hoch")};
    return names;
}
inline const QString kDefaultPriority = QStringLiteral("Normal");

// One task of the ToDo list: the six values of its row. It has no record of
// its own; what the file stores is exactly these values (the due marker is
// never stored).
struct TodoTask {
    bool done = false;  // the status check box
    QString text;       // title, CR LF, description (which may hold line breaks)
    QString category;
    QString priority = kDefaultPriority;
    QString deadline = kNoDeadline;  // the locale's short date, or "n/a"
    int progress = 0;                // 0 to 100
    bool dueMarker = false;          // set by the due-task check

    // Identifies the task while it is in memory (views keep their selection
    // by it); not stored.
    quint64 serial = 0;

    // The task text up to its first CR LF, and what follows it.
    QString title() const;
    QString description() const;
    static QString ComposeText(const QString& title, const QString& description);
};

// Sort column, direction, widths and the two options of the ToDo page, kept
// in the task file.
struct TodoViewState {
    static constexpr int kColumns = 6;
    static constexpr std::array<int, kColumns> kDefaultWidths = {60, 150, 100, 80, 100, 100};

    int ColumnToSort_ToDo = 1;
    bool ascending = true;
    std::array<int, kColumns> widths = kDefaultWidths;
    bool notifyDue = true;    // "Auf fällige Aufgaben hinweisen"
    bool showDetails = true;  // "Details einblenden"

    bool operator==(const TodoViewState&) const = default;
};

}  // namespace mw
