/*
 * Builds two pieces shared by the address book windows. AddressSidePanel makes a fixed-width panel
 * filled with kSideBlue, holding a bold heading in kTitleBlue above a word-wrapped text with a
 * stretch below. AddressStepLabel makes a rich-text label with a large blue step number followed
 * by a bold title.
 */
#include "addressbook/ui/AddressWizardParts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/HouseColors.h"

namespace mw {

QWidget* AddressSidePanel(const QString& heading, const QString& text, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel_Side"));
    panel->setFixedWidth(170);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kSideBlue);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 18, 10, 18);
    layout->setSpacing(10);
    auto* head = new QLabel(heading, panel);
    QFont f = head->font();
    f.setPointSize(12);
    f.setBold(true);
    head->setFont(f);
    // The heading colour goes through a style sheet, using the colour's name() string.
    head->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleBlue.name()));
    layout->addWidget(head);
    auto* body = new QLabel(text, panel);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch();
    return panel;
}

QLabel* AddressStepLabel(const QString& number, const QString& text, QWidget* parent) {
    // The title is HTML-escaped, so characters such as < or & appear literally. The number is
    // inserted as given.
    return new QLabel(
        QStringLiteral("<span style=\"font-size:15pt; color:#1659ab\"><b>%1</b></span>"
                       "&nbsp;&nbsp;<b>%2</b>")
            .arg(number, text.toHtmlEscaped()),
        parent);
}

}  // namespace mw
