#include "core/History.h"

#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"

namespace mw {

void History::add(const QString& cDate, const QString& cTyp, const QString& cTitel,
                  const QString& cAktion) {
    const qsizetype breakAt = cTitel.indexOf(QLatin1String("\r\n"));
    m_entries.prepend({cDate, cTyp, breakAt < 0 ? cTitel : cTitel.left(breakAt), cAktion});
}

void History::Load_Verlauf(const QString& path, Prompter& prompter) {
    m_entries.clear();
    LoadWithRecovery(
        path, ReaderKind::Detecting, prompter,
        [this](RecordReader& r) {
            // "[v1.0]" files keep their entries as plain lines; a headerless
            // file has a plain count line too.
            const bool plain = r.version() == QLatin1String("[v1.0]");
            const qint64 count = r.intField(r.headerless());
            for (qint64 i = 0; i < count; ++i) {
                HistoryEntry e;
                e.time = r.field(plain);
                e.type = r.field(plain);
                e.title = r.field(plain);
                e.action = r.field(plain);
                m_entries.append(e);
            }
        },
        [this] { m_entries.clear(); });
}

void History::Save_Verlauf(const QString& path, bool createCopies) {
    RecordWriter w(path);
    w.header();
    w.intField(m_entries.size());
    for (const HistoryEntry& e : m_entries) {
        w.field(e.time);
        w.field(e.type);
        w.field(e.title);
        w.field(e.action);
    }
    w.commit(createCopies);
}

}  // namespace mw
