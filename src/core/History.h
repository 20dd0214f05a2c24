#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace mw {

class Prompter;
class RecordReader;

// One line of the history: time text, type word, first line of the title,
// action word.
struct HistoryEntry {
    QString time;
    QString type;
    QString title;
    QString action;
};

// The history list ("Verlauf"), newest first, and its file "hisdata.mwk".
// The history only grows and every entry rewrites the whole file, so the
// encoded lines of the entries already written (or loaded unchanged from the
// file) are kept: a save encodes only the entries added since the last one and
// writes the kept bytes as they are.
class History {
  public:
    const QList<HistoryEntry>& entries() const { return m_entries; }
    void clear();

    // Puts the entry on top; only the title's first line is kept.
    void add(const QString& cDate, const QString& cTyp, const QString& cTitel,
             const QString& cAktion);

    // Reads the file (a missing file leaves the history empty; a damaged one
    // goes through the recovery dialog). Headerless first-generation files,
    // whose first line is the bare count, are read as plain text.
    void Load_Verlauf(const QString& path, Prompter& prompter);
    // Reads the file as Load_Verlauf does, without the recovery dialog (a
    // missing file leaves the history empty); throws LoadError / CodecError.
    // Touches nothing but this object, so a worker thread may run it.
    void readFile(const QString& path);
    // Reads the count and the entries of an opened history file, appending
    // each entry as it is read; throws LoadError / CodecError.
    static void ReadEntries(RecordReader& reader, QList<HistoryEntry>& entries);
    // The same; `bodyStart` receives the offset of the first entry's line.
    static void ReadEntries(RecordReader& reader, QList<HistoryEntry>& entries,
                            qsizetype* bodyStart);

    // Writes the whole history; throws SaveError.
    void Save_Verlauf(const QString& path, bool createCopies);

    // The file's bytes as Save_Verlauf writes them. `useCache` false encodes
    // every entry afresh (the result is the same).
    QByteArray content(bool useCache = true);
    // The same bytes in pieces (header and count, new entries, kept entries);
    // they stay valid until the history changes.
    QList<QByteArrayView> contentParts();

    // The background colour (0xRRGGBB) of a type's rows, or -1 for the list's
    // default.
    static int TypeColor(const QString& type);

  private:
    // Reads the entries and, when the file holds them exactly as this system
    // writes them, keeps their bytes.
    void readAndKeep(RecordReader& reader);
    // Encodes the entries not yet kept and keeps them.
    void encodeNew();

    QList<HistoryEntry> m_entries;
    // Encoded lines (four fields, each ended by CR LF) of the oldest
    // m_keptCount entries, in file order: the first piece holds the newest of
    // them. Entries are only ever added on top, so what is kept stays valid
    // until the list is emptied.
    struct Piece {
        QByteArray bytes;  // shared with the file's content for a loaded file
        qsizetype offset = 0;
        qsizetype size = 0;
        QByteArrayView view() const { return QByteArrayView(bytes).sliced(offset, size); }
    };
    QList<Piece> m_kept;
    qsizetype m_keptCount = 0;
    QByteArray m_head;  // header and count of the last content parts
};

}  // namespace mw
