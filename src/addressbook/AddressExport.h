#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <array>

#include "addressbook/TAddressDataRec.h"

namespace mw {

// The export settings of the user's data folder.
inline const QString kExportSettingsFileName = QStringLiteral("export.mwk");

// The choices of the CSV export: target file, which of the fourteen columns
// are written under which names, separator (0 "Komma", 1 "Semikolon") and
// quoting (0 "Ja", 1 "Nein").
struct CsvExportSettings {
    static constexpr int kColumns = 14;

    QString target;
    std::array<bool, kColumns> checked{};
    std::array<QString, kColumns> names;
    int separator = 0;
    int quotes = 0;

    // Name, Vorname, Adresse, PLZ, Ort, Telefon, Fax, Mobil and E-Mail
    // checked; commas, quotes; the target "export.csv" in the home folder.
    static CsvExportSettings Defaults();
    // The row labels of the export window, in column order.
    static const QStringList& RowLabels();

    QChar separatorChar() const { return separator == 1 ? QChar(u';') : QChar(u','); }
    bool operator==(const CsvExportSettings&) const = default;
};

// Reads "export.mwk" into `settings` (version header, target, 14 times check
// state and name, the two choices); false when the file does not exist.
// Throws LoadError / CodecError.
bool LoadExportSettings(const QString& path, CsvExportSettings& settings);
// Writes "export.mwk" (no backup copy). Throws SaveError.
void SaveExportSettings(const QString& path, const CsvExportSettings& settings);
// "mwk export export.mwk".
QJsonValue ExportExportSettings(const QString& path);

// The first checked column whose name is empty, or -1.
int FirstEmptyName(const CsvExportSettings& settings);

// The value of export column `column` (0 to 13) for a contact.
QString ExportColumnValue(const TAddressDataRec& rec, int column);

// A value as the CSV file holds it: with quoting on in double quotes, a
// double quote inside doubled; with quoting off as it is, unless it holds the
// separator, a double quote or a line break, which is then quoted all the same.
QString CsvValue(const QString& text, QChar separator, bool quoteAll);

// The CSV text of all contacts: the header line, then one line per contact
// of every existing group file in tab order, each line ended by CR LF.
// Throws LoadError / CodecError of a group file.
QString ExportCsvText(const QString& folder, const CsvExportSettings& settings);

// The file's bytes: Windows-1252 when every character has a place there,
// otherwise UTF-8 with a byte order mark.
QByteArray ExportCsvBytes(const QString& text, bool* utf8 = nullptr);

// Builds the CSV of all groups and writes it to settings.target. Throws
// LoadError / CodecError (nothing written) or SaveError.
void WriteExportCsv(const QString& folder, const CsvExportSettings& settings);

}  // namespace mw
