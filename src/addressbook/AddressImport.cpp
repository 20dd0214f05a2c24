/*
 * Turns a CSV file into address book contacts. ReadCsvSource decodes the file and splits off the
 * header line, and GetLegendInfo takes the quote, separator and column names from that header.
 * AutoTarget and TargetByName give each column a mapping target. ImportContacts then reads the
 * records after the header, fills one record per line along the mapping, picks each contact's
 * group and adds them all in one call.
 */
#include "addressbook/AddressImport.h"

#include <QFile>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/TAddressDataRec.h"
#include "storage/MessageError.h"

namespace mw {

const QStringList& ImportTargets() {
    static const QStringList targets = {QStringLiteral("Keine Zuordnung"),
                                        QStringLiteral("Name"),
                                        QStringLiteral("Vorname"),
                                        QStringLiteral("Straße"),
                                        QStringLiteral("Nr."),
                                        QStringLiteral("PLZ"),
                                        QStringLiteral("Ort"),
                                        QStringLiteral("Telefonnummer"),
                                        QStringLiteral("Faxnummer"),
                                        QStringLiteral("Mobilnummer"),
                                        QStringLiteral("Internetadresse"),
                                        QStringLiteral("E-Mail-Adresse"),
                                        QStringLiteral("Zusatzfeld")};
    return targets;
}

bool GetLegendInfo(const QString& header, QStringList& columns, LegendInfo& info) {
    columns.clear();
    info = LegendInfo{};
    // Only the very first character decides quoting; a quote later in the line does not.
    if (header.startsWith(QLatin1Char('"'))) {
        info.QuoteChar = u'"';
        info.IsQuoted = true;
    } else if (header.startsWith(QLatin1Char('\''))) {
        info.QuoteChar = u'\'';
        info.IsQuoted = true;
    }
    // The separators are tried in the order comma, semicolon, tab, so a header holding both ","
    // and ";" is split at the commas.
    if (header.contains(QLatin1Char(','))) {
        info.SeparatorChar = u',';
    } else if (header.contains(QLatin1Char(';'))) {
        info.SeparatorChar = u';';
    } else if (header.contains(QLatin1Char('\t'))) {
        info.SeparatorChar = u'\t';
    } else {
        return false;
    }
    QString line = header;
    if (info.IsQuoted) {
        // Every quote character is removed, not only the outer ones, so a column name holding that
        // character loses it.
        line.remove(info.QuoteChar);
    }
    // This counts separators: 999 of them give 1000 columns and pass, while 1000 give 1001 columns
    // and are refused.
    if (line.count(info.SeparatorChar) >= kMaxImportColumns) {
        return false;
    }
    columns = line.split(info.SeparatorChar);
    info.FelderCount = int(columns.size());
    return !columns.isEmpty();
}

int AutoTarget(const QString& columnName) {
    const QStringList& targets = ImportTargets();
    for (int i = 0; i < targets.size(); ++i) {
        // An exact target text, ignoring case, wins at once; the keyword rules below apply only
        // when none matches.
        if (columnName.compare(targets[i], Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    const QString lower = FoldAZ(columnName);
    // The rules run in order and a later match overwrites an earlier one: "Ort/PLZ" first gets 6
    // through "ort", then 5 through "plz".
    int target = 0;
    // This rule compares the unfolded name, so only exactly "Nachname" matches.
    if (columnName == QLatin1String("Nachname")) {
        target = 1;
    }
    if (lower.contains(QStringLiteral("straße")) || lower.contains(QLatin1String("strasse")) ||
        lower.startsWith(QLatin1String("adresse")) || lower.startsWith(QLatin1String("address"))) {
        target = 3;
    }
    if (lower.startsWith(QLatin1String("ort"))) {
        target = 6;
    }
    if (lower.contains(QLatin1String("postleitzahl")) || lower.contains(QLatin1String("plz"))) {
        target = 5;
    }
    if (lower.contains(QLatin1String("telefon"))) {
        target = 7;
    }
    if (lower.contains(QLatin1String("fax"))) {
        target = 8;
    }
    if (lower.contains(QLatin1String("e-mail"))) {
        target = 11;
    }
    if (lower.contains(QLatin1String("website"))) {
        target = 10;
    }
    return target;
}

int TargetByName(const QString& name) {
    // The loop starts at 1 so "Keine Zuordnung" is never matched by name; field name i - 1 belongs
    // to target i.
    for (int i = 1; i < ImportTargets().size(); ++i) {
        if (name.compare(ImportTargets()[i], Qt::CaseInsensitive) == 0 ||
            name.compare(TAddressDataRec::FieldNames()[i - 1], Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

CsvSource ReadCsvSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw MessageError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                               .arg(path, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    // readAll returns only the bytes, so a read failure shows up in the device error checked here.
    if (file.error() != QFileDevice::NoError) {
        throw MessageError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                               .arg(path, file.errorString()));
    }
    CsvSource source;
    source.text = DecodeCsv(bytes, &source.encoding);
    source.header = FirstLine(source.text, &source.dataStart);
    return source;
}

QString ImportUnknownFormatText() {
    return QStringLiteral(
        "Die angegebene Datei enthält eine unbekannte\r\nFormatierung. Der Import wurde "
        "abgebrochen!");
}

QString ImportBrokenFieldText() {
    return QStringLiteral(
        "Die angegebene Datei enthält inkorrekte Feld-\r\ndaten. Der Import wurde abgebrochen!");
}

QString ImportSuccessText(int count) {
    return QStringLiteral("Es wurden ") + QString::number(count) +
           QStringLiteral(" Adressen erfolgreich importiert!");
}

ImportOutcome ImportContacts(AddressBook& book, const CsvSource& source, const LegendInfo& info,
                             const QList<int>& mapping, int registerTarget,
                             const std::function<void(int)>& progress) {
    ImportOutcome outcome;
    // Even when the header is unquoted, data values may still be quoted with double quotes.
    const QChar quote = info.IsQuoted ? info.QuoteChar : QChar(u'"');
    CsvRecords records(source.text, source.dataStart, info.SeparatorChar, quote);
    std::vector<GroupedContact> contacts;
    QStringList values;
    int counter = 0;
    // An out-of-range register target falls back to 1, the name field.
    if (registerTarget < 1 || registerTarget >= ImportTargets().size()) {
        registerTarget = 1;
    }
    while (true) {
        const CsvRecords::Step step = records.next(values);
        if (step == CsvRecords::Step::End) {
            break;
        }
        // A broken record ends the loop, but the contacts read before it are still added below.
        if (step == CsvRecords::Step::Broken) {
            outcome.broken = true;
            break;
        }
        ++counter;
        if (progress) {
            progress(counter);
        }
        // A bare line break gives one empty value; it is counted for progress but adds no contact.
        if (values.size() == 1 && values.first().isEmpty()) {
            continue;  // an empty line
        }
        GroupedContact c;
        // Values beyond the mapping, and mapping rows beyond the values, are ignored.
        const qsizetype used = std::min(values.size(), mapping.size());
        for (qsizetype i = 0; i < used; ++i) {
            const int target = mapping[i];
            if (target < 1 || target >= ImportTargets().size()) {
                continue;
            }
            QString& field = c.rec.field(target - 1);
            // When several columns map to one target, the first non-empty value stays and later
            // ones are dropped.
            if (field.isEmpty()) {
                field = values[i];
            }
        }
        // Target numbers are one above field indexes, so registerTarget - 1 is the field whose
        // first letter picks the group.
        c.group = GroupForRegisterValue(c.rec.field(registerTarget - 1));
        contacts.push_back(std::move(c));
    }
    book.addAll(contacts);
    outcome.added = int(contacts.size());
    return outcome;
}

}  // namespace mw
