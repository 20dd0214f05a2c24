#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

#include "storage/MessageError.h"

namespace mw {

class FieldDecoder;
class FieldEncoder;

// The version text of this program; every file it writes starts with "[v3.3]".
inline const QString kVersionText = QStringLiteral("v3.3");
QString VersionHeader();

// A detecting reader takes line 1 as the version when it contains "[v" and
// reads a headerless file as "[v1.0]"; a requiring reader always takes line 1.
enum class ReaderKind { Detecting, Requiring };

// A failure while reading a record file (cannot open, a field does not decode,
// a value does not read, the file ends early).
class LoadError : public MessageError {
  public:
    using MessageError::MessageError;
};

// A failure while writing a record file; the previous file is left intact.
class SaveError : public MessageError {
  public:
    using MessageError::MessageError;
};

// Reads a record file line by line. The whole file is read on construction and
// kept as bytes; each line is found and converted when it is read.
class RecordReader {
  public:
    // Throws LoadError when the file cannot be opened or read.
    RecordReader(const QString& path, ReaderKind kind);
    // Reads from bytes already in memory (tests, the data tool).
    RecordReader(const QByteArray& content, ReaderKind kind, const QString& path = {});

    const QString& path() const { return m_path; }
    // The file's version as its reader sees it ("[v1.0]" for a headerless file).
    const QString& version() const { return m_version; }
    bool headerless() const { return m_headerless; }
    // True when the version is one of `older` (exact text).
    bool versionIn(const QStringList& older) const { return older.contains(m_version); }

    bool atEnd() const { return m_pos >= m_content.size(); }
    int lineNumber() const { return int(m_next) + 1; }  // 1-based number of the next line

    // The next line as it stands; throws LoadError at the end of the file.
    QString rawLine();
    // The next line's bytes (valid while the reader lives); throws LoadError at
    // the end of the file.
    QByteArrayView rawBytes();

    // The file's bytes and the offset of the next line in them.
    const QByteArray& content() const { return m_content; }
    qsizetype position() const { return m_pos; }
    // True when every field read so far through field() is exactly the line
    // (with its CR LF) that RecordWriter::field writes for the decoded text, so
    // that those bytes may be written again unchanged.
    bool fieldsCanonical() const { return m_canonical; }
    void resetCanonical() { m_canonical = true; }
    // The next line through Decode64 with the file's version.
    QString field();
    // The next line as plain text (plain == true) or through Decode64.
    QString field(bool plain);
    // The next line through DecodeWithKey; a block not readable with the key
    // gives the empty text.
    QString fieldWithKey(const QString& key);

    // Typed fields; each throws LoadError when its text does not read.
    qint64 intField(bool plain = false);
    bool flagField(bool plain = false);
    double dateTimeNumberField(bool plain = false);

  private:
    void readHeader(ReaderKind kind);
    [[noreturn]] void fail(const QString& what) const;

    QString m_path;
    QString m_version;
    bool m_headerless = false;
    bool m_legacy = false;  // fields in the legacy text form
    QByteArray m_content;
    qsizetype m_pos = 0;   // offset of the next line
    qsizetype m_next = 0;  // 0-based number of the next line
    bool m_lastEndedCrLf = false;
    bool m_canonical = true;
    std::shared_ptr<FieldDecoder> m_decoder;  // the field key, derived once per file
};

// Collects a record file's lines and writes them crash-safely.
class RecordWriter {
  public:
    explicit RecordWriter(const QString& path);
    ~RecordWriter();

    const QString& path() const { return m_path; }

    void header();                      // "[v3.3]"
    void rawLine(const QString& line);  // unchanged
    void field(const QString& text);    // through Encode64
    void fieldWithKey(const QString& text, const QString& key);
    void intField(qint64 value);
    void flagField(bool value);
    void dateTimeNumberField(double days);

    // The file's bytes as they will be written (CR LF after each line).
    QByteArray content() const { return m_content; }

    // Writes the file: new content to a temporary file in the same folder,
    // flushed to disk; with createCopies the previous file's content becomes the
    // ".bak" companion (the file itself is never removed); the temporary file
    // is renamed over the file; the folder is flushed. Throws SaveError and
    // leaves the previous file intact when anything fails.
    void commit(bool createCopies);

  private:
    QString m_path;
    QByteArray m_content;
    std::unique_ptr<FieldEncoder> m_encoder;  // the field key, derived once per file
};

// Companion names: "remdata.mwk" -> "remdata.bak" / "remdata.err".
QString BackupPath(const QString& path);
QString ErrorPath(const QString& path);

// Writes bytes to a file crash-safely (see RecordWriter::commit).
void WriteFileAtomically(const QString& path, const QByteArray& content, bool createCopies);
// The same for content given in pieces, written one after the other.
void WriteFileAtomically(const QString& path, const QList<QByteArrayView>& parts,
                         bool createCopies);

// Removes what saves killed before their end left in `folder` (ending in a
// separator): the temporary files beside record files and their backups. Call
// only while no other process saves there. Returns the names removed.
QStringList RemoveSaveLeftovers(const QString& folder);

// Creates a folder with all parents, readable by the owner only. Returns true
// when the folder exists afterwards.
bool MakeFolder(const QString& path);

}  // namespace mw
