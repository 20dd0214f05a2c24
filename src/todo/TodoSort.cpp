#include "todo/TodoSort.h"

#include <QDate>
#include <QHash>
#include <algorithm>

#include "todo/Deadline.h"

namespace mw {

namespace {

// Only ASCII a to z are mapped to upper case, and every other character compares by its raw UTF-16
// code, so "a" (folded to 0x41) sorts before "_" (0x5F).
inline char16_t Folded(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// What one task is compared by under a column, computed once per task.
struct SortKey {
    bool done = false;
    int number = 0;                 // priority rank, progress
    int deadline = 0;               // 0 date, 1 "n/a", 2 not a date
    qint64 day = 0;                 // the deadline's Julian day
    const QString* text = nullptr;  // task text, category, deadline text
};

// A column outside 0 to 5 leaves every field at its default, so all keys compare equal and
// SortTasks keeps the list as it was.
SortKey MakeKey(const TodoTask& t, int column) {
    SortKey k;
    switch (column) {
        case 0:
            k.done = t.done;
            break;
        case 1:
            k.text = &t.text;
            break;
        case 2:
            k.text = &t.category;
            break;
        case 3:
            k.number = PriorityRank(t.priority);
            break;
        case 4: {
            k.text = &t.deadline;
            // "n/a" is tagged 1 without parsing. Any other text is parsed, and when parsing fails
            // the tag 2 means day, left at 0, is never used.
            if (IsNoDeadline(t.deadline)) {
                k.deadline = 1;
            } else {
                const QDate date = DeadlineDate(t.deadline);
                k.deadline = date.isValid() ? 0 : 2;
                k.day = date.isValid() ? date.toJulianDay() : 0;
            }
            break;
        }
        case 5:
            k.number = t.progress;
            break;
        default:
            break;
    }
    return k;
}

int CompareKeys(const SortKey& a, const SortKey& b, int column) {
    switch (column) {
        case 0:
            // Done tasks come first: a done and b open gives -1.
            if (a.done == b.done) {
                return 0;
            }
            return a.done ? -1 : 1;
        case 1:
        case 2:
            return CompareTaskText(*a.text, *b.text);
        case 3:
        case 5:
            // The larger number comes first: "Hoch" (4) against "Normal" (3) gives -1, and
            // progress 80 against 20 also gives -1.
            return a.number > b.number ? -1 : (a.number < b.number ? 1 : 0);
        case 4:
            // Identical texts are equal before any tag is looked at, so two "n/a" deadlines
            // compare 0.
            if (*a.text == *b.text) {
                return 0;
            }
            if (a.deadline == 1) {
                return 1;
            }
            if (b.deadline == 1) {
                return -1;
            }
            if (a.deadline == 2 || b.deadline == 2) {
                return 0;
            }
            return a.day < b.day ? -1 : (a.day > b.day ? 1 : 0);
        default:
            return 0;
    }
}

}  // namespace

int PriorityRank(const QString& priority) {
    const int index = int(PriorityNames().indexOf(priority));
    return index + 1;  // -1 (none of the five) gives 0
}

// Folds and compares the common prefix one character at a time, and lengths decide only when it
// matches. For example, "Ab" against "abc" folds to "AB" against "ABC" and gives -1.
int CompareTaskText(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = Folded(pa[i]);
        const char16_t cb = Folded(pb[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareTasks(const TodoTask& a, const TodoTask& b, int column) {
    return CompareKeys(MakeKey(a, column), MakeKey(b, column), column);
}

void SortTasks(std::vector<TodoTask>& tasks, int column, bool ascending) {
    const std::size_t n = tasks.size();
    if (n < 2) {
        return;
    }
    std::vector<SortKey> keys;
    keys.reserve(n);
    if (column == 4) {
        // Many tasks share a deadline: each distinct text is converted once.
        QHash<QString, SortKey> converted;
        for (const TodoTask& t : tasks) {
            auto it = converted.constFind(t.deadline);
            if (it == converted.constEnd()) {
                it = converted.insert(t.deadline, MakeKey(t, column));
            }
            SortKey key = *it;
            // The cached key points at the first task that had this text, so each copy is pointed
            // at its own task's deadline instead.
            key.text = &t.deadline;
            keys.push_back(key);
        }
    } else {
        for (const TodoTask& t : tasks) {
            keys.push_back(MakeKey(t, column));
        }
    }
    // Multiplying by -1 flips only nonzero results, so equal keys still give 0 and the left
    // element stays first in both directions.
    const int sign = ascending ? 1 : -1;
    // Bottom-up merge sort of positions: stable, and its bounds never depend
    // on what the comparison answers.
    std::vector<std::size_t> order(n);
    std::vector<std::size_t> merged(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    // Runs of width 1, 2, 4 and so on are merged in pairs. With n = 5 the passes use widths 1, 2
    // and 4, and the last merges [0,4) with [4,5). Each pass fills all n slots of merged before
    // the swap.
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t out = lo;
            while (i < mid && j < hi) {
                // Take from the right only when it comes strictly first.
                if (sign * CompareKeys(keys[order[j]], keys[order[i]], column) < 0) {
                    merged[out++] = order[j++];
                } else {
                    merged[out++] = order[i++];
                }
            }
            while (i < mid) {
                merged[out++] = order[i++];
            }
            while (j < hi) {
                merged[out++] = order[j++];
            }
        }
        order.swap(merged);
    }
    // order is a permutation of 0 to n-1, so each task is moved out exactly once. The keys now
    // point at moved-from tasks and must not be read after this.
    std::vector<TodoTask> sorted;
    sorted.reserve(n);
    for (std::size_t index : order) {
        sorted.push_back(std::move(tasks[index]));
    }
    tasks = std::move(sorted);
}

}  // namespace mw
