/*
 * Holds the history entries newest first and reads and writes them as records. Loading goes
 * through readAndKeep, which parses with ReadEntries; when the reader reports that the entry
 * fields are exactly as this code writes them and the version is not "[v1.0]", it also keeps the
 * loaded entry bytes as one Piece. Saving goes through contentParts: encodeNew encodes only the
 * entries added since the last save and prepends them as a Piece, and a freshly built header and
 * count go in front. m_head and m_kept own the bytes the returned views point into.
 */
#include "core/History.h"

#include <QFileInfo>

#include "storage/FieldCodec.h"
#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"

namespace mw {

void History::clear() {
    m_entries.clear();
    m_kept.clear();
    m_keptCount = 0;
}

void History::add(const QString& cDate, const QString& cTyp, const QString& cTitel,
                  const QString& cAktion) {
    // Only CR LF counts as a break here: "A\r\nB" keeps "A", while "A\nB" stays whole.
    const qsizetype breakAt = cTitel.indexOf(QLatin1String("\r\n"));
    // Prepending keeps the list newest first; the kept entries are the oldest m_keptCount, so
    // adding leaves them valid.
    m_entries.prepend({cDate, cTyp, breakAt < 0 ? cTitel : cTitel.left(breakAt), cAktion});
}

void History::Load_Verlauf(const QString& path, Prompter& prompter) {
    clear();
    LoadWithRecovery(
        path, ReaderKind::Detecting, prompter, [this](RecordReader& r) { readAndKeep(r); },
        [this] { clear(); });
}

void History::readFile(const QString& path) {
    clear();
    // A missing file leaves the history empty without raising an error.
    if (!QFileInfo::exists(path)) {
        return;
    }
    RecordReader reader(path, ReaderKind::Detecting);
    readAndKeep(reader);
}

void History::readAndKeep(RecordReader& r) {
    clear();
    qsizetype bodyStart = 0;
    ReadEntries(r, m_entries, &bodyStart);
    // The count line is written afresh; the entries' lines may stay as read.
    if (r.fieldsCanonical() && r.version() != QLatin1String("[v1.0]")) {
        // The piece shares the reader's content and covers the entry lines from bodyStart to where
        // reading stopped.
        m_kept.append({r.content(), bodyStart, r.position() - bodyStart});
        m_keptCount = m_entries.size();
    }
}

void History::ReadEntries(RecordReader& r, QList<HistoryEntry>& entries) {
    ReadEntries(r, entries, nullptr);
}

void History::ReadEntries(RecordReader& r, QList<HistoryEntry>& entries, qsizetype* bodyStart) {
    // "[v1.0]" files keep their entries as plain lines; a headerless file
    // (first line the bare count) has a plain count line too.
    const bool plain = r.version() == QLatin1String("[v1.0]");
    const qint64 count = r.intField(r.headerless());
    if (bodyStart) {
        *bodyStart = r.position();
        // Resetting here makes fieldsCanonical judge only the entry lines, not the header and
        // count.
        r.resetCanonical();
    }
    // Every entry takes at least four line ends: a damaged count reserves no more.
    entries.reserve(entries.size() +
                    qsizetype(qMin<qint64>(count, (r.content().size() - r.position()) / 4)));
    // The type and action words repeat: equal texts share one string.
    QString lastType;
    QString lastAction;
    for (qint64 i = 0; i < count; ++i) {
        HistoryEntry e;
        e.time = r.field(plain);
        e.type = r.field(plain);
        if (e.type == lastType) {
            // Assigning the earlier string makes equal texts share one buffer instead of each
            // keeping its own copy.
            e.type = lastType;
        } else {
            lastType = e.type;
        }
        e.title = r.field(plain);
        e.action = r.field(plain);
        if (e.action == lastAction) {
            e.action = lastAction;
        } else {
            lastAction = e.action;
        }
        entries.append(std::move(e));
    }
}

namespace {

// The entry's four field lines, each ended by CR LF.
void Encode(RecordWriter& w, const HistoryEntry& e) {
    w.field(e.time);
    w.field(e.type);
    w.field(e.title);
    w.field(e.action);
}

QByteArray Head(qsizetype count) {
    // A writer without a path serves only as a byte buffer here.
    RecordWriter w(QString{});
    w.header();
    w.intField(count);
    return w.content();
}

}  // namespace

void History::encodeNew() {
    // The newest entries are at the front, so the first `fresh` are the ones not yet kept;
    // example: 10 entries with 7 kept encodes entries 0 to 2.
    const qsizetype fresh = m_entries.size() - m_keptCount;
    if (fresh <= 0) {
        return;
    }
    RecordWriter w(QString{});
    for (qsizetype i = 0; i < fresh; ++i) {
        Encode(w, m_entries.at(i));
    }
    const QByteArray bytes = w.content();
    // New pieces go first because the file lists entries newest first.
    m_kept.prepend({bytes, 0, bytes.size()});
    m_keptCount = m_entries.size();
    // One small piece comes with every save; now and then they are joined (the
    // large piece of a loaded file stays as it is).
    constexpr qsizetype kMaxPieces = 64;
    // All pieces but the last are joined, leaving two; the last stays untouched, e.g. 65 pieces
    // become 2.
    if (m_kept.size() > kMaxPieces) {
        qsizetype total = 0;
        for (qsizetype i = 0; i + 1 < m_kept.size(); ++i) {
            total += m_kept.at(i).size;
        }
        QByteArray joined;
        joined.reserve(total);
        for (qsizetype i = 0; i + 1 < m_kept.size(); ++i) {
            joined += m_kept.at(i).view();
        }
        const Piece last = m_kept.last();
        m_kept = {{joined, 0, joined.size()}, last};
    }
}

QList<QByteArrayView> History::contentParts() {
    encodeNew();
    // The count changes with every added entry, so the header is rebuilt on each call and kept in
    // a member so the view into it stays valid.
    m_head = Head(m_entries.size());
    QList<QByteArrayView> parts;
    parts.reserve(m_kept.size() + 1);
    parts.append(m_head);
    for (const Piece& piece : m_kept) {
        parts.append(piece.view());
    }
    return parts;
}

QByteArray History::content(bool useCache) {
    // This path neither reads nor updates the kept pieces.
    if (!useCache) {
        RecordWriter w(QString{});
        w.header();
        w.intField(m_entries.size());
        for (const HistoryEntry& e : m_entries) {
            Encode(w, e);
        }
        return w.content();
    }
    const QList<QByteArrayView> parts = contentParts();
    qsizetype total = 0;
    for (const QByteArrayView& part : parts) {
        total += part.size();
    }
    QByteArray out;
    out.reserve(total);
    for (const QByteArrayView& part : parts) {
        out += part;
    }
    return out;
}

void History::Save_Verlauf(const QString& path, bool createCopies) {
    WriteFileAtomically(path, contentParts(), createCopies);
}

int History::TypeColor(const QString& type) {
    static const QList<std::pair<QString, int>> colors = {
        {QStringLiteral("Erinnerung"), 0xF5FAFE}, {QStringLiteral("Notiz"), 0xFFFFF2},
        {QStringLiteral("Idee"), 0xF5FFEC},       {QStringLiteral("Termin"), 0xFFF5F2},
        {QStringLiteral("Planung"), 0xF2FFF8},    {QStringLiteral("Jahrestag"), 0xFFF8F0},
        {QStringLiteral("Adresse"), 0xFFF8EC},    {QStringLiteral("Passwort"), 0xFFFFDD},
        {QStringLiteral("Aufgabe"), 0xF4F8FB},
    };
    // Types are matched by exact text; any other type, including an empty one, gets -1.
    for (const auto& [name, color] : colors) {
        if (name == type) {
            return color;
        }
    }
    return -1;
}

}  // namespace mw
