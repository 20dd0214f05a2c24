#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "addressbook/CsvReader.h"

namespace mw {

class AddressBook;

// The header analysis of a CSV file.
struct LegendInfo {
    bool IsQuoted = false;       // the header begins with a quote character
    QChar QuoteChar = u'"';      // the double or the single quote
    QChar SeparatorChar = u',';  // ",", ";" or the tab
    int FelderCount = 0;         // columns, one mapping row each
};

// A header with more columns than this is no contact list (a mapping row
// each would make the window unusable); it is refused as unknown formatting.
inline constexpr int kMaxImportColumns = 1000;

// The mapping targets: 0 "Keine Zuordnung", 1 "Name" ... 12 "Zusatzfeld";
// target i (1 to 12) is the record field i - 1.
const QStringList& ImportTargets();

// Analyses the header line: the quote character when the line begins with
// one; the separator "," when the line holds a comma anywhere, else ";", else
// the tab (false when none); the quote characters removed, the line split at
// every separator gives the column names. False also for more than
// kMaxImportColumns columns.
bool GetLegendInfo(const QString& header, QStringList& columns, LegendInfo& info);

// The automatic first guess of a column's target (index into ImportTargets).
int AutoTarget(const QString& columnName);

// The target whose text or record field name ("Name", "c_Name") equals
// `name` ignoring case; -1 when none.
int TargetByName(const QString& name);

// A CSV file read for import: its text, where the data lines start, its
// first line and the encoding it was read in.
struct CsvSource {
    QString text;
    QString header;
    qsizetype dataStart = 0;
    CsvEncoding encoding = CsvEncoding::Utf8;
};
// Throws MessageError when the file cannot be read.
CsvSource ReadCsvSource(const QString& path);

// The messages of the import.
QString ImportUnknownFormatText();
QString ImportBrokenFieldText();
QString ImportSuccessText(int count);

struct ImportOutcome {
    int added = 0;
    bool broken = false;  // stopped at a record that is not valid CSV
};

// Imports every non-empty record after the header: value i goes to the
// target of mapping[i] (a target keeps the first non-empty value it gets,
// values beyond the mapping and of "Keine Zuordnung" are dropped); the
// register target's value decides the group. The contacts are added through
// AddressBook::addAll (each group file written once, one history entry per
// contact). `progress` gets the running record count (empty records
// included). A record that is not valid CSV stops the import; the contacts
// before it are added. Throws SaveError from the book.
ImportOutcome ImportContacts(AddressBook& book, const CsvSource& source, const LegendInfo& info,
                             const QList<int>& mapping, int registerTarget,
                             const std::function<void(int)>& progress = {});

}  // namespace mw
