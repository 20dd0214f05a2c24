/*
 * Picks the program's font family once, from a list of preferred sans fonts, and builds fonts of
 * that family at a given pixel size and weight.
 */
#include "core/ui/AppFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace mw {

QString AppFontFamily() {
    // Computed on the first call only; fonts installed later are not seen.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
              QStringLiteral("Bitstream Vera Sans"), QStringLiteral("Liberation Sans")}) {
            if (installed.contains(wanted, Qt::CaseInsensitive)) {
                return wanted;
            }
        }
        // Reached when none of the four names is installed.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont AppFont(int pixelSize, bool bold) {
    QFont font(AppFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace mw
