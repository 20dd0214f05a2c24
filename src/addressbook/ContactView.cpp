/*
 * Builds what a contact shows on the address book page and in the clipboard. ContactView lists the
 * head line and the non-empty detail lines with their icon numbers, and DetailText formats each
 * kind of line. The copy texts are built from the same lines. LooksLikeLink and LinkTarget decide
 * which lines are drawn as links and what a click hands on.
 */
#include "addressbook/ContactView.h"

#include <QRegularExpression>
#include <QUrl>

namespace mw {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// "first second", or `first` alone when `condition` is empty.
QString Joined(const QString& first, const QString& second, const QString& condition) {
    // "Hauptstr" and "12" give "Hauptstr 12". Without a house number no blank is added, and for
    // the town a missing postal code gives "Berlin" with no leading blank.
    return condition.isEmpty() ? first + second : first + QLatin1Char(' ') + second;
}

}  // namespace

QString HeadLine(const TAddressDataRec& rec) {
    return rec.c_Vorname.isEmpty() ? rec.c_Name : rec.c_Name + QStringLiteral(", ") + rec.c_Vorname;
}

QString DetailText(const TAddressDataRec& rec, LineKind kind) {
    switch (kind) {
        case LineKind::Head:
            return HeadLine(rec);
        case LineKind::Street:
            return Joined(rec.c_Strasse, rec.c_Haus, rec.c_Haus);  // the blank with a house number
        case LineKind::Town:
            return Joined(rec.c_Plz, rec.c_Ort, rec.c_Plz);  // the blank with a postal code
        case LineKind::Tel:
            return rec.c_Tel;
        case LineKind::Fax:
            return rec.c_Fax;
        case LineKind::Mobil:
            return rec.c_Mobil;
        case LineKind::Internet:
            return rec.c_Internet;
        case LineKind::Mail:
            return rec.c_Mail;
        case LineKind::Zusatz:
            return rec.c_Zusatz;
    }
    return {};
}

std::vector<ContactLine> ContactView(const TAddressDataRec& rec) {
    std::vector<ContactLine> lines;
    // The head line is always first, even when the name and first name are empty.
    lines.push_back({LineKind::Head, HeadLine(rec), 3});
    if (!rec.c_Strasse.isEmpty() || !rec.c_Haus.isEmpty()) {
        lines.push_back({LineKind::Street, DetailText(rec, LineKind::Street), 4});
    }
    if (!rec.c_Ort.isEmpty() || !rec.c_Plz.isEmpty()) {
        lines.push_back({LineKind::Town, DetailText(rec, LineKind::Town), 5});
    }
    // These are the remaining kinds in display order with their icon numbers; each is shown only
    // when its text is not empty.
    const struct {
        LineKind kind;
        int icon;
    } rest[] = {{LineKind::Tel, 0},      {LineKind::Fax, 1},  {LineKind::Mobil, 2},
                {LineKind::Internet, 6}, {LineKind::Mail, 7}, {LineKind::Zusatz, 8}};
    for (const auto& r : rest) {
        const QString text = DetailText(rec, r.kind);
        if (!text.isEmpty()) {
            lines.push_back({r.kind, text, r.icon});
        }
    }
    return lines;
}

bool LooksLikeLink(const QString& lineText) {
    return lineText.contains(QLatin1Char('@')) || lineText.contains(QLatin1String("http://")) ||
           lineText.contains(QLatin1String("https://"));
}

QString LinkTarget(const QString& lineText) {
    const bool http = lineText.contains(QLatin1String("http://"));
    const bool https = !http && lineText.contains(QLatin1String("https://"));
    if (http || https) {
        const QUrl url(lineText, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // The line is refused if it has a blank anywhere or the URL has no host.
        if (url.isValid() && !url.host().isEmpty() &&
            scheme == (http ? QLatin1String("http") : QLatin1String("https")) &&
            !lineText.contains(QLatin1Char(' '))) {
            return lineText;
        }
        return {};
    }
    if (lineText.contains(QLatin1Char('@'))) {
        // One address: a local part and a domain, no blanks, no further
        // header fields or schemes.
        static const QRegularExpression address(
            QStringLiteral("^[^@\\s:?/\\\\<>\"]+@[^@\\s:?/\\\\<>\"]+\\.[^@\\s:?/\\\\<>\".]+$"));
        if (!address.match(lineText).hasMatch()) {
            return {};
        }
        const QString target = QStringLiteral("mailto:") + lineText;
        const QUrl url(target, QUrl::StrictMode);
        return url.isValid() ? target : QString();
    }
    return {};
}

QString CompleteContactText(const TAddressDataRec& rec) {
    QString text;
    for (const ContactLine& line : ContactView(rec)) {
        if (line.kind == LineKind::Head) {
            text = line.text;
        } else if (line.kind != LineKind::Zusatz) {
            text += kCrLf + line.text;
        }
    }
    return text;
}

QString AddressText(const TAddressDataRec& rec) {
    QString text;
    if (!rec.c_Strasse.isEmpty() || !rec.c_Haus.isEmpty()) {
        text = DetailText(rec, LineKind::Street);
    }
    if (!rec.c_Ort.isEmpty() || !rec.c_Plz.isEmpty()) {
        // With no street line, the text begins with the CR LF before the town.
        text += kCrLf + DetailText(rec, LineKind::Town);
    }
    return text;
}

}  // namespace mw
