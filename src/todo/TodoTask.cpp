/*
 * Splits a task's stored text at its first CR LF into title and description and joins them back;
 * ComposeText always inserts the CR LF, even when the description is empty.
 */
#include "todo/TodoTask.h"

namespace mw {

namespace {
const QString kBreak = QStringLiteral("\r\n");
}

QString TodoTask::title() const {
    const qsizetype at = text.indexOf(kBreak);
    return at < 0 ? text : text.left(at);
}

QString TodoTask::description() const {
    const qsizetype at = text.indexOf(kBreak);
    return at < 0 ? QString() : text.mid(at + kBreak.size());
}

QString TodoTask::ComposeText(const QString& title, const QString& description) {
    return title + kBreak + description;
}

}  // namespace mw
