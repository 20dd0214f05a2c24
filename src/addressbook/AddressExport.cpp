/*
 * Exports every contact of all address groups as CSV. The settings hold the target path, a flag
 * and a header name for each column, the separator and the quote mode; they are stored in a record
 * file and also turned into JSON. The text is a header row of the checked columns' names, then one
 * row per contact, group by group in AddressGroups order. It is encoded as ANSI when that loses
 * nothing, otherwise as UTF-8 with a byte order mark, and then written atomically.
 */
#include "addressbook/AddressExport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "storage/Ansi.h"
#include "storage/RecordFile.h"

namespace mw {

// Flags and names follow the column order used by ExportColumnValue. By default the street and
// house-number columns are off and their combined column is on.
CsvExportSettings CsvExportSettings::Defaults() {
    CsvExportSettings s;
    s.target = QDir::homePath() + QStringLiteral("/export.csv");
    s.checked = {true,  true, false, false, true,  true, true,
                 false, true, true,  true,  false, true, false};
    s.names = {QStringLiteral("Name"),       QStringLiteral("Vorname"),   QStringLiteral("Strasse"),
               QStringLiteral("Hausnummer"), QStringLiteral("Adresse"),   QStringLiteral("PLZ"),
               QStringLiteral("Ort"),        QStringLiteral("Adresse2"),  QStringLiteral("Telefon"),
               QStringLiteral("Fax"),        QStringLiteral("Mobil"),     QStringLiteral("URL"),
               QStringLiteral("E-Mail"),     QStringLiteral("Zusatzfeld")};
    return s;
}

// The labels share the column indices of the flags and names, and ExportExportSettings writes them
// with each column.
const QStringList& CsvExportSettings::RowLabels() {
    static const QStringList labels = {QStringLiteral("Name"),
                                       QStringLiteral("Vorname"),
                                       QStringLiteral("Straße"),
                                       QStringLiteral("Nr."),
                                       QStringLiteral("Straße & Nr."),
                                       QStringLiteral("PLZ"),
                                       QStringLiteral("Ort"),
                                       QStringLiteral("PLZ & Ort"),
                                       QStringLiteral("Telefonnummer"),
                                       QStringLiteral("Faxnummer"),
                                       QStringLiteral("Mobilnummer"),
                                       QStringLiteral("Internetadresse"),
                                       QStringLiteral("E-Mail-Adresse"),
                                       QStringLiteral("Zusatzfeld")};
    return labels;
}

// A missing file returns false and leaves `settings` as it was. Fields are read in the order
// SaveExportSettings writes them. The values are built in a local copy, so a read that throws also
// leaves `settings` unchanged. Separator and quotes are clamped to 0..1, so a stored 7 becomes 1.
bool LoadExportSettings(const QString& path, CsvExportSettings& settings) {
    if (!QFileInfo::exists(path)) {
        return false;
    }
    RecordReader r(path, ReaderKind::Requiring);
    CsvExportSettings s;
    s.target = r.field();
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        s.checked[std::size_t(i)] = r.flagField();
        s.names[std::size_t(i)] = r.field();
    }
    s.separator = int(qBound(qint64(0), r.intField(), qint64(1)));
    s.quotes = int(qBound(qint64(0), r.intField(), qint64(1)));
    settings = s;
    return true;
}

// Any change to this field order must also be made in LoadExportSettings.
void SaveExportSettings(const QString& path, const CsvExportSettings& s) {
    RecordWriter w(path);
    w.header();
    w.field(s.target);
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        w.flagField(s.checked[std::size_t(i)]);
        w.field(s.names[std::size_t(i)]);
    }
    w.intField(s.separator);
    w.intField(s.quotes);
    w.commit(false);
}

// The version comes from the reader opened here. The settings are parsed again by
// LoadExportSettings, and a missing file throws LoadError.
QJsonValue ExportExportSettings(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    CsvExportSettings s;
    if (!LoadExportSettings(path, s)) {
        throw LoadError(QStringLiteral("Die Datei %1 existiert nicht.").arg(path));
    }
    QJsonArray columns;
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        QJsonObject c;
        c.insert(QStringLiteral("label"), CsvExportSettings::RowLabels().at(i));
        c.insert(QStringLiteral("checked"), s.checked[std::size_t(i)]);
        c.insert(QStringLiteral("name"), s.names[std::size_t(i)]);
        columns.append(c);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("target"), s.target);
    out.insert(QStringLiteral("columns"), columns);
    out.insert(QStringLiteral("separator"), s.separator);
    out.insert(QStringLiteral("quotes"), s.quotes);
    return out;
}

// Unchecked columns may have empty names; only checked ones need a header name. Returns the first
// such column, or -1.
int FirstEmptyName(const CsvExportSettings& s) {
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        if (s.checked[std::size_t(i)] && s.names[std::size_t(i)].isEmpty()) {
            return i;
        }
    }
    return -1;
}

// Columns 4 and 7 join two fields with a space, for example "Hauptstr." and "1" give "Hauptstr.
// 1". If both are empty the result is a lone space. An index outside the columns gives an empty
// string.
QString ExportColumnValue(const TAddressDataRec& rec, int column) {
    switch (column) {
        case 0:
            return rec.c_Name;
        case 1:
            return rec.c_Vorname;
        case 2:
            return rec.c_Strasse;
        case 3:
            return rec.c_Haus;
        case 4:
            return rec.c_Strasse + QLatin1Char(' ') + rec.c_Haus;
        case 5:
            return rec.c_Plz;
        case 6:
            return rec.c_Ort;
        case 7:
            return rec.c_Plz + QLatin1Char(' ') + rec.c_Ort;
        case 8:
            return rec.c_Tel;
        case 9:
            return rec.c_Fax;
        case 10:
            return rec.c_Mobil;
        case 11:
            return rec.c_Internet;
        case 12:
            return rec.c_Mail;
        case 13:
            return rec.c_Zusatz;
        default:
            return {};
    }
}

// Quotes a cell when asked, or when it holds the separator, a quote or a line break. Inner quotes
// are doubled: with ',', `Abel, Anna` becomes `"Abel, Anna"` and `Zitat "x"` becomes `"Zitat
// ""x"""`.
QString CsvValue(const QString& text, QChar separator, bool quoteAll) {
    const bool needed = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoteAll && !needed) {
        return text;
    }
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString ExportCsvText(const QString& folder, const CsvExportSettings& s) {
    const QChar sep = s.separatorChar();
    // Quote mode 0 quotes every cell; 1 quotes only the cells CsvValue finds need it.
    const bool quoteAll = s.quotes == 0;
    const QString crlf = QStringLiteral("\r\n");
    QStringList cells;
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        if (s.checked[std::size_t(i)]) {
            cells.append(CsvValue(s.names[std::size_t(i)], sep, quoteAll));
        }
    }
    // Every row, the last one included, ends in CRLF.
    QString text = cells.join(sep) + crlf;
    for (const QString& group : AddressGroups()) {
        const QString path = folder + GroupFileName(group);
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Groups without a file are skipped. Each existing file is read in full, in AddressGroups
        // order.
        for (const TAddressDataRec& rec : ReadGroupFile(path)) {
            cells.clear();
            for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
                if (s.checked[std::size_t(i)]) {
                    cells.append(CsvValue(ExportColumnValue(rec, i), sep, quoteAll));
                }
            }
            text += cells.join(sep) + crlf;
        }
    }
    return text;
}

QByteArray ExportCsvBytes(const QString& text, bool* utf8) {
    // Encodes as ANSI and decodes again. If any character does not come back unchanged, the text
    // goes out as UTF-8 behind the byte order mark. `utf8` is optional and reports which encoding
    // was chosen.
    const QByteArray ansi = ToAnsi(text);
    const bool fits = FromAnsi(ansi) == text;
    if (utf8) {
        *utf8 = !fits;
    }
    return fits ? ansi : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteExportCsv(const QString& folder, const CsvExportSettings& settings) {
    // The bytes are written whole to the target through WriteFileAtomically, with false given for
    // its last argument.
    const QByteArray bytes = ExportCsvBytes(ExportCsvText(folder, settings));
    WriteFileAtomically(settings.target, bytes, false);
}

}  // namespace mw
