/*
 * Reads and writes the ideas file through IdeaList and handles the ideas page's edits. ReadIdeen
 * and WriteIdeen set the layout: a count, then per idea its title, class ID, line count, lines
 * and, in later versions, its group, followed by the sort column. New ideas, sort-column changes
 * and asked deletions go through applyAndSave, which snapshots the list, sort column, editing ID
 * and unsaved flag and puts them back if Save_Ideen throws SaveError, then rethrows. Typed edits
 * change the list in place and reach the file with the next save, such as fieldLeft's or flush's.
 * Editing_Idea holds a class ID, so editingIdea looks the idea up each time.
 */
#include "notes/Ideen.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include "core/Session.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const QString kIdeasFile = QStringLiteral("idedata.mwk");

// Versions without a group line.
const QStringList kWithoutGroup = {QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"),
                                   QStringLiteral("[v1.2]"), QStringLiteral("[v2.0]"),
                                   QStringLiteral("[v2.1]"), QStringLiteral("[v2.2]"),
                                   QStringLiteral("[v2.3]")};
// Versions without the sort column line at the end.
const QStringList kWithoutSortColumn = {QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"),
                                        QStringLiteral("[v1.2]"), QStringLiteral("[v2.0]"),
                                        QStringLiteral("[v2.1]")};

// A text box's text as lines: CR LF, LF or CR end a line; a break at the very
// end starts no further line; the empty text has no lines.
QStringList SplitLines(const QString& text) {
    // CR LF is replaced before lone CR, so it counts as one break: "a\r\nb\r\n" becomes "a\nb\n",
    // loses its last break and splits into ["a", "b"]; "a\n\n" gives ["a", ""].
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty()) {
        return {};
    }
    if (t.endsWith(QLatin1Char('\n'))) {
        t.chop(1);
    }
    return t.split(QLatin1Char('\n'));
}

}  // namespace

Ideen::Ideen(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

Ideen::~Ideen() = default;

QString Ideen::filePath() const {
    return m_session.dataFile(kIdeasFile);
}

QString Ideen::DeleteQuestion() {
    return QStringLiteral("Sind Sie sicher, dass die gewählte Idee gelöscht werden soll?");
}

void Ideen::clear() {
    // Clears every idea through the cAll path, which writes no history entry.
    Delete_Idee(QString(), true);
    Editing_Idea.clear();
    // The emptied list is marked as saved, so a later flush does not write it.
    m_unsaved = false;
    m_list.notifyChanged();
    emit editorReset();
}

void Ideen::flush() {
    // Save_Ideen sets m_unsaved at its start and clears it only at its end, so a save that stopped
    // partway leaves it set and this writes again; applyAndSave's rollback instead restores the
    // earlier flag.
    if (m_unsaved) {
        Save_Ideen();
    }
}

// --- file layout ---

void Ideen::ReadIdeen(RecordReader& r, IdeaList& list, int& sortColumn) {
    // "[v1.0]" keeps its records as plain lines; a headerless file has a plain
    // count line too.
    const bool plain = r.version() == QLatin1String("[v1.0]");
    // The count line is read plain in a headerless file; the other fields are read plain only in
    // "[v1.0]".
    const qint64 count = r.intField(r.headerless());
    const bool hasGroup = !r.versionIn(kWithoutGroup);
    for (qint64 i = 0; i < count; ++i) {
        const QString title = r.field(plain);
        auto rec = std::make_unique<TIdeaDataRec>();
        rec->c_ClassID = r.field(plain);
        const qint64 lines = r.intField(plain);
        for (qint64 k = 0; k < lines; ++k) {
            rec->c_Desc.append(r.field(plain));
        }
        // Versions before the group line put every idea in "Unbenannte Gruppe".
        const QString group = hasGroup ? r.field(plain) : IdeaList::DefaultGroup();
        list.append(title, group, std::move(rec));
    }
    // The sort column is read only when the version has it and data remains; otherwise sortColumn
    // keeps its value, -1 in ExportIdeen and the current column in Load_Ideen.
    if (!r.versionIn(kWithoutSortColumn) && !r.atEnd()) {
        sortColumn = int(r.intField(plain));
    }
}

void Ideen::WriteIdeen(RecordWriter& w, const IdeaList& list, int sortColumn) {
    // Writes each idea's group and the trailing sort column unconditionally, whatever version the
    // file was read from.
    w.header();
    w.intField(list.size());
    for (const auto& idea : list.ideas()) {
        w.field(idea->title);
        w.field(idea->rec->c_ClassID);
        w.intField(idea->rec->c_Desc.size());
        for (const QString& line : idea->rec->c_Desc) {
            w.field(line);
        }
        w.field(idea->group);
    }
    w.intField(sortColumn);
}

QJsonValue Ideen::ExportIdeen(const QString& path) {
    RecordReader r(path, ReaderKind::Detecting);
    IdeaList list;
    // -1 marks a sort column that was not read and becomes null below.
    int sortColumn = -1;
    ReadIdeen(r, list, sortColumn);
    QJsonArray ideas;
    for (const auto& idea : list.ideas()) {
        QJsonObject o;
        o.insert(QStringLiteral("title"), idea->title);
        o.insert(QStringLiteral("group"), idea->group);
        o.insert(QStringLiteral("c_ClassID"), idea->rec->c_ClassID);
        o.insert(QStringLiteral("c_Desc"), QJsonArray::fromStringList(idea->rec->c_Desc));
        ideas.append(o);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("ideas"), ideas);
    // A file without the line leaves the sort column as it was: null here.
    out.insert(QStringLiteral("sort_column"),
               sortColumn < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(sortColumn));
    return out;
}

// --- load, save, delete ---

LoadOutcome Ideen::Load_Ideen() {
    const LoadOutcome outcome = LoadWithRecovery(
        filePath(), ReaderKind::Detecting, m_session.prompter(),
        [this](RecordReader& r) { ReadIdeen(r, m_list, ColumnToSort_Ideen); },
        [this] { m_list.clear(); });
    // Views are told to rebuild whatever the outcome, since the list may have been filled or
    // cleared.
    m_list.notifyChanged();
    return outcome;
}

void Ideen::Save_Ideen() {
    m_unsaved = true;
    RecordWriter w(filePath());
    WriteIdeen(w, m_list, ColumnToSort_Ideen);
    // The written data is committed here; CreateCopies is passed on from the session.
    w.commit(m_session.CreateCopies);
    m_unsaved = false;
}

void Ideen::Delete_Idee(const QString& cClassID, bool cAll) {
    if (cAll) {
        m_list.clear();
        m_list.notifyChanged();
        return;
    }
    Idea* idea = m_list.find(cClassID);
    if (!idea) {
        return;
    }
    // The history entry comes before remove, which destroys the idea and its title.
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Idee"), idea->title,
                          QStringLiteral("gelöscht"));
    m_list.remove(idea);
    m_list.notifyChanged();
    emit editorReset();
}

// --- the ideas page ---

Idea* Ideen::editingIdea() const {
    // Returns null once the idea being edited has been removed or rolled back away.
    return Editing_Idea.isEmpty() ? nullptr : m_list.find(Editing_Idea);
}

Idea* Ideen::selectIdea(const QString& cClassID) {
    Idea* idea = m_list.find(cClassID);
    if (idea) {
        // An unknown ID leaves the previous editing ID in place.
        Editing_Idea = cClassID;
    }
    return idea;
}

Idea* Ideen::Neu() {
    // Cleared before the snapshot, so a failed save leaves no idea being edited and the editor is
    // reset.
    Editing_Idea.clear();
    Idea* idea = nullptr;
    // The new idea is written at once, so that the history never names an
    // idea its file lacks.
    applyAndSave([&] {
        auto rec = std::make_unique<TIdeaDataRec>();
        rec->c_ClassID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        rec->c_Desc = QStringList{QStringLiteral("Inhalt")};
        idea = m_list.append(QStringLiteral("Titel"), IdeaList::DefaultGroup(), std::move(rec));
        Editing_Idea = idea->rec->c_ClassID;
        m_list.notifyChanged();
    });
    // Reached only when the save succeeded; a SaveError leaves applyAndSave and skips this entry.
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Idee"), idea->title,
                          QStringLiteral("erstellt"));
    return idea;
}

void Ideen::titleEdited(const QString& text) {
    if (Idea* idea = editingIdea()) {
        idea->title = text;
        // Only one row updates and nothing is saved; the file is written when the field is left.
        m_list.notifyIdeaChanged(idea->rec->c_ClassID);
    }
}

void Ideen::contentEdited(const QString& text) {
    if (Idea* idea = editingIdea()) {
        idea->rec->c_Desc = SplitLines(text);
        m_list.notifyIdeaChanged(idea->rec->c_ClassID);
    }
}

void Ideen::groupEdited(const QString& text) {
    if (Idea* idea = editingIdea()) {
        // The group may be new, which changes the shown groups, so the whole view rebuilds.
        m_list.setGroup(idea, text);
        m_list.notifyChanged();
    }
}

void Ideen::fieldLeft(const QString& titleFieldText) {
    // The typed text is already in the list (and in the editor): a file that
    // cannot be written keeps it there, and the next save writes it.
    m_list.sort(ColumnToSort_Ideen);
    m_list.notifyChanged();
    Save_Ideen();
    // The history names the title field's text as passed in, not the stored title.
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Idee"), titleFieldText,
                          QStringLiteral("geändert"));
}

void Ideen::columnClicked(int column) {
    applyAndSave([&] {
        // Any column other than 1 becomes column 0, the title.
        ColumnToSort_Ideen = column == 1 ? 1 : 0;
        m_list.sort(ColumnToSort_Ideen);
        m_list.notifyChanged();
    });
}

bool Ideen::deleteAsked(const QString& cClassID) {
    Idea* idea = m_list.find(cClassID);
    if (!idea) {
        return false;
    }
    if (!m_session.prompter().question(QStringLiteral("Merkwerk"), DeleteQuestion())) {
        return false;
    }
    // Copied because removing the idea destroys its title, which the history entry needs
    // afterwards.
    const QString title = idea->title;
    applyAndSave([&] {
        m_list.remove(idea);
        m_list.notifyChanged();
    });
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Idee"), title,
                          QStringLiteral("gelöscht"));
    emit editorReset();
    return true;
}

void Ideen::applyAndSave(const std::function<void()>& apply) {
    // A deep copy, so the rollback restores records that apply may have changed or destroyed.
    IdeaList::State before = m_list.copyState();
    const int sortColumn = ColumnToSort_Ideen;
    const QString editing = Editing_Idea;
    const bool wasUnsaved = m_unsaved;
    apply();
    try {
        Save_Ideen();
    } catch (const SaveError&) {
        m_list.setState(std::move(before));
        ColumnToSort_Ideen = sortColumn;
        Editing_Idea = editing;
        m_unsaved = wasUnsaved;
        m_list.notifyChanged();
        // The editor is reset only when the restored editing ID names no idea, as after a failed
        // Neu.
        if (!editingIdea()) {
            emit editorReset();
        }
        // Rethrown so the caller sees the failure and skips what follows the save, such as the
        // history entry.
        throw;
    }
}

}  // namespace mw
