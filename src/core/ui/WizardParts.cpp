/*
 * Builds the pieces of wizard windows from plain Qt widgets: a fixed-width side panel in kSideBlue
 * with a heading and text, a frame that puts this panel left of a stretching content column, and
 * rich-text labels for numbered step headings and links. Every widget is created with a parent, so
 * Qt's parent ownership deletes it.
 */
#include "core/ui/WizardParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/HouseColors.h"

namespace mw {

QWidget* WizardSidePanel(const QString& title, const QString& text, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel_Side"));
    // The fixed width keeps the panel at 170 pixels, and the frame gives all spare width to the
    // right column.
    panel->setFixedWidth(170);
    // A plain QWidget paints its palette's Window colour only with auto-fill enabled.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kSideBlue);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 18, 10, 18);
    layout->setSpacing(10);
    auto* head = new QLabel(title, panel);
    QFont f = head->font();
    f.setPointSize(12);
    f.setBold(true);
    head->setFont(f);
    head->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleBlue.name()));
    head->setWordWrap(true);  // a long heading ("Geburts- und Jahrestage") takes two lines
    layout->addWidget(head);
    auto* body = new QLabel(text, panel);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch();
    return panel;
}

QVBoxLayout* WizardFrame(QWidget* window, const QString& title, const QString& text) {
    // The layout is installed on window itself; zero margins and spacing let the panel touch the
    // window's edges.
    auto* outer = new QHBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(WizardSidePanel(title, text, window));
    auto* right = new QVBoxLayout;
    right->setContentsMargins(12, 12, 12, 12);
    outer->addLayout(right, 1);
    return right;
}

QLabel* WizardStepLabel(const QString& number, const QString& text, QWidget* parent) {
    return new QLabel(
        QStringLiteral("<span style=\"font-size:15pt; color:#1659ab\"><b>%1</b></span>"
                       "&nbsp;&nbsp;<b>%2</b>")
            .arg(number, text.toHtmlEscaped()),
        parent);
}

QLabel* WizardLinkLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color:#1659ab\">%1</a>").arg(text.toHtmlEscaped()),
        parent);
    // Only link interaction is enabled, so the text cannot be selected; the link's target is "#".
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace mw
