#pragma once

#include <QString>

namespace mw {

// The group of an entry that was given none.
inline const QString kUnnamedGroup = QStringLiteral("Unbenannte Gruppe");

// One row of the password list: an access entry of the password safe.
struct AccessEntry {
    QString title;
    QString description;
    QString url;
    QString user;
    QString password;
    QString group = kUnnamedGroup;

    // Overwrites every field in memory and empties it.
    void wipe();
};

bool operator==(const AccessEntry& a, const AccessEntry& b);

}  // namespace mw
