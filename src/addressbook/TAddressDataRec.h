#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace mw {

// One contact: twelve text fields in record order (the order of the group
// file and of the CSV import targets "Name" to "Zusatzfeld").
struct TAddressDataRec {
    static constexpr int kFieldCount = 12;

    QString c_Name;
    QString c_Vorname;
    QString c_Strasse;
    QString c_Haus;
    QString c_Plz;
    QString c_Ort;
    QString c_Tel;
    QString c_Fax;
    QString c_Mobil;
    QString c_Internet;
    QString c_Mail;
    QString c_Zusatz;

    // Field i in record order (0 c_Name ... 11 c_Zusatz).
    QString& field(int i) { return *fields()[i]; }
    const QString& field(int i) const { return *const_cast<TAddressDataRec*>(this)->fields()[i]; }

    // "c_Name" ... "c_Zusatz".
    static const QStringList& FieldNames() {
        static const QStringList names = {
            QStringLiteral("c_Name"),     QStringLiteral("c_Vorname"), QStringLiteral("c_Strasse"),
            QStringLiteral("c_Haus"),     QStringLiteral("c_Plz"),     QStringLiteral("c_Ort"),
            QStringLiteral("c_Tel"),      QStringLiteral("c_Fax"),     QStringLiteral("c_Mobil"),
            QStringLiteral("c_Internet"), QStringLiteral("c_Mail"),    QStringLiteral("c_Zusatz")};
        return names;
    }

    bool operator==(const TAddressDataRec&) const = default;

  private:
    std::array<QString*, kFieldCount> fields() {
        return {&c_Name, &c_Vorname, &c_Strasse, &c_Haus,     &c_Plz,  &c_Ort,
                &c_Tel,  &c_Fax,     &c_Mobil,   &c_Internet, &c_Mail, &c_Zusatz};
    }
};

}  // namespace mw
