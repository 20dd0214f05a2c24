#include "core/History.h"

#include "storage/FieldCodec.h"
#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"

namespace mw {

void History::clear() {
    m_entries.clear();
    m_encoded.clear();
}

void History::add(const QString& cDate, const QString& cTyp, const QString& cTitel,
                  const QString& cAktion) {
    const qsizetype breakAt = cTitel.indexOf(QLatin1String("\r\n"));
    m_entries.prepend({cDate, cTyp, breakAt < 0 ? cTitel : cTitel.left(breakAt), cAktion});
}

void History::Load_Verlauf(const QString& path, Prompter& prompter) {
    clear();
    LoadWithRecovery(
        path, ReaderKind::Detecting, prompter,
        [this](RecordReader& r) { ReadEntries(r, m_entries); }, [this] { clear(); });
}

void History::ReadEntries(RecordReader& r, QList<HistoryEntry>& entries) {
    // "[v1.0]" files keep their entries as plain lines; a headerless file
    // (first line the bare count) has a plain count line too.
    const bool plain = r.version() == QLatin1String("[v1.0]");
    const qint64 count = r.intField(r.headerless());
    for (qint64 i = 0; i < count; ++i) {
        HistoryEntry e;
        e.time = r.field(plain);
        e.type = r.field(plain);
        e.title = r.field(plain);
        e.action = r.field(plain);
        entries.append(e);
    }
}

QByteArray History::encode(const HistoryEntry& e) {
    RecordWriter w(QString{});
    w.field(e.time);
    w.field(e.type);
    w.field(e.title);
    w.field(e.action);
    return w.content();
}

QByteArray History::content(bool useCache) {
    RecordWriter w(QString{});
    w.header();
    w.intField(m_entries.size());
    QByteArray out = w.content();
    const qsizetype n = m_entries.size();
    if (useCache) {
        // Entries loaded from a file or added since the last save are encoded
        // once, from the oldest not yet cached up to the newest.
        while (m_encoded.size() < n) {
            m_encoded.append(encode(m_entries.at(n - 1 - m_encoded.size())));
        }
        qsizetype total = out.size();
        for (const QByteArray& lines : m_encoded) {
            total += lines.size();
        }
        out.reserve(total);
        for (qsizetype i = n - 1; i >= 0; --i) {
            out += m_encoded.at(i);
        }
    } else {
        for (const HistoryEntry& e : m_entries) {
            out += encode(e);
        }
    }
    return out;
}

void History::Save_Verlauf(const QString& path, bool createCopies) {
    WriteFileAtomically(path, content(true), createCopies);
}

int History::TypeColor(const QString& type) {
    static const QList<std::pair<QString, int>> colors = {
        {QStringLiteral("Erinnerung"), 0xF5FAFE}, {QStringLiteral("Notiz"), 0xFFFFF2},
        {QStringLiteral("Idee"), 0xF5FFEC},       {QStringLiteral("Termin"), 0xFFF5F2},
        {QStringLiteral("Planung"), 0xF2FFF8},    {QStringLiteral("Jahrestag"), 0xFFF8F0},
        {QStringLiteral("Adresse"), 0xFFF8EC},    {QStringLiteral("Passwort"), 0xFFFFDD},
        {QStringLiteral("Aufgabe"), 0xF4F8FB},
    };
    for (const auto& [name, color] : colors) {
        if (name == type) {
            return color;
        }
    }
    return -1;
}

}  // namespace mw
