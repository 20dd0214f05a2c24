#pragma once

#include <QList>
#include <QString>

namespace mw {

class Prompter;

// One line of the history: time text, type word, first line of the title,
// action word.
struct HistoryEntry {
    QString time;
    QString type;
    QString title;
    QString action;
};

// The history list ("Verlauf"), newest first, and its file "hisdata.mwk".
class History {
  public:
    const QList<HistoryEntry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // Puts the entry on top; only the title's first line is kept.
    void add(const QString& cDate, const QString& cTyp, const QString& cTitel,
             const QString& cAktion);

    void Load_Verlauf(const QString& path, Prompter& prompter);
    void Save_Verlauf(const QString& path, bool createCopies);

  private:
    QList<HistoryEntry> m_entries;
};

}  // namespace mw
