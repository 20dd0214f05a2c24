/*
 * Offers colours in a combo box whose items each carry a QColor as item data and a small swatch
 * icon. The named colours come first, then four colours of the application palette, then one
 * custom item at m_customIndex whose colour can change. setColor picks the first fixed item with
 * the same colour or else puts the colour into the custom item. Choosing the custom item opens a
 * colour dialog that refills it. color() reads the current item's data, so it works the same for
 * fixed and custom items.
 */
#include "calendar/ui/ColorChoice.h"

#include <QColorDialog>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace mw {

namespace {

// The icon is a 16 by 12 pixmap filled with the colour and framed in gray, so white and pale
// colours still stand out in the list.
QIcon Swatch(const QColor& colour) {
    QPixmap pm(16, 12);
    pm.fill(colour);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

}  // namespace

ColorChoice::ColorChoice(QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(20);
    const struct {
        const char* name;
        QColor colour;
    } named[] = {
        {"Schwarz", QColor(0, 0, 0)},        {"Kastanienbraun", QColor(128, 0, 0)},
        {"Grün", QColor(0, 128, 0)},         {"Oliv", QColor(128, 128, 0)},
        {"Marineblau", QColor(0, 0, 128)},   {"Purpur", QColor(128, 0, 128)},
        {"Blaugrün", QColor(0, 128, 128)},   {"Grau", QColor(128, 128, 128)},
        {"Silber", QColor(192, 192, 192)},   {"Rot", QColor(255, 0, 0)},
        {"Hellgrün", QColor(0, 255, 0)},     {"Gelb", QColor(255, 255, 0)},
        {"Blau", QColor(0, 0, 255)},         {"Fuchsia", QColor(255, 0, 255)},
        {"Aqua", QColor(0, 255, 255)},       {"Weiß", QColor(255, 255, 255)},
        {"Geldgrün", QColor(192, 220, 192)}, {"Himmelblau", QColor(166, 202, 240)},
        {"Creme", QColor(255, 251, 240)},    {"Mittelgrau", QColor(160, 160, 164)},
        {"Zartgrün", QColor(217, 255, 217)}, {"Zartrosa", QColor(255, 220, 230)},
        {"Zartblau", QColor(220, 235, 255)}, {"Zartgelb", QColor(255, 250, 200)},
        {"Orange", QColor(255, 180, 90)},    {"Lavendel", QColor(225, 210, 250)},
    };
    for (const auto& n : named) {
        addColour(QString::fromUtf8(n.name), n.colour);
    }
    // A default-constructed QPalette holds the application palette as it is now. The items keep
    // copies of these colours, so a later palette change does not update them.
    const QPalette pal;
    addColour(QStringLiteral("Fensterhintergrund"), pal.color(QPalette::Base));
    addColour(QStringLiteral("Schaltfläche"), pal.color(QPalette::Button));
    addColour(QStringLiteral("Markierung"), pal.color(QPalette::Highlight));
    addColour(QStringLiteral("Kurzinfo"), pal.color(QPalette::ToolTipBase));
    m_custom = QColor(255, 255, 255);
    // count() is the index the next addItem gets, so this fixes the custom item's index. setColor
    // searches only the items below it.
    m_customIndex = count();
    addItem(Swatch(m_custom), QStringLiteral("Benutzerdefiniert..."), m_custom);
    connect(this, &QComboBox::activated, this, &ColorChoice::onActivated);
}

void ColorChoice::addColour(const QString& name, const QColor& colour) {
    addItem(Swatch(colour), name, colour);
}

QColor ColorChoice::color() const {
    return currentData().value<QColor>();
}

void ColorChoice::setColor(const QColor& colour) {
    // The match compares rgb() and so ignores alpha. The first match wins, so a palette colour
    // equal to a named one selects the named item.
    for (int i = 0; i < m_customIndex; ++i) {
        if (itemData(i).value<QColor>().rgb() == colour.rgb()) {
            setCurrentIndex(i);
            return;
        }
    }
    // No fixed item matches, so the custom item takes the colour and a later dialog starts from
    // it.
    m_custom = colour;
    setItemData(m_customIndex, colour);
    setItemIcon(m_customIndex, Swatch(colour));
    setCurrentIndex(m_customIndex);
}

void ColorChoice::onActivated(int index) {
    if (index != m_customIndex) {
        return;
    }
    const QColor chosen = QColorDialog::getColor(m_custom, this, QStringLiteral("Farbe"));
    // A cancelled dialog gives an invalid colour. The custom item then keeps its earlier colour,
    // and because it stays current, color() returns that colour.
    if (chosen.isValid()) {
        m_custom = chosen;
        setItemData(m_customIndex, chosen);
        setItemIcon(m_customIndex, Swatch(chosen));
    }
}

}  // namespace mw
