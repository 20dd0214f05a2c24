// Writes the small notes, ideas and notepad files the tests read, in every
// layout the readers know. Run: make_notes_fixtures <folder>
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"
#include "storage/ValueText.h"
#include "support/LegacyText.h"
#include "support/TestFiles.h"

namespace {

// One file: an optional header, then fields in the form the version asks for.
class FixtureFile {
  public:
    // version empty: a headerless first-generation file.
    explicit FixtureFile(QString version) : m_version(std::move(version)) {
        if (!m_version.isEmpty()) {
            m_lines.append(m_version);
        }
    }
    // The count line: plain in a headerless file, encoded otherwise.
    void count(qint64 n) {
        if (m_version.isEmpty()) {
            m_lines.append(QString::number(n));
        } else {
            m_lines.append(encode(QString::number(n)));
        }
    }
    // A record line: plain in "[v1.0]" files, encoded otherwise.
    void field(const QString& text) {
        const bool plain = m_version.isEmpty() || m_version == QLatin1String("[v1.0]");
        m_lines.append(plain ? text : encode(text));
    }
    void intField(qint64 n) { field(QString::number(n)); }
    void flagField(bool b) { field(b ? QStringLiteral("-1") : QStringLiteral("0")); }
    void raw(const QString& line) { m_lines.append(line); }
    bool write(const QString& path) const {
        return mw::test::WriteBytes(path, m_lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

  private:
    // The legacy versions keep the older text form, every later one the block form.
    QString encode(const QString& text) const { return mw::test::EncodeFor(m_version, text); }

    QString m_version;
    QStringList m_lines;
};

bool HasExpandedLine(const QString& v) {
    return !(v.isEmpty() || v == "[v1.0]" || v == "[v1.1]" || v == "[v1.2]" || v == "[v2.0]");
}

struct NoteSpec {
    QString title;
    QString classId;
    QDate date;
    QStringList desc;
    int design;
    bool desktop;
    bool foreground;
    int left, top, height, width;
    qint64 handle;
};

// dateText, when given, stands in the date line instead of the note's date.
void WriteNote(FixtureFile& f, const QString& v, const NoteSpec& n, int level,
               const QString& dateText = QString()) {
    f.field(n.title);
    f.intField(1);
    f.intField(level);
    if (HasExpandedLine(v)) {
        f.flagField(true);  // ignored for notes
    }
    f.field(n.classId);
    f.field(dateText.isEmpty()
                ? QString::number(qint64(mw::DateTimeToNumber(QDateTime(n.date, QTime(0, 0)))))
                : dateText);
    f.intField(n.desc.size());
    for (const QString& line : n.desc) {
        f.field(line);
    }
    f.intField(n.design);
    f.flagField(n.desktop);
    f.flagField(n.foreground);
    f.intField(n.left);
    f.intField(n.top);
    f.intField(n.height);
    f.intField(n.width);
    f.intField(n.handle);
}

void WriteCategory(FixtureFile& f, const QString& v, const QString& name, bool expanded) {
    f.field(name);
    f.intField(0);
    f.intField(0);
    if (HasExpandedLine(v)) {
        f.flagField(expanded);
    }
}

// The notes tree of every notes fixture, stored unsorted: "Privat" (collapsed)
// with two notes, "Arbeit" (expanded) with none, the top-level note "Zettel".
FixtureFile NotesFile(const QString& v) {
    FixtureFile f(v);
    f.count(5);
    WriteCategory(f, v, QStringLiteral("Privat"), false);
    WriteNote(f, v,
              {QStringLiteral("Einkauf"),
               QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}"),
               QDate(2026, 5, 4),
               {QStringLiteral("Milch"), QStringLiteral("Brot für Übermorgen")},
               3,
               true,
               false,
               10,
               20,
               150,
               260,
               4711},
              1);
    WriteNote(f, v,
              {QStringLiteral("Arzt"),
               QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000002}"),
               QDate(2025, 12, 31),
               {QStringLiteral("Dienstag 9 Uhr")},
               1,
               false,
               true,
               -30,
               0,
               146,
               252,
               0},
              1);
    WriteCategory(f, v, QStringLiteral("Arbeit"), true);
    WriteNote(f, v,
              {QStringLiteral("Zettel"),
               QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000003}"),
               QDate(2024, 2, 29),
               {},
               7,
               true,
               true,
               300,
               200,
               100,
               200,
               0},
              0);
    return f;
}

bool HasGroupLine(const QString& v) {
    static const QStringList without = {"",       "[v1.0]", "[v1.1]", "[v1.2]",
                                        "[v2.0]", "[v2.1]", "[v2.2]", "[v2.3]"};
    return !without.contains(v);
}

bool HasSortColumn(const QString& v) {
    static const QStringList without = {"", "[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]"};
    return !without.contains(v);
}

// Two ideas: "Zweite" in "Arbeit" with two lines, "erste" in "Privat" without
// content; sort column 1 where the layout has one (withSort false leaves the
// optional line out).
FixtureFile IdeasFile(const QString& v, bool withSort = true) {
    FixtureFile f(v);
    f.count(2);
    const auto idea = [&](const QString& title, const QString& id, const QStringList& desc,
                          const QString& group) {
        f.field(title);
        f.field(id);
        f.intField(desc.size());
        for (const QString& line : desc) {
            f.field(line);
        }
        if (HasGroupLine(v)) {
            f.field(group);
        }
    };
    idea(QStringLiteral("Zweite"), QStringLiteral("{1D000000-0000-4000-8000-000000000001}"),
         {QStringLiteral("x-Zeile"), QStringLiteral("y-Zeile")}, QStringLiteral("Arbeit"));
    idea(QStringLiteral("erste"), QStringLiteral("{1D000000-0000-4000-8000-000000000002}"), {},
         QStringLiteral("Privat"));
    if (withSort && HasSortColumn(v)) {
        f.intField(1);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: make_notes_fixtures ORDNER\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    const auto name = [](const QString& prefix, const QString& v) {
        QString tag = v.isEmpty() ? QStringLiteral("headerless") : v.mid(1, v.size() - 2);
        tag.replace(QLatin1Char('.'), QLatin1Char('_'));
        return prefix + QLatin1Char('_') + tag + QStringLiteral(".mwk");
    };

    for (const QString v : {"", "[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.4]",
                            "[v3.0]", "[v3.3]", "[v9.9]"}) {
        ok &= NotesFile(v).write(dir.filePath(name(QStringLiteral("notdata"), v)));
    }
    for (const QString v : {"", "[v1.0]", "[v1.1]", "[v2.1]", "[v2.2]", "[v2.3]", "[v2.4]",
                            "[v3.0]", "[v3.3]", "[v9.9]"}) {
        ok &= IdeasFile(v).write(dir.filePath(name(QStringLiteral("idedata"), v)));
    }
    ok &= IdeasFile(QStringLiteral("[v2.3]"), false)
              .write(dir.filePath(QStringLiteral("idedata_v2_3_nosort.mwk")));

    // Damaged notes files: the last line missing; a bad boolean in a category.
    {
        FixtureFile f(QStringLiteral("[v3.3]"));
        f.count(2);
        WriteCategory(f, QStringLiteral("[v3.3]"), QStringLiteral("Privat"), true);
        f.field(QStringLiteral("Ende"));
        f.intField(0);
        ok &= f.write(dir.filePath(QStringLiteral("notdata_truncated.mwk")));
    }
    {
        FixtureFile f(QStringLiteral("[v3.3]"));
        f.count(1);
        f.field(QStringLiteral("Privat"));
        f.intField(0);
        f.intField(0);
        f.field(QStringLiteral("vielleicht"));
        ok &= f.write(dir.filePath(QStringLiteral("notdata_badflag.mwk")));
    }
    // A note whose date number lies outside every date (or is no number at
    // all): a load error, not a conversion out of range.
    const QList<std::pair<QString, QString>> badDates = {
        {QStringLiteral("2E20"), QStringLiteral("big")},
        {QStringLiteral("1E300"), QStringLiteral("huge")},
        {QStringLiteral("-1E19"), QStringLiteral("negative")},
        {QStringLiteral("inf"), QStringLiteral("inf")},
        {QStringLiteral("nan"), QStringLiteral("nan")},
        {QStringLiteral("2958466"), QStringLiteral("year10000")}};
    NoteSpec note;
    note.title = QStringLiteral("Zettel");
    note.classId = QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000003}");
    note.design = 7;
    note.desktop = note.foreground = true;
    note.left = 300;
    note.top = 200;
    note.height = 100;
    note.width = 200;
    note.handle = 0;
    for (const auto& [text, tag] : badDates) {
        FixtureFile f(QStringLiteral("[v3.3]"));
        f.count(1);
        WriteNote(f, QStringLiteral("[v3.3]"), note, 0, text);
        ok &= f.write(dir.filePath(QStringLiteral("notdata_date_%1.mwk").arg(tag)));
    }

    // Notepad: hidden, at (-5, 300), a three-line first field, CR LF inside.
    for (const QString v : {"[v2.4]", "[v3.3]"}) {
        FixtureFile f(v);
        f.flagField(false);
        f.intField(-5);
        f.intField(300);
        f.field(QStringLiteral("Zeile eins\r\nZeile zwei\r\nZeile drei"));
        f.field(QStringLiteral("Telefon: 0815"));
        f.field(QString());
        f.field(QStringLiteral("Größe"));
        ok &= f.write(dir.filePath(name(QStringLiteral("clipdata"), v)));
    }
    return ok ? 0 : 1;
}
