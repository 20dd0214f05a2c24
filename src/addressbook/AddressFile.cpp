/*
 * Reads and writes the contact lists of the letter-group files, and turns them into JSON for the
 * export command. A file's version header selects, through GroupFileLayout, which record fields
 * follow for each contact. ReadAddresses fills records along that layout, while WriteAddresses
 * writes every field regardless of the layout, so a file read in an old layout is written back in
 * the full one. AddressFileExports pairs each group file, and the export settings file, with its
 * JSON reader.
 */
#include "addressbook/AddressFile.h"

#include <QJsonArray>
#include <QJsonObject>

#include "addressbook/AddressExport.h"
#include "addressbook/AddressGroups.h"
#include "storage/RecordFile.h"

namespace mw {

const std::vector<int>& GroupFileLayout(const QString& version) {
    static const QStringList eight = {QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"),
                                      QStringLiteral("[v1.2]"), QStringLiteral("[v2.0]"),
                                      QStringLiteral("[v2.1]")};
    static const QStringList nine = {QStringLiteral("[v2.2]"), QStringLiteral("[v2.3]"),
                                     QStringLiteral("[v2.4]")};
    // The entries are record field indexes in file order; the eight-line layout skips fields 1, 3,
    // 4 and 11, which stay empty.
    static const std::vector<int> layout8 = {0, 2, 5, 6, 7, 8, 9, 10};
    static const std::vector<int> layout9 = {0, 2, 5, 6, 7, 8, 9, 10, 11};
    static const std::vector<int> layout12 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    if (eight.contains(version)) {
        return layout8;
    }
    if (nine.contains(version)) {
        return layout9;
    }
    // Any version not listed here reads all twelve fields, including versions it does not know.
    return layout12;
}

void ReadAddresses(RecordReader& r, std::vector<TAddressDataRec>& contacts) {
    const std::vector<int>& layout = GroupFileLayout(r.version());
    while (!r.atEnd()) {
        TAddressDataRec rec;
        for (int index : layout) {
            // This check runs before each field, so a truncated last contact is still appended
            // with its remaining fields empty.
            if (r.atEnd()) {
                break;
            }
            rec.field(index) = r.field();
        }
        contacts.push_back(std::move(rec));
    }
}

void WriteAddresses(RecordWriter& w, const std::vector<TAddressDataRec>& contacts) {
    w.header();
    for (const TAddressDataRec& rec : contacts) {
        for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
            w.field(rec.field(i));
        }
    }
}

std::vector<TAddressDataRec> ReadGroupFile(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    std::vector<TAddressDataRec> contacts;
    ReadAddresses(r, contacts);
    return contacts;
}

QJsonValue ExportAddresses(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    std::vector<TAddressDataRec> contacts;
    ReadAddresses(r, contacts);
    QJsonArray list;
    for (const TAddressDataRec& rec : contacts) {
        QJsonObject o;
        for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
            o.insert(TAddressDataRec::FieldNames().at(i), rec.field(i));
        }
        list.append(o);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("contacts"), list);
    return out;
}

QList<FileExport> AddressFileExports() {
    QList<FileExport> exports;
    for (const QString& group : AddressGroups()) {
        // File names are lower-cased: "AB" gives "abdata.mwk".
        exports.append({GroupFileName(group).toLower(), &ExportAddresses});
    }
    exports.append({kExportSettingsFileName, &ExportExportSettings});
    return exports;
}

}  // namespace mw
