#include "storage/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "storage/Ansi.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"
#include "storage/LoadWithRecovery.h"
#include "storage/ValueText.h"
#include "storage/WriteFault.h"

namespace mw {

// Gives "[v3.3]" for kVersionText "v3.3".
QString VersionHeader() {
    return QLatin1Char('[') + kVersionText + QLatin1Char(']');
}

namespace {

// Only a ".mwk" ending of any case is stripped: "remdata.mwk" with ".bak" gives "remdata.bak",
// while "notes.txt" gives "notes.txt.bak" in the same folder.
QString Companion(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".mwk"), Qt::CaseInsensitive)) {
        base.chop(4);
    }
    return info.dir().filePath(base + extension);
}

// German text for the reason a write failed.
QString Reason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz frei.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Der Zugriff wurde verweigert.");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("Der Ordner existiert nicht.");
        case EROFS:
            return QStringLiteral("Der Datenträger ist schreibgeschützt.");
        case EIO:
            return QStringLiteral("Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.");
        // Unlisted errors show their number and the system text.
        default:
            return QStringLiteral("Systemfehler %1 (%2).")
                .arg(error)
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

[[noreturn]] void FailSave(const QString& path, int error) {
    throw SaveError(QStringLiteral("Die Datei\r\n\r\n%1\r\n\r\nkonnte nicht gespeichert werden. %2")
                        .arg(QDir::toNativeSeparators(path), Reason(error)));
}

// Fails with the given errno when a test asked for a fault at this step.
int Faulted(WriteStep step, const QString& path) {
    // With no hook installed no step fails; otherwise the hook's result is the errno to fail with,
    // and 0 lets the step run.
    return TestWriteFault() ? TestWriteFault()(step, path) : 0;
}

// Loops over short writes and retries on EINTR; any other error returns false with errno still set
// for the caller.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void SyncFolder(const QString& folder) {
    // Flushes the folder entry so the rename survives a crash; a folder that cannot be opened is
    // skipped silently.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Makes a temporary name beside `path` and creates the file exclusively.
int CreateTemporary(const QString& path, QByteArray& tempName) {
    // Names look like "remdata.mwk.tmp<pid>_<attempt>". O_EXCL never reuses an existing file; only
    // EEXIST moves on to the next attempt, and any other error returns -1 at once with errno set.
    // After 100 taken names, errno is set to EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = QFile::encodeName(path) + ".tmp" + QByteArray::number(::getpid()) + "_" +
                   QByteArray::number(attempt);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Gives the current content of `file` the name `backup` without removing
// `file`: a hard link (or a copy where links are not possible) under a
// temporary name, renamed over the old backup.
bool KeepAsBackup(const QByteArray& file, const QByteArray& backup) {
    // The temporary backup name has no attempt suffix, so a leftover from an earlier run is
    // unlinked first, or link would fail with EEXIST.
    QByteArray temp = backup + ".tmp" + QByteArray::number(::getpid());
    ::unlink(temp.constData());
    // Where a hard link cannot be made, the content is copied and flushed to disk before it may
    // replace the backup.
    if (::link(file.constData(), temp.constData()) != 0) {
        QFile source(QFile::decodeName(file));
        if (!source.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray content = source.readAll();
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        const bool ok = WriteAll(fd, content.constData(), content.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(temp.constData());
            return false;
        }
    }
    // The rename replaces the old backup atomically, so a backup exists at every moment.
    if (::rename(temp.constData(), backup.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

}  // namespace

QString BackupPath(const QString& path) {
    return Companion(path, QStringLiteral(".bak"));
}
QString ErrorPath(const QString& path) {
    return Companion(path, QStringLiteral(".err"));
}

// The pattern matches "remdata.mwk.tmp123_0" and "remdata.bak.tmp123" but never "remdata.mwk" or
// "remdata.bak"; the "*.tmp*" filter only narrows the listing before the pattern decides.
QStringList RemoveSaveLeftovers(const QString& folder) {
    // "remdata.mwk.tmp<pid>_<n>" (the new content) and "remdata.bak.tmp<pid>"
    // (the next backup); never a record file or a backup itself.
    static const QRegularExpression temp(QStringLiteral("^.+\\.(mwk|bak)\\.tmp[0-9]+(_[0-9]+)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (temp.match(name).hasMatch() && QFile::remove(dir.filePath(name))) {
            removed << name;
        }
    }
    return removed;
}

bool MakeFolder(const QString& path) {
    // An empty path is refused instead of being read as the current folder.
    if (path.isEmpty()) {
        return false;
    }
    QDir dir(path);
    // An existing folder is accepted as it is; its permissions are not changed.
    if (dir.exists()) {
        return true;
    }
    // Create parent by parent so every folder made here is the owner's only.
    const QString absolute = QDir::cleanPath(dir.absolutePath());
    // Each missing level is made with mode 0700, while existing parents keep theirs. Errors from
    // mkdir are ignored, and the final existence check alone decides the result.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (!QFileInfo::exists(current)) {
            ::mkdir(QFile::encodeName(current).constData(), 0700);
        }
    }
    return QDir(absolute).exists();
}

void WriteFileAtomically(const QString& path, const QByteArray& content, bool createCopies) {
    // A single buffer is passed as a one-piece list.
    WriteFileAtomically(path, QList<QByteArrayView>{content}, createCopies);
}

void WriteFileAtomically(const QString& path, const QList<QByteArrayView>& parts,
                         bool createCopies) {
    const auto writeParts = [&parts](int fd) {
        for (const QByteArrayView& part : parts) {
            if (!WriteAll(fd, part.data(), part.size())) {
                return false;
            }
        }
        return true;
    };
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray tempName;
    // The temporary file lies beside the target, so the final rename stays within one filesystem.
    int fd = CreateTemporary(path, tempName);
    if (fd < 0) {
        FailSave(path, errno);
    }
    // Order: fault hook, write, fault hook, fsync. On any failure the temporary file is closed and
    // removed before the SaveError, and the target is never touched.
    int error = 0;
    if ((error = Faulted(WriteStep::Write, path)) != 0 ||
        (!writeParts(fd) && (error = errno) != 0) ||
        (error = Faulted(WriteStep::Sync, path)) != 0 ||
        (::fsync(fd) != 0 && (error = errno) != 0)) {
        ::close(fd);
        ::unlink(tempName.constData());
        FailSave(path, error);
    }
    // close can still report an error; it counts as a failed save.
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(tempName.constData());
        FailSave(path, error);
    }
    const QByteArray target = QFile::encodeName(path);
    // A damaged file the user chose to keep never takes the good backup's place.
    const bool keptDamaged = TakeKeptDamaged(path);
    // Nor is it overwritten: what could not be read is set aside under a free
    // error name first, so a file that failed to load is never lost to a save.
    if (keptDamaged && QFileInfo::exists(path) && (error = SetAsideDamaged(path)) != 0) {
        ::unlink(tempName.constData());
        MarkKeptDamaged(path);
        FailSave(path, error);
    }
    // The backup step runs only when a previous file exists, and its result is ignored.
    if (createCopies && !keptDamaged && QFileInfo::exists(path)) {
        // As before, a backup that cannot be made does not stop the save.
        KeepAsBackup(target, QFile::encodeName(BackupPath(path)));
    }
    // Until this rename the target holds its old content; the rename swaps in the new content
    // atomically.
    if ((error = Faulted(WriteStep::Rename, path)) != 0 ||
        (::rename(tempName.constData(), target.constData()) != 0 && (error = errno) != 0)) {
        ::unlink(tempName.constData());
        if (keptDamaged) {
            MarkKeptDamaged(path);
        }
        FailSave(path, error);
    }
    // Runs only after a successful rename.
    SyncFolder(folder);
}

// ---- RecordWriter ----

RecordWriter::RecordWriter(const QString& path)
    : m_path(path), m_encoder(std::make_unique<FieldEncoder>(FieldKey())) {}

// Defined here, where FieldEncoder is a complete type, as std::unique_ptr needs for destruction.
RecordWriter::~RecordWriter() = default;

void RecordWriter::header() {
    rawLine(VersionHeader());
}

void RecordWriter::rawLine(const QString& line) {
    // Raw lines go through ToAnsi without field encoding.
    m_content += ToAnsi(line);
    m_content += "\r\n";
}

void RecordWriter::field(const QString& text) {
    // Fields share the one encoder made from FieldKey() at construction.
    m_encoder->append(m_content, text);
    m_content += "\r\n";
}

void RecordWriter::fieldWithKey(const QString& text, const QString& key) {
    // A line with its own key gets a fresh encoder on each call.
    FieldEncoder(key).append(m_content, text);
    m_content += "\r\n";
}

void RecordWriter::intField(qint64 value) {
    field(IntToText(value));
}
void RecordWriter::flagField(bool value) {
    field(FlagToText(value));
}
void RecordWriter::dateTimeNumberField(double days) {
    field(DateTimeNumberToText(days));
}

void RecordWriter::commit(bool createCopies) {
    // Everything collected so far is written in one piece; RecordWriter keeps its content, so
    // commit can be called again.
    WriteFileAtomically(m_path, m_content, createCopies);
}

// ---- RecordReader ----

RecordReader::RecordReader(const QString& path, ReaderKind kind) : m_path(path) {
    QFile file(path);
    // Open and read failures become LoadError with the system's reason, which the recovery loader
    // catches.
    if (!file.open(QIODevice::ReadOnly)) {
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    m_content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    readHeader(kind);
}

RecordReader::RecordReader(const QByteArray& content, ReaderKind kind, const QString& path)
    : m_path(path), m_content(content) {
    readHeader(kind);
}

void RecordReader::readHeader(ReaderKind kind) {
    if (kind == ReaderKind::Requiring) {
        m_version = atEnd() ? QString() : rawLine();
    } else {
        const qsizetype start = m_pos;
        const QString first = atEnd() ? QString() : rawLine();
        if (first.contains(QLatin1String("[v"))) {
            m_version = first;
        } else {
            m_version = QStringLiteral("[v1.0]");
            m_headerless = true;
            m_pos = start;  // line 1 is already the first field
            m_next = 0;
        }
    }
    m_legacy = IsLegacyVersion(m_version);
}

QByteArrayView RecordReader::rawBytes() {
    if (atEnd()) {
        // Counting the line that is missing makes the error name it: with three lines read, the
        // message says "Zeile 4".
        ++m_next;
        fail(QStringLiteral("Die Datei endet zu früh"));
    }
    // Lines end in CR LF; a lone CR or LF ends a line too.
    const char* data = m_content.constData();
    const qsizetype n = m_content.size();
    const qsizetype start = m_pos;
    // LF is found first and a CR is looked for only before it. "ab\r\ncd" ends at 2 and resumes at
    // 4; "ab\rcd\n" ends at 2 and resumes at 3, so "cd" is the next line; a final line without an
    // ending runs to the end of the content.
    const auto* lf =
        static_cast<const char*>(std::memchr(data + start, '\n', std::size_t(n - start)));
    qsizetype end = lf ? lf - data : n;
    const auto* cr =
        static_cast<const char*>(std::memchr(data + start, '\r', std::size_t(end - start)));
    if (cr) {
        end = cr - data;
        m_lastEndedCrLf = end + 1 < n && data[end + 1] == '\n';
        m_pos = end + (m_lastEndedCrLf ? 2 : 1);
    } else {
        m_lastEndedCrLf = false;
        m_pos = lf ? end + 1 : n;
    }
    ++m_next;
    // The view points into m_content and stays valid only while the reader lives.
    return QByteArrayView(data + start, end - start);
}

QString RecordReader::rawLine() {
    const QByteArrayView line = rawBytes();
    // fromRawData wraps the bytes without copying them before FromAnsi converts them.
    return FromAnsi(QByteArray::fromRawData(line.data(), line.size()));
}

void RecordReader::fail(const QString& what) const {
    // Called after rawBytes has counted the line, so m_next is the 1-based number of the line just
    // read: a failure on the first field of a headerless file reports "Zeile 1".
    throw LoadError(QStringLiteral("%1 (Zeile %2)").arg(what).arg(m_next));
}

QString RecordReader::field() {
    const QByteArrayView line = rawBytes();
    // Legacy text is never what RecordWriter::field writes, so it is never canonical.
    if (m_legacy) {
        m_canonical = false;
        return DecodeLegacy(FromAnsi(QByteArray::fromRawData(line.data(), line.size())));
    }
    if (line.isEmpty()) {
        // An empty line stays canonical only when it ended in CR LF, as the writer ends every
        // line.
        m_canonical = m_canonical && m_lastEndedCrLf;
        return QString();
    }
    if (!m_decoder) {
        // The decoder is made on the first non-empty encoded field only, so files without such
        // fields never derive the key.
        m_decoder = std::make_shared<FieldDecoder>(FieldKey());
    }
    QString text;
    bool canonical = false;
    const bool ok = m_decoder->decode(line, text, &canonical);
    m_canonical = m_canonical && canonical && m_lastEndedCrLf;
    // A line that does not decode gives the empty text here, not an exception.
    return ok ? text : QString();
}

QString RecordReader::field(bool plain) {
    if (!plain) {
        return field();
    }
    m_canonical = false;  // a plain line is written encoded
    return rawLine();
}

QString RecordReader::fieldWithKey(const QString& key) {
    // Keyed fields are outside the canonical check, which covers only field().
    m_canonical = false;
    QString text;
    if (!DecodeWithKey(rawLine(), key, text)) {
        return QString();
    }
    return text;
}

qint64 RecordReader::intField(bool plain) {
    qint64 value = 0;
    // The typed readers fail with the number of the line holding the value.
    if (!TextToInt(field(plain), value)) {
        fail(QStringLiteral("Keine gültige Zahl"));
    }
    return value;
}

bool RecordReader::flagField(bool plain) {
    bool value = false;
    // Uses the same plain or encoded choice, and the same failure on unreadable text, as intField.
    if (!TextToFlag(field(plain), value)) {
        fail(QStringLiteral("Kein gültiger Wahrheitswert"));
    }
    return value;
}

double RecordReader::dateTimeNumberField(bool plain) {
    double value = 0;
    // Uses the same plain or encoded choice, and the same failure on unreadable text, as intField.
    if (!TextToDateTimeNumber(field(plain), value)) {
        fail(QStringLiteral("Kein gültiger Zeitpunkt"));
    }
    return value;
}

}  // namespace mw
