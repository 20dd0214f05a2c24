/*
 * Loads a file through a caller's read callback. When the callback throws LoadError or CodecError,
 * it offers the ".bak" companion, restores it if the user agrees and reads again, or else warns
 * and empties the collection. The kept-damaged set links loading to saving: a path marked here
 * makes the next WriteFileAtomically set the unread file aside and skip the backup step, and that
 * save consumes the mark through TakeKeptDamaged. Marks are keyed by absolute path under a mutex,
 * so marks made from any thread, or under any spelling of the same path, match.
 */
#include "storage/LoadWithRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <unistd.h>
#include <cerrno>

#include "storage/CodecError.h"
#include "storage/Prompter.h"
#include "storage/WriteFault.h"

namespace mw {

namespace {

QMutex g_keptMutex;
QSet<QString> g_kept;

QString Key(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// A free name for the damaged file: ".err", then ".1.err", ".2.err" ...
QString FreeErrorPath(const QString& path) {
    // With "remdata.mwk", ErrorPath gives "remdata.err"; chop(4) drops ".err", so the candidates
    // run "remdata.1.err", "remdata.2.err" until one does not exist.
    const QString first = ErrorPath(path);
    if (!QFileInfo::exists(first)) {
        return first;
    }
    QString base = first;
    base.chop(4);
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1.%2.err").arg(base).arg(i);
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

QString FailureText(const QString& path) {
    return QStringLiteral("Die folgende Datei konnte nicht geladen werden:\r\n\r\n") +
           QDir::toNativeSeparators(path);
}

}  // namespace

WriteFaultHook& TestWriteFault() {
    static WriteFaultHook hook;
    return hook;
}

void MarkKeptDamaged(const QString& path) {
    QMutexLocker lock(&g_keptMutex);
    g_kept.insert(Key(path));
}

bool TakeKeptDamaged(const QString& path) {
    QMutexLocker lock(&g_keptMutex);
    return g_kept.remove(Key(path));
}

int SetAsideDamaged(const QString& path) {
    const QString aside = FreeErrorPath(path);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) {
        return 0;
    }
    const int linkError = errno;
    if (QFile::copy(path, aside)) {
        return 0;
    }
    // The reported error is the one from link, since the copy gives no errno; EIO is used when
    // link left errno at zero.
    return linkError != 0 ? linkError : EIO;
}

LoadOutcome LoadWithRecovery(const QString& path, ReaderKind kind, Prompter& prompter,
                             const std::function<void(RecordReader&)>& read,
                             const std::function<void()>& clear) {
    return LoadFileWithRecovery(
        path, prompter,
        [&](const QString& file) {
            // The reader is built inside the callback, so a LoadError from its constructor (file
            // cannot be opened or read) also goes through the recovery below.
            RecordReader reader(file, kind);
            read(reader);
        },
        clear);
}

LoadOutcome LoadFileWithRecovery(const QString& path, Prompter& prompter,
                                 const std::function<void(const QString& path)>& read,
                                 const std::function<void()>& clear) {
    if (!QFileInfo::exists(path)) {
        return LoadOutcome::Missing;
    }
    // Only these two exception types start recovery; any other exception leaves this function
    // unhandled.
    try {
        read(path);
        return LoadOutcome::Loaded;
    } catch (const LoadError&) {
    } catch (const CodecError&) {
    }
    const QString backup = BackupPath(path);
    if (QFileInfo::exists(backup)) {
        const bool restore = prompter.question(
            QStringLiteral("Ladefehler"),
            FailureText(path) +
                QStringLiteral(
                    "\r\n\r\nSoll die letzte Sicherungskopie wiederhergestellt werden?"));
        if (!restore) {
            MarkKeptDamaged(path);
            return LoadOutcome::KeptPartial;
        }
        // The damaged file is set aside under a free name, never lost.
        if (QFile::rename(path, FreeErrorPath(path)) && QFile::rename(backup, path)) {
            clear();
            // The restored backup is read by this same function. The backup slot is now empty, so
            // a damaged backup is not offered again and ends as Emptied after the warning.
            const LoadOutcome again = LoadFileWithRecovery(path, prompter, read, clear);
            return again == LoadOutcome::Loaded ? LoadOutcome::RestoredBackup : again;
        }
    }
    prompter.warning(QStringLiteral("Ladefehler"), FailureText(path));
    clear();
    // If the first rename succeeded and the second failed, the file is gone; only a file still in
    // place is marked, so that its next save sets it aside.
    if (QFileInfo::exists(path)) {
        MarkKeptDamaged(path);
    }
    return LoadOutcome::Emptied;
}

}  // namespace mw
