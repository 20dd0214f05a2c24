#include "calendar/ui/EditorParts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/HouseColors.h"

namespace mw {

QWidget* MakeSidePanel(QWidget* parent, const QString& heading, const QString& text) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel_Side"));
    panel->setFixedWidth(170);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kSideBlue);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 18, 10, 18);
    auto* head = new QLabel(heading, panel);
    QFont f = head->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    head->setFont(f);
    head->setWordWrap(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::WindowText, kTitleBlue);
    head->setPalette(hp);
    auto* body = new QLabel(text, panel);
    body->setWordWrap(true);
    layout->addWidget(head);
    layout->addWidget(body);
    layout->addStretch();
    return panel;
}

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
