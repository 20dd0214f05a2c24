#pragma once

#include <QByteArray>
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
// The history only grows and every entry rewrites the whole file, so each
// entry keeps its encoded lines: a save encodes only the entries added since
// the last one.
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
    // Reads the count and the entries of an opened history file, appending
    // each entry as it is read; throws LoadError / CodecError.
    static void ReadEntries(RecordReader& reader, QList<HistoryEntry>& entries);

    // Writes the whole history; throws SaveError.
    void Save_Verlauf(const QString& path, bool createCopies);

    // The file's bytes as Save_Verlauf writes them. `useCache` false encodes
    // every entry afresh (the result is the same).
    QByteArray content(bool useCache = true);

    // The background colour (0xRRGGBB) of a type's rows, or -1 for the list's
    // default.
    static int TypeColor(const QString& type);

  private:
    // The entry's four field lines, each ended by CR LF.
    static QByteArray encode(const HistoryEntry& e);

    QList<HistoryEntry> m_entries;
    // Encoded lines of the oldest entries, in file order from the end of the
    // list: m_encoded[i] belongs to m_entries[size - 1 - i]. Entries are only
    // ever added on top, so the cache stays valid until the list is emptied.
    QList<QByteArray> m_encoded;
};

}  // namespace mw
