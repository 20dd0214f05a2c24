#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// The thirteen letter groups in tab order: "AB", "CD", ... "YZ".
const QStringList& AddressGroups();
inline constexpr int kGroupCount = 13;

// The group's position in tab order (0 for "AB"), or -1.
int GroupIndex(const QString& group);

// The group file of a group: "ABdata.mwk" ... "YZdata.mwk".
QString GroupFileName(const QString& group);

// The contact editor's choice when the name changes: the first character,
// lower-cased when it is one of A to Z, selects the group holding it ("m" or
// "M" selects "MN"); any other first character (digit, umlaut, sharp s,
// punctuation) and an empty name keep `current`.
QString GroupForEditorName(const QString& name, const QString& current);

// The CSV import's choice from the register field's value: its first
// character upper-cased when it is one of a to z selects the group holding
// it; any other character and the empty value give "AB".
QString GroupForRegisterValue(const QString& value);

// Folds only the letters A to Z to lower case (umlauts stay as they are), as
// the search compares.
QString FoldAZ(const QString& text);

}  // namespace mw
