/*
 * Builds new reminder records and their identities, and turns a record's two signal flags into the
 * kind text shown in the list.
 */
#include "reminders/TRemDataRec.h"

#include <QUuid>

namespace mw {

TRemDataRec NewRemDataRec(const QDate& today) {
    TRemDataRec rec;
    rec.c_ClassID = NewClassID();
    rec.e_Datum = today;
    return rec;
}

QString NewClassID() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString KindText(const TRemDataRec& rec) {
    // Both flags set is checked first; neither set gives "keine".
    if (rec.c_Akustisch && rec.c_Visuell) {
        return QStringLiteral("akustisch + visuell");
    }
    if (rec.c_Akustisch) {
        return QStringLiteral("akustisch");
    }
    if (rec.c_Visuell) {
        return QStringLiteral("visuell");
    }
    return QStringLiteral("keine");
}

}  // namespace mw
