/*
 * Sorts contacts into the thirteen two-letter tabs. The first letter of a name or register value,
 * with A to Z folded to lower case, picks the tab that holds it. FoldAZ applies the same
 * ASCII-only folding for text comparisons.
 */
#include "addressbook/AddressGroups.h"

namespace mw {

namespace {

// The group holding a lower-case letter a to z, or the empty text.
QString GroupOfLower(char16_t c) {
    if (c < u'a' || c > u'z') {
        return {};
    }
    // Each group holds two letters: 'm' is 12 from 'a', and 12 / 2 = 6 gives "MN"; 'z' gives 25 /
    // 2 = 12, which is "YZ".
    return AddressGroups().at((c - u'a') / 2);
}

}  // namespace

const QStringList& AddressGroups() {
    static const QStringList groups = {
        QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF"), QStringLiteral("GH"),
        QStringLiteral("IJ"), QStringLiteral("KL"), QStringLiteral("MN"), QStringLiteral("OP"),
        QStringLiteral("QR"), QStringLiteral("ST"), QStringLiteral("UV"), QStringLiteral("WX"),
        QStringLiteral("YZ")};
    return groups;
}

int GroupIndex(const QString& group) {
    return int(AddressGroups().indexOf(group));
}

QString GroupFileName(const QString& group) {
    return group + QStringLiteral("data.mwk");
}

QString GroupForEditorName(const QString& name, const QString& current) {
    if (name.isEmpty()) {
        return current;
    }
    char16_t c = name.at(0).unicode();
    if (c >= u'A' && c <= u'Z') {
        // Only A to Z are folded; "Ä" stays as it is, finds no group and so keeps `current`.
        c = char16_t(c - u'A' + u'a');
    }
    const QString group = GroupOfLower(c);
    return group.isEmpty() ? current : group;
}

QString GroupForRegisterValue(const QString& value) {
    if (value.isEmpty()) {
        // An empty value, or a first character outside A to Z and a to z, lands in the first group
        // "AB".
        return AddressGroups().first();
    }
    char16_t c = value.at(0).unicode();
    if (c >= u'A' && c <= u'Z') {
        c = char16_t(c - u'A' + u'a');
    }
    const QString group = GroupOfLower(c);
    return group.isEmpty() ? AddressGroups().first() : group;
}

QString FoldAZ(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z') {
            ch = QChar(char16_t(c - u'A' + u'a'));
        }
    }
    return out;
}

}  // namespace mw
