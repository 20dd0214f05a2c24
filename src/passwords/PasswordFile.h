#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>
#include <vector>

#include "passwords/AccessEntry.h"

namespace mw {

class RecordReader;
class RecordWriter;

// The password file of a user's data folder.
inline const QString kPasswordFileName = QStringLiteral("pwdata.mwk");

// Lines per entry in a file of this version: 4 (title, description, user name,
// password) up to "[v2.3]", 5 (plus the group) from "[v2.4]" to "[v3.2]", 6
// (with the URL after the description) for every other version.
int LinesPerEntry(const QString& version);

// The master check of the file at `path`: true when the file does not exist;
// otherwise line 2 decoded with the candidate as key must be readable and equal
// the candidate exactly. A file of fewer than two lines refuses every
// candidate. Throws CodecError when line 2 is damaged (a foreign character, a
// block whose sizes do not add up); the message never holds the candidate.
bool CheckMasterPassword(const QString& path, const QString& candidate);

// Reads the entries of a password file (after its header): skips the master
// check, reads the count under the field key and the entries under `master`.
// A line that is not readable with the master password gives an empty field.
// Each entry is handed to `add` as it is read. Throws LoadError / CodecError.
void ReadPasswoerter(RecordReader& reader, const QString& master,
                     const std::function<void(AccessEntry&&)>& add);

// Writes header, master check, count and six lines per entry, everything but
// the header and the count under `master`.
void WritePasswoerter(RecordWriter& writer, const QString& master,
                      const std::vector<AccessEntry>& entries);

// "mwk export pwdata.mwk": the entries as JSON ({"version", "entries": [{"title",
// "description", "url", "user", "password", "group"}]}). Throws LoadError with
// "Das eingegebene Masterpasswort ist nicht korrekt!" for a wrong password.
QJsonValue ExportPasswoerter(const QString& path, const QString& master);

// The warning text of a refused master password.
QString WrongMasterText();

}  // namespace mw
