/*
 * Adds the two kinds of section labels the administration tabs use; each label is parented to the
 * given widget, appended to the layout and returned so the caller can change it further.
 */
#include "core/ui/AdminSection.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/AppFont.h"
#include "core/ui/HouseColors.h"

namespace mw {

QLabel* AddSectionHeading(QVBoxLayout* layout, QWidget* parent, const QString& heading) {
    auto* label = new QLabel(heading, parent);
    label->setFont(AppFont(12, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kTitleBlue);
    label->setPalette(pal);
    layout->addWidget(label);
    return label;
}

QLabel* AddSectionText(QVBoxLayout* layout, QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

}  // namespace mw
