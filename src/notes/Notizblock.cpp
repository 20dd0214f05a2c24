/*
 * Loads and saves the notepad's state in the fixed field order: a shown flag, left, top and the
 * four texts. Loading runs the reader against a Values scratch copy seeded from the current
 * members, so fields the reader never reaches keep their old values. The scratch copy is written
 * back whatever the outcome. Texts are converted between "\n" in memory and CR LF in the file.
 */
#include "notes/Notizblock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "core/Session.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const QString kClipboardFile = QStringLiteral("clipdata.mwk");

// Only CR LF pairs are changed. A lone CR stays in the text.
QString FromFileText(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString ToFileText(QString text) {
    // Existing CR LF pairs are first reduced to "\n", so they do not become CR CR LF. For example,
    // "a\r\nb\nc" is written as "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace

Notizblock::Notizblock(Session& session) : m_session(session) {}

QString Notizblock::filePath() const {
    return m_session.dataFile(kClipboardFile);
}

// The order must match WriteClipboard after its header. Each value is stored as soon as it is
// read, so a throw partway through leaves the fields read so far in place.
void Notizblock::ReadClipboard(RecordReader& r, Values& values) {
    values.shown = r.flagField();
    values.left = int(r.intField());
    values.top = int(r.intField());
    for (QString& text : values.texts) {
        text = FromFileText(r.field());
    }
}

void Notizblock::WriteClipboard(RecordWriter& w, const Values& values) {
    w.header();
    w.flagField(values.shown);
    w.intField(values.left);
    w.intField(values.top);
    for (const QString& text : values.texts) {
        w.field(ToFileText(text));
    }
}

QJsonValue Notizblock::ExportClipboard(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    Values values;
    ReadClipboard(r, values);
    QJsonArray texts;
    for (const QString& text : values.texts) {
        texts.append(text);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("shown"), values.shown);
    out.insert(QStringLiteral("left"), values.left);
    out.insert(QStringLiteral("top"), values.top);
    out.insert(QStringLiteral("texts"), texts);
    return out;
}

LoadOutcome Notizblock::Load_Clipboard() {
    // The texts are emptied first, so a missing file leaves the notepad with four empty texts.
    for (QString& text : Notiz) {
        text.clear();
    }
    const QString path = filePath();
    if (!QFileInfo::exists(path)) {
        Shown = true;
        return LoadOutcome::Missing;
    }
    Values values;
    values.shown = Shown;
    values.left = Left;
    values.top = Top;
    const LoadOutcome outcome = LoadWithRecovery(
        path, ReaderKind::Requiring, m_session.prompter(),
        [&values](RecordReader& r) { ReadClipboard(r, values); },
        [&values] {
            // The recovery reset empties only the texts. The shown flag and position keep whatever
            // was read, or the seeded values.
            for (QString& text : values.texts) {
                text.clear();
            }
        });
    Shown = values.shown;
    Left = values.left;
    Top = values.top;
    Notiz = values.texts;
    return outcome;
}

void Notizblock::Save_Clipboard() {
    RecordWriter w(filePath());
    WriteClipboard(w, Values{Shown, Left, Top, Notiz});
    w.commit(m_session.CreateCopies);
}

}  // namespace mw
