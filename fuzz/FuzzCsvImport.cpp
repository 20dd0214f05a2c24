// Feeds one file to the CSV import's parser: the encoding guess, the header
// analysis (quote, separator, columns, the first guess of each column's
// target) and every record. Any input must end in records, "unknown
// formatting" or a broken record, never in a crash.
#include <QByteArray>
#include <QStringList>

#include "addressbook/AddressImport.h"
#include "addressbook/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    mw::CsvEncoding encoding = mw::CsvEncoding::Utf8;
    const QString text = mw::DecodeCsv(bytes, &encoding);
    qsizetype start = 0;
    const QString header = mw::FirstLine(text, &start);
    QStringList columns;
    mw::LegendInfo info;
    if (!mw::GetLegendInfo(header, columns, info)) {
        return 0;
    }
    QList<int> mapping;
    for (const QString& column : columns) {
        mapping << mw::AutoTarget(column);
    }
    mw::CsvRecords records(text, start, info.SeparatorChar, info.QuoteChar);
    QStringList values;
    qsizetype cells = 0;
    while (records.next(values) == mw::CsvRecords::Step::Record) {
        cells += values.size();
    }
    return cells < 0 ? 1 : 0;
}
