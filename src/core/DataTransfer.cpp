/*
 * Copies, clears and replaces a data folder's user files. CopyFileChecked streams a file into a
 * QSaveFile, syncs and commits it, then hashes the written target and compares it with the SHA-256
 * of the bytes read; CopyFiles and StagedReplace::stage build on it. StagedReplace is driven as
 * stage, moveAside, moveIn, then finish or rollback. The folder holding the old files is renamed
 * from ".previous-" to ".aside-" to ".done-", so that RecoverInterruptedReplace can tell at the
 * next start how far a killed replacement came. TestTransferFault lets tests make the Copy, Remove
 * and Move steps fail for chosen names.
 */
#include "core/DataTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace mw {

namespace {

// Bytes read per step; it also sets how often progress is reported inside a file: a 1 MiB file
// reports four times.
constexpr qint64 kChunk = 256 * 1024;

bool Fails(TransferStep step, const QString& name) {
    // An unset hook is an empty std::function, which tests false, so nothing fails outside tests.
    return TestTransferFault() && TestTransferFault()(step, name);
}

// A path with links resolved; for a path that does not exist yet, its
// nearest existing parent resolved and the rest appended.
QString Resolved(const QString& path) {
    // Example: for "/data/new/sub" where only "/data" exists, the loop climbs to "/data" with rest
    // ["new", "sub"]; "/data" is canonicalised and both parts are appended again.
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    QString current = absolute;
    while (!QFileInfo::exists(current)) {
        const QFileInfo info(current);
        const QString parent = info.absolutePath();
        // At the root the parent equals the path itself, so the climb stops even when nothing
        // along it exists.
        if (parent == current) {
            break;
        }
        rest.prepend(info.fileName());
        current = parent;
    }
    QString canonical = QFileInfo(current).canonicalFilePath();
    // canonicalFilePath returns an empty text when it cannot resolve; the cleaned absolute path is
    // used instead.
    if (canonical.isEmpty()) {
        canonical = current;
    }
    for (const QString& part : rest) {
        canonical = QDir::cleanPath(canonical + QLatin1Char('/') + part);
    }
    return canonical;
}

// The trailing "/" keeps "/data2" from counting as inside "/data"; the root is handled apart
// because "/" + "/" would be "//", which no cleaned path starts with.
bool Inside(const QString& inner, const QString& outer) {
    if (outer == QLatin1String("/")) {
        return true;
    }
    return inner.startsWith(outer + QLatin1Char('/'));
}

// Renames over an existing file (the system's rename replaces the target).
bool RenameOver(const QString& from, const QString& to) {
    // Unlike QFile::rename, which fails when the target exists, this replaces it; within one file
    // system the replacement is atomic.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QByteArray HashOf(const QString& path, bool& ok) {
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // `ok` is false when the open or the read failed; the returned hash then covers at most part
    // of the file and must not be compared.
    ok = f.open(QIODevice::ReadOnly) && hash.addData(&f);
    return hash.result();
}

// A new empty folder inside `parent` whose name starts with `prefix`.
QString MakeWorkFolder(const QString& parent, const QString& prefix) {
    // QTemporaryDir replaces "XXXXXX" with random characters. `parent` is joined as plain text, so
    // it has to end in "/".
    QTemporaryDir dir(parent + prefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        return {};
    }
    // Without this the folder would be deleted when `dir` goes out of scope; callers remove it
    // themselves.
    dir.setAutoRemove(false);
    return WithSlash(dir.path());
}

}  // namespace

TransferFaultHook& TestTransferFault() {
    // One hook for the whole process, created empty on first use.
    static TransferFaultHook hook;
    return hook;
}

QString WithSlash(const QString& folder) {
    // An empty text stays empty, so it never turns into the root "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) {
        return folder;
    }
    return folder + QLatin1Char('/');
}

QStringList UserFiles(const QString& folder) {
    if (folder.isEmpty()) {
        return {};
    }
    const QDir dir(folder);
    return dir.entryList({QStringLiteral("*.mwk"), QStringLiteral("*.bak")},
                         QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool FoldersOverlap(const QString& a, const QString& b) {
    const QString ra = Resolved(a);
    const QString rb = Resolved(b);
    // Both directions are checked, so the order of the arguments does not matter.
    return ra == rb || Inside(ra, rb) || Inside(rb, ra);
}

bool SameFolder(const QString& a, const QString& b) {
    return Resolved(a) == Resolved(b);
}

QStringList ClearFolder(const QString& folder, const QStringList& keep) {
    QStringList failed;
    const QDir dir(folder);
    for (const QString& name : UserFiles(folder)) {
        if (keep.contains(name)) {
            continue;
        }
        // The hook is asked before the removal; a name that fails is recorded and the remaining
        // files are still tried.
        if (Fails(TransferStep::Remove, name) || !QFile::remove(dir.filePath(name))) {
            failed << name;
        }
    }
    return failed;
}

qint64 TotalSize(const QString& folder, const QStringList& names) {
    qint64 total = 0;
    const QDir dir(folder);
    for (const QString& name : names) {
        // A missing file reports size 0 and adds nothing.
        total += QFileInfo(dir.filePath(name)).size();
    }
    return total;
}

bool CopyFileChecked(const QString& source, const QString& target, const TransferProgress& progress,
                     qint64& done, qint64 total, bool executable) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    // QSaveFile writes to a temporary file beside the target and replaces the target only at
    // commit(); cancelWriting() discards the temporary file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QString name = QFileInfo(source).fileName();
    while (true) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            // An empty chunk means either the end or an error; checking both the error state and
            // atEnd() keeps a short read from being taken for a complete copy.
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                out.cancelWriting();
                return false;
            }
            break;
        }
        hash.addData(chunk);
        // A partial write counts as failure.
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
        done += chunk.size();
        if (progress) {
            progress(done, total);
        }
    }
    const QByteArray sourceHash = hash.result();
    // The data is flushed and synced to disk before commit() renames it into place; the Copy fault
    // is checked only after every chunk was written.
    if (Fails(TransferStep::Copy, name) || !out.flush() || ::fsync(out.handle()) != 0) {
        out.cancelWriting();
        return false;
    }
    // The copy's permissions do not follow the source: the owner may read and write, and may
    // execute only when `executable` is set.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) {
        perms |= QFileDevice::ExeOwner;
    }
    out.setPermissions(perms);
    if (!out.commit()) {
        return false;
    }
    // The copy must hold exactly what was read.
    bool ok = false;
    // The committed file is read back from disk, so a hash mismatch reveals bytes that changed on
    // the way to storage.
    const QByteArray targetHash = HashOf(target, ok);
    return ok && targetHash == sourceHash;
}

QStringList CopyFiles(const QString& from, const QString& to, const QStringList& names,
                      const TransferProgress& progress) {
    QStringList failed;
    const QDir src(from);
    const QDir dst(to);
    // The total is summed from the source sizes before copying, so the progress fraction has a
    // fixed denominator.
    const qint64 total = TotalSize(from, names);
    qint64 done = 0;
    for (const QString& name : names) {
        const qint64 before = done;
        if (!CopyFileChecked(src.filePath(name), dst.filePath(name), progress, done, total)) {
            failed << name;
            // A failed file counts as done for the progress bar.
            done = before + QFileInfo(src.filePath(name)).size();
        }
        if (progress) {
            // Reported once after each file, whether it succeeded or failed.
            progress(done, total);
        }
    }
    return failed;
}

StagedReplace::StagedReplace(const QString& dataFolder, const QStringList& keep)
    : m_data(WithSlash(dataFolder)), m_keep(keep) {}

StagedReplace::~StagedReplace() {
    if (!m_staging.isEmpty()) {
        // The staging folder is removed whatever happened; staged copies not moved in are lost
        // with it.
        QDir(m_staging).removeRecursively();
    }
    // rmdir removes only an empty folder, so this never deletes old files; it is skipped while
    // names are still aside or rollback asked to keep the folder.
    if (!m_previous.isEmpty() && !m_keepPrevious && m_movedAside.isEmpty()) {
        QDir().rmdir(m_previous);
    }
}

QStringList StagedReplace::stage(const QString& source, const QStringList& names,
                                 const TransferProgress& progress) {
    // The staging folder lies inside the data folder, so moveIn's renames stay within one file
    // system.
    m_staging = MakeWorkFolder(m_data, QStringLiteral(".staging-"));
    if (m_staging.isEmpty()) {
        // Without a staging folder every name counts as failed, and a placeholder name is returned
        // when `names` is empty so the result is still non-empty.
        return names.isEmpty() ? QStringList{QStringLiteral("(Zwischenordner)")} : names;
    }
    const QStringList failed = CopyFiles(WithSlash(source), m_staging, names, progress);
    for (const QString& name : names) {
        if (!failed.contains(name)) {
            // Only names copied and verified are staged; moveIn moves only these.
            m_staged << name;
        }
    }
    return failed;
}

namespace {

// The list of moved names, written into the folder of old files before it is renamed to ".aside-".
const QString kNamesFile = QStringLiteral(".names");

// Moves the old files of a replacement back into the data folder: each old
// name comes back (over a new file of that name), and new files of names that
// did not exist before go, when `names` lists the old ones. Returns the names
// that stay behind.
QStringList PutBack(const QString& data, const QString& aside, const QStringList& keep,
                    const QStringList* names) {
    // With the list, every user file not kept and not an old name is a new one and is removed; new
    // files that share an old name are replaced by the rename below.
    if (names) {
        for (const QString& name : UserFiles(data)) {
            if (!keep.contains(name) && !names->contains(name)) {
                QFile::remove(data + name);
            }
        }
    }
    QStringList failed;
    // Listing plain files only, the names list excluded, brings back exactly what was moved aside.
    for (const QString& name : QDir(aside).entryList(QDir::Files | QDir::Hidden)) {
        if (name != kNamesFile && !RenameOver(aside + name, data + name)) {
            failed << name;
        }
    }
    return failed;
}

QStringList ReadNames(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // SkipEmptyParts drops the empty piece after the trailing newline.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WriteNames(const QString& file, const QStringList& names) {
    // POSIX calls are used so the list can be synced to disk with fsync; 0600 makes it readable by
    // the owner only.
    const int fd =
        ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Example: ["a.mwk", "b.bak"] becomes "a.mwk\nb.bak\n".
    const QByteArray text = names.join(QLatin1Char('\n')).toUtf8() + '\n';
    bool ok =
        ::write(fd, text.constData(), std::size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    // The descriptor is closed even when the write failed; the result is false when either step
    // failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace

bool StagedReplace::renamePrevious(const QString& prefix) {
    const QString from = m_previous.chopped(1);  // without the trailing "/"
    // The part after the first "-" is the random suffix, so ".previous-Ab12Cd" with prefix
    // ".aside-" becomes ".aside-Ab12Cd".
    const QString to = m_data + prefix + QFileInfo(from).fileName().section(QLatin1Char('-'), 1);
    // The fault hook sees the prefix as the file name, so tests can fail one stage rename by
    // itself.
    if (Fails(TransferStep::Move, prefix) || !RenameOver(from, to)) {
        return false;
    }
    m_previous = WithSlash(to);
    return true;
}

QStringList StagedReplace::moveAside() {
    m_previous = MakeWorkFolder(m_data, QStringLiteral(".previous-"));
    if (m_previous.isEmpty()) {
        return {QStringLiteral("(Zwischenordner)")};
    }
    // Moves back only the names already moved; failures of those renames are not reported.
    const auto putBack = [this] {
        for (const QString& moved : std::as_const(m_movedAside)) {
            RenameOver(m_previous + moved, m_data + moved);
        }
        m_movedAside.clear();
    };
    for (const QString& name : UserFiles(m_data)) {
        if (m_keep.contains(name)) {
            continue;
        }
        // The first failure stops the loop, puts back what moved, and reports only that name.
        if (Fails(TransferStep::Move, name) || !RenameOver(m_data + name, m_previous + name)) {
            putBack();
            return {name};
        }
        m_movedAside << name;
    }
    // Every old file is aside: from now on an interruption puts them back
    // and removes what came new.
    if (!WriteNames(m_previous + kNamesFile, m_movedAside) ||
        !renamePrevious(QStringLiteral(".aside-"))) {
        QFile::remove(m_previous + kNamesFile);
        putBack();
        return {QStringLiteral("(Zwischenordner)")};
    }
    return {};
}

QStringList StagedReplace::moveIn() {
    QStringList failed;
    // A failed name does not stop the others; the caller rolls back.
    for (const QString& name : std::as_const(m_staged)) {
        if (Fails(TransferStep::Move, name) || !RenameOver(m_staging + name, m_data + name)) {
            failed << name;
        }
    }
    // Every new file is in place: from now on an interruption keeps them.
    if (failed.isEmpty() && !renamePrevious(QStringLiteral(".done-"))) {
        failed << QStringLiteral("(Zwischenordner)");
    }
    return failed;
}

QStringList StagedReplace::rollback() {
    QStringList failed;
    // Every user file that is neither kept nor an old name is new and is removed; new files with
    // an old name are replaced when the old ones come back.
    for (const QString& name : UserFiles(m_data)) {
        if (!m_keep.contains(name) && !m_movedAside.contains(name)) {
            QFile::remove(m_data + name);
        }
    }
    QStringList still;
    for (const QString& name : std::as_const(m_movedAside)) {
        if (!RenameOver(m_previous + name, m_data + name)) {
            failed << name;
            still << name;
        }
    }
    m_movedAside = still;
    // Setting this when files could not be put back stops the destructor from removing the folder
    // that still holds them.
    m_keepPrevious = !still.isEmpty();
    if (!m_keepPrevious) {
        // Nothing is left aside: no later start may take the folder for an
        // interrupted replacement.
        QFile::remove(m_previous + kNamesFile);
        QDir().rmdir(m_previous);
    }
    return failed;
}

void StagedReplace::finish() {
    if (!m_previous.isEmpty()) {
        // The old files are deleted for good here, so call it only after moveIn succeeded.
        QDir(m_previous).removeRecursively();
        m_previous.clear();
    }
    m_movedAside.clear();
    if (!m_staging.isEmpty()) {
        QDir(m_staging).removeRecursively();
        m_staging.clear();
    }
}

// The folder kinds are handled in the order ".done-", ".aside-", ".previous-", ".staging-", each
// found by name among the data folder's hidden subfolders.
QStringList RecoverInterruptedReplace(const QString& dataFolder, const QStringList& keep) {
    const QString data = WithSlash(dataFolder);
    const QDir dir(data);
    const QDir::Filters folders = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    QStringList failed;
    // All new files were in place: the old ones go.
    for (const QString& name : dir.entryList({QStringLiteral(".done-*")}, folders)) {
        QDir(data + name).removeRecursively();
    }
    // All old files were aside: they come back, the new ones go.
    for (const QString& name : dir.entryList({QStringLiteral(".aside-*")}, folders)) {
        const QString aside = data + name + QLatin1Char('/');
        // Without its list (it could not be read) nothing is removed.
        const QStringList names = ReadNames(aside + kNamesFile);
        failed << PutBack(data, aside, keep, names.isEmpty() ? nullptr : &names);
        if (failed.isEmpty()) {
            QDir(aside).removeRecursively();
        }
    }
    // Old files were being moved aside: those moved come back.
    for (const QString& name : dir.entryList({QStringLiteral(".previous-*")}, folders)) {
        const QString previous = data + name + QLatin1Char('/');
        // A ".previous-" folder has no list and the new files had not been moved in yet, so
        // nothing is removed; only the moved files come back.
        const QStringList left = PutBack(data, previous, keep, nullptr);
        failed << left;
        if (left.isEmpty()) {
            QDir(previous).removeRecursively();
        }
    }
    for (const QString& name : dir.entryList({QStringLiteral(".staging-*")}, folders)) {
        // Staged copies are never used after an interruption.
        QDir(data + name).removeRecursively();
    }
    return failed;
}

}  // namespace mw
