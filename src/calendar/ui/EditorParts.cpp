/*
 * Adds one wizard step to a vertical layout: a bold heading in kTitleBlue with the number and
 * heading separated by two spaces, and below it a word-wrapped hint. Both labels are created
 * without a parent and handed to the layout.
 */
#include "calendar/ui/EditorParts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/HouseColors.h"

namespace mw {

void AddStep(QVBoxLayout* layout, const QString& number, const QString& heading,
             const QString& hint) {
    auto* head = new QLabel(number + QStringLiteral("  ") + heading);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    QPalette hp = head->palette();
    hp.setColor(QPalette::WindowText, kTitleBlue);
    head->setPalette(hp);
    auto* text = new QLabel(hint);
    text->setWordWrap(true);
    layout->addWidget(head);
    layout->addWidget(text);
}

}  // namespace mw
