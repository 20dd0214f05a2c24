#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <vector>

#include "addressbook/TAddressDataRec.h"
#include "core/Module.h"

namespace mw {

class RecordReader;
class RecordWriter;

// The layout of a group file after the version header: the contacts one after
// the other up to the end of the file, without a count. "[v1.0]" to "[v2.1]"
// store 8 lines per contact (name, street, town, telephone, fax, mobile, web,
// e-mail), "[v2.2]" to "[v2.4]" 9 (the 8 and the remark), every other version
// all twelve fields in record order. Fields a layout lacks are empty.

// The record fields of a version's layout, in file order.
const std::vector<int>& GroupFileLayout(const QString& version);

// Appends each contact to `contacts` as it is read; a file ending in the
// middle of a contact gives a last contact whose missing fields are empty.
// Throws LoadError / CodecError.
void ReadAddresses(RecordReader& r, std::vector<TAddressDataRec>& contacts);

// Header "[v3.3]" and twelve fields per contact.
void WriteAddresses(RecordWriter& w, const std::vector<TAddressDataRec>& contacts);

// Reads a whole group file from disk without recovery. Throws LoadError /
// CodecError.
std::vector<TAddressDataRec> ReadGroupFile(const QString& path);

// "mwk export ABdata.mwk": {"version", "contacts": [{"c_Name", ...}]}.
QJsonValue ExportAddresses(const QString& path);

// The "mwk export" readers of the address book: the thirteen group files and
// the export settings "export.mwk".
QList<FileExport> AddressFileExports();

}  // namespace mw
