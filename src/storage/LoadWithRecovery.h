#pragma once

#include <QString>
#include <functional>

#include "storage/RecordFile.h"

namespace mw {

class Prompter;

enum class LoadOutcome {
    Missing,         // no file: the module starts empty or with its defaults
    Loaded,          // read completely
    RestoredBackup,  // damaged, the backup was put in its place and read
    KeptPartial,     // damaged, the user kept what was read before the failure
    Emptied,         // damaged and no backup (or a damaged backup): warning shown
};

// Loads a record file that has recovery. `read` reads the module's fields from
// the reader, adding each record to the collection as it is read; `clear`
// empties the collection. On a failure the "Ladefehler" question (with a
// backup) or warning (without one) is shown through the prompter.
LoadOutcome LoadWithRecovery(const QString& path, ReaderKind kind, Prompter& prompter,
                             const std::function<void(RecordReader&)>& read,
                             const std::function<void()>& clear);

// The same recovery for a file in a format of its own (the calendar's
// iCalendar file): `read` reads the file at the path it is given and throws
// LoadError when it does not load.
LoadOutcome LoadFileWithRecovery(const QString& path, Prompter& prompter,
                                 const std::function<void(const QString& path)>& read,
                                 const std::function<void()>& clear);

// After the answer No the damaged file stays in place; its next save must not
// move it into the backup slot, where the good backup is. These track that.
// The same holds when nothing could be read and no backup helped: the
// collection starts empty, and the unread file is set aside by its next save
// (SetAsideDamaged) instead of being overwritten.
void MarkKeptDamaged(const QString& path);
bool TakeKeptDamaged(const QString& path);

// Keeps the file at `path` under a free error name (".err", ".1.err" ...) while
// it stays in place: hard link, else a copy. Returns 0 or the errno.
int SetAsideDamaged(const QString& path);

}  // namespace mw
