/*
 * Manages the notes tree and its file: the tree is stored as a flat count of nodes in tree order,
 * each with text, kind, level and a flag line, and a note adds its record. Desktop note windows
 * are never touched directly; showNotizRequested and closeNotizRequested ask for them, and every
 * removal path closes a window before its node goes. Commands that change the structure run
 * through applyAndSave, which snapshots the tree, applies the change, saves, and on SaveError puts
 * back both the tree and its windows. Load_Notizen turns off May_Save_Notizen while it rebuilds,
 * and m_unsaved stays true after a failed save so that flush retries.
 */
#include "notes/Notizen.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/RecordFile.h"
#include "storage/ValueText.h"

namespace mw {

namespace {

const QString kNotesFile = QStringLiteral("notdata.mwk");

// Versions whose blocks have no expanded line.
const QStringList kWithoutExpanded = {QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"),
                                      QStringLiteral("[v1.2]"), QStringLiteral("[v2.0]")};

// Out-of-range values are pinned to the int limits. For example, 3000000000 becomes 2147483647.
int ToInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// An invalid date is written as 0.0. A valid one is taken at midnight.
double DateToNumber(const QDate& date) {
    return date.isValid() ? DateTimeToNumber(QDateTime(date, QTime(0, 0))) : 0.0;
}

}  // namespace

Notizen::Notizen(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

Notizen::~Notizen() = default;

QString Notizen::filePath() const {
    return m_session.dataFile(kNotesFile);
}

void Notizen::clear() {
    Delete_Notiz(QString(), true, false);
    clearTree();
    m_unsaved = false;
    Notizen_Change.clear();
    m_tree.notifyChanged();
}

void Notizen::flush() {
    if (m_unsaved) {
        Save_Notizen();
    }
}

// Produces an upper-case UUID in braces.
QString Notizen::NewClassID() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Centres a 252 × 146 window. On a 1920 × 1080 screen this gives left 834 and top 467.
TNoteDataRec Notizen::NewNoteDefaults(const QSize& screen) {
    TNoteDataRec rec;
    rec.p_Left = (screen.width() - 252) / 2;
    rec.p_Top = (screen.height() - 146) / 2;
    rec.s_Width = 252;
    rec.s_Height = 146;
    return rec;
}

QString Notizen::DeleteQuestion() {
    return QStringLiteral("Sind Sie sicher, dass die gewählte Notiz gelöscht werden soll?");
}

// --- file layout ---

void Notizen::ReadNotizen(RecordReader& r, NotesTree& tree) {
    // "[v1.0]" keeps its blocks as plain lines; a headerless file has a plain
    // count line too.
    const bool plain = r.version() == QLatin1String("[v1.0]");
    // For a headerless file the count is read as a plain line.
    const qint64 count = r.intField(r.headerless());
    const bool hasExpanded = !r.versionIn(kWithoutExpanded);
    // The flag of any category read, top-level or child, is written into the current top-level
    // category after each node. The last category flag within a group therefore wins, while child
    // categories keep their default of true. Versions without the flag leave every category
    // expanded.
    bool pendingExpanded = true;
    NoteNode* currentTop = nullptr;
    for (qint64 i = 0; i < count; ++i) {
        const QString text = r.field(plain);
        const qint64 kind = r.intField(plain);
        const QString level = r.field(plain);
        // Only the exact text "0" is top-level. Any other level attaches the node to the last
        // top-level node. Before any top-level node exists, the node becomes top-level itself but
        // does not become currentTop.
        const bool topLevel = level == QLatin1String("0");
        NoteNode* parent = topLevel ? nullptr : currentTop;
        if (hasExpanded) {
            if (kind == kNodeCategory) {
                pendingExpanded = r.flagField(plain);
            } else {
                r.field(plain);  // stored for notes too, ignored
            }
        }
        NoteNode* node = nullptr;
        if (kind == kNodeNote) {
            auto rec = std::make_unique<TNoteDataRec>();
            rec->c_ClassID = r.field(plain);
            const double days = r.dateTimeNumberField(plain);
            // A date number out of range aborts the whole read with LoadError, which sends the
            // load into the recovery path.
            if (!DateTimeNumberInRange(days)) {
                throw LoadError(
                    QStringLiteral("Kein gültiger Zeitpunkt (Zeile %1)").arg(r.lineNumber() - 1));
            }
            rec->c_Date = NumberToDateTime(days).date();
            const qint64 lines = r.intField(plain);
            // A zero or negative count reads no description lines.
            for (qint64 k = 0; k < lines; ++k) {
                rec->c_Desc.append(r.field(plain));
            }
            rec->c_Design = ToInt(r.intField(plain));
            rec->c_Desktop = r.flagField(plain);
            rec->c_Foreground = r.flagField(plain);
            rec->p_Left = ToInt(r.intField(plain));
            rec->p_Top = ToInt(r.intField(plain));
            rec->s_Height = ToInt(r.intField(plain));
            rec->s_Width = ToInt(r.intField(plain));
            r.field(plain);  // the handle of a window of an earlier run
            // The live handle is filled in only when a window reports it through setWindowHandle.
            rec->w_Handle = 0;
            node = tree.addNote(text, std::move(rec), parent);
        } else {
            node = tree.addCategory(text, parent);
        }
        if (topLevel) {
            currentTop = node;
        }
        if (currentTop && currentTop->isCategory()) {
            currentTop->expanded = pendingExpanded;
        }
    }
}

// Node and S let a caller write S as one node's text without changing the tree. Every node gets a
// flag line, false for notes, so the written file always has the expanded line that the reader
// expects for newer versions.
void Notizen::WriteNotizen(RecordWriter& w, const NotesTree& tree, const NoteNode* Node,
                           const QString& S) {
    w.header();
    const QList<NoteNode*> nodes = tree.nodesInOrder();
    w.intField(nodes.size());
    for (const NoteNode* node : nodes) {
        w.field(node == Node ? S : node->text);
        w.intField(node->isNote() ? kNodeNote : kNodeCategory);
        w.intField(node->level());
        w.flagField(node->isCategory() && node->expanded);
        if (!node->isNote()) {
            continue;
        }
        const TNoteDataRec& rec = *node->rec;
        w.field(rec.c_ClassID);
        w.dateTimeNumberField(DateToNumber(rec.c_Date));
        w.intField(rec.c_Desc.size());
        for (const QString& line : rec.c_Desc) {
            w.field(line);
        }
        w.intField(rec.c_Design);
        w.flagField(rec.c_Desktop);
        w.flagField(rec.c_Foreground);
        w.intField(rec.p_Left);
        w.intField(rec.p_Top);
        w.intField(rec.s_Height);
        w.intField(rec.s_Width);
        // The current run's handle is written, but ReadNotizen discards it.
        w.intField(rec.w_Handle);
    }
}

QJsonValue Notizen::ExportNotizen(const QString& path) {
    RecordReader r(path, ReaderKind::Detecting);
    NotesTree tree;
    ReadNotizen(r, tree);
    // Sorted in the same way as Load_Notizen does, so the exported order is the order the page
    // shows, not the file order.
    tree.sortAll();
    QJsonArray nodes;
    for (const NoteNode* node : tree.nodesInOrder()) {
        QJsonObject o;
        o.insert(QStringLiteral("title"), node->text);
        o.insert(QStringLiteral("kind"), node->isNote() ? kNodeNote : kNodeCategory);
        o.insert(QStringLiteral("level"), node->level());
        o.insert(QStringLiteral("expanded"), node->isCategory() && node->expanded);
        if (node->isNote()) {
            const TNoteDataRec& rec = *node->rec;
            o.insert(QStringLiteral("c_ClassID"), rec.c_ClassID);
            o.insert(QStringLiteral("c_Date"),
                     QDateTime(rec.c_Date, QTime(0, 0)).toString(Qt::ISODate));
            o.insert(QStringLiteral("c_Desc"), QJsonArray::fromStringList(rec.c_Desc));
            o.insert(QStringLiteral("c_Design"), rec.c_Design);
            o.insert(QStringLiteral("c_Desktop"), rec.c_Desktop);
            o.insert(QStringLiteral("c_Foreground"), rec.c_Foreground);
            o.insert(QStringLiteral("p_Left"), rec.p_Left);
            o.insert(QStringLiteral("p_Top"), rec.p_Top);
            o.insert(QStringLiteral("s_Width"), rec.s_Width);
            o.insert(QStringLiteral("s_Height"), rec.s_Height);
            o.insert(QStringLiteral("w_Handle"), double(rec.w_Handle));
        }
        nodes.append(o);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("nodes"), nodes);
    return out;
}

// --- load, save, delete ---

LoadOutcome Notizen::Load_Notizen() {
    const QString path = filePath();
    LoadOutcome outcome = LoadOutcome::Missing;
    // Expanding categories while the tree is rebuilt must not save the file.
    struct NoSaveWhileLoading {
        bool& maySave;
        explicit NoSaveWhileLoading(bool& flag) : maySave(flag) { maySave = false; }
        ~NoSaveWhileLoading() { maySave = true; }
    };
    // The guard sits in an optional so it can be released before the windows are asked for. Its
    // destructor also sets May_Save_Notizen back to true when an exception leaves early. It always
    // sets true, not the earlier value.
    std::optional<NoSaveWhileLoading> noSave(std::in_place, May_Save_Notizen);
    if (!QFileInfo::exists(path)) {
        // With no file, the three default categories are appended to whatever the tree holds; the
        // tree is not cleared.
        m_tree.addDefaultCategories();
    } else {
        // clearTree closes the desktop windows of the current notes before their nodes are
        // destroyed.
        clearTree();
        outcome = LoadWithRecovery(
            path, ReaderKind::Detecting, m_session.prompter(),
            [this](RecordReader& r) { ReadNotizen(r, m_tree); },
            [this] { m_tree.clear(); });  // no window was asked for yet
    }
    m_tree.sortAll();
    m_tree.notifyChanged();
    noSave.reset();
    // Windows are requested only after saving is allowed again, and in sorted tree order.
    for (const NoteNode* node : m_tree.notesInOrder()) {
        if (node->rec->c_Desktop) {
            requestShow(node);
        }
    }
    return outcome;
}

void Notizen::Save_Notizen(const NoteNode* Node, const QString& S) {
    // m_unsaved is set before writing and cleared only after a successful commit. A throwing
    // commit leaves it true, so flush() writes again.
    m_unsaved = true;
    RecordWriter w(filePath());
    WriteNotizen(w, m_tree, Node, S);
    w.commit(m_session.CreateCopies);
    m_unsaved = false;
}

void Notizen::Delete_Notiz(const QString& cClassID, bool cAll, bool cAddVerlauf) {
    // cAll removes note nodes only, and categories stay. An unknown c_ClassID returns without
    // notifyChanged. History is written only for a single deletion with cAddVerlauf.
    if (cAll) {
        const QList<NoteNode*> notes = m_tree.notesInOrder();
        // Runs backwards because nodesInOrder lists a parent before its children. Removing a
        // top-level note first would destroy any child notes whose pointers are still in the list.
        for (auto it = notes.crbegin(); it != notes.crend(); ++it) {
            removeNote(*it);
        }
    } else if (NoteNode* node = m_tree.findNote(cClassID)) {
        if (cAddVerlauf) {
            logDeleted({node->text});
        }
        removeNote(node);
    } else {
        return;
    }
    m_tree.notifyChanged();
}

void Notizen::applyAndSave(const std::function<void()>& apply) {
    // The snapshot is taken before apply runs. Taking it later would copy the changed tree.
    auto before = m_tree.copyNodes();
    const bool wasUnsaved = m_unsaved;
    apply();
    try {
        Save_Notizen();
    } catch (const SaveError&) {
        // The desktop windows follow the tree back.
        clearTree();
        m_tree.setNodes(std::move(before));
        for (const NoteNode* note : m_tree.notesInOrder()) {
            if (note->rec->c_Desktop) {
                requestShow(note);
            }
        }
        // Save_Notizen left m_unsaved true, so the value from before the command is put back.
        m_unsaved = wasUnsaved;
        m_tree.notifyChanged();
        // Rethrowing skips the callers' history entries, which are written only after applyAndSave
        // returns.
        throw;
    }
}

// A category is deleted by removing its note children last to first, collecting their titles, and
// then the category node. Any child categories go with it, without history. The titles are logged
// only when the save has succeeded.
void Notizen::deleteNodeConfirmed(NoteNode* node) {
    if (!node) {
        return;
    }
    QStringList removed;
    applyAndSave([&] {
        if (node->isNote()) {
            removed << node->text;
            removeNote(node);
        } else {
            std::vector<NoteNode*> notes;
            for (const auto& child : node->children) {
                if (child->isNote()) {
                    notes.push_back(child.get());
                }
            }
            for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
                removed << (*it)->text;
                removeNote(*it);
            }
            m_tree.removeNode(node);
        }
        m_tree.notifyChanged();
    });
    logDeleted(removed);
}

void Notizen::deleteNote(const QString& cClassID) {
    NoteNode* node = m_tree.findNote(cClassID);
    if (!node) {
        return;
    }
    // The title is copied first, because removeNote destroys the node.
    const QString title = node->text;
    applyAndSave([&] {
        removeNote(node);
        m_tree.notifyChanged();
    });
    logDeleted({title});
}

void Notizen::logDeleted(const QStringList& titles) {
    for (const QString& title : titles) {
        m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Notiz"), title,
                              QStringLiteral("gelöscht"));
    }
}

// Looks at the node's direct children only, then at the node itself. Each window is closed before
// removeNode destroys the record that holds its c_ClassID and handle.
void Notizen::removeNote(NoteNode* node) {
    // A note never has children of its own in a tree this program builds, but a
    // foreign file may nest nodes under a top-level note: their windows close too.
    for (const auto& child : node->children) {
        if (child->isNote() && child->rec->c_Desktop) {
            emit closeNotizRequested(child->rec->c_ClassID, child->rec->w_Handle);
        }
    }
    if (node->rec->c_Desktop) {
        emit closeNotizRequested(node->rec->c_ClassID, node->rec->w_Handle);
    }
    m_tree.removeNode(node);
}

void Notizen::clearTree() {
    for (const NoteNode* node : m_tree.notesInOrder()) {
        if (node->rec->c_Desktop) {
            emit closeNotizRequested(node->rec->c_ClassID, node->rec->w_Handle);
        }
    }
    m_tree.clear();
}

void Notizen::requestShow(const NoteNode* node) {
    const TNoteDataRec& rec = *node->rec;
    // A c_Design outside 1 to 7 gives no window even when c_Desktop is set.
    if (rec.c_Design < 1 || rec.c_Design > 7) {
        return;  // no design, no window
    }
    emit showNotizRequested(rec.c_ClassID, rec.c_Design, rec.p_Left, rec.p_Top, rec.s_Width,
                            rec.s_Height, rec.c_Foreground);
}

// --- editor and page ---

NoteNode* Notizen::storeFromEditor(const NoteEditorValues& values, const QSize& screen) {
    // Notizen_Change is copied and emptied only after a successful save. A failed save leaves it
    // set, so storing again still edits the same note.
    const QString change = Notizen_Change;
    NoteNode* node = nullptr;
    applyAndSave([&] {
        const TNoteDataRec defaults = NewNoteDefaults(screen);
        int left = defaults.p_Left;
        int top = defaults.p_Top;
        int width = defaults.s_Width;
        int height = defaults.s_Height;
        // Editing replaces the old node with a new one that keeps the old c_ClassID, position and
        // size. If the old note is gone, the defaults for the screen are used. Deleting the old
        // node without history also closes its window; the new node's window is requested below.
        if (!change.isEmpty()) {
            if (const NoteNode* old = m_tree.findNote(change)) {
                left = old->rec->p_Left;
                top = old->rec->p_Top;
                width = old->rec->s_Width;
                height = old->rec->s_Height;
            }
            Delete_Notiz(change, false, false);
        }

        // The note goes under the first top-level category of that name, which
        // is created when there is none; without a category text it is a
        // top-level note.
        NoteNode* parent = nullptr;
        // Only top-level categories are matched. A child category with the same name is ignored.
        if (!values.category.isEmpty()) {
            for (const auto& topNode : m_tree.topLevel()) {
                if (topNode->isCategory() && topNode->text == values.category) {
                    parent = topNode.get();
                    break;
                }
            }
            if (!parent) {
                parent = m_tree.addCategory(values.category);
            }
        }

        auto rec = std::make_unique<TNoteDataRec>();
        rec->c_ClassID = change.isEmpty() ? NewClassID() : change;
        rec->c_Desc = values.desc;
        rec->c_Desktop = values.desktop;
        rec->c_Foreground = values.foreground;
        rec->c_Design = values.design;
        rec->w_Handle = 0;
        rec->p_Left = left;
        rec->p_Top = top;
        rec->s_Width = width;
        rec->s_Height = height;
        // c_Date becomes today on every store, edits included.
        rec->c_Date = m_session.clock().now().date();

        node = m_tree.addNote(values.title, std::move(rec), parent);
        m_tree.sortAll();
        m_tree.notifyChanged();
        // The window is requested inside apply, so a failed save closes it again through
        // clearTree.
        if (node->rec->c_Desktop) {
            requestShow(node);
        }
    });
    Notizen_Change.clear();
    m_session.Add_Verlauf(
        m_session.nowText(), QStringLiteral("Notiz"), values.title,
        change.isEmpty() ? QStringLiteral("erstellt") : QStringLiteral("geändert"));
    return node;
}

void Notizen::renameInPlace(NoteNode* node, const QString& S) {
    if (!node) {
        return;
    }
    applyAndSave([&] {
        m_tree.setText(node, S);
        m_tree.sortAll();
        m_tree.notifyChanged();
    });
}

// Saves directly rather than through applyAndSave, so a failed save throws with the new state kept
// and m_unsaved still true. While Load_Notizen runs, nothing is saved.
void Notizen::setExpanded(NoteNode* node, bool expanded) {
    if (!node) {
        return;
    }
    m_tree.setExpanded(node, expanded);
    if (May_Save_Notizen) {
        Save_Notizen();
    }
}

void Notizen::notePlaced(const QString& cClassID, int left, int top) {
    if (NoteNode* node = m_tree.findNote(cClassID)) {
        node->rec->p_Left = left;
        node->rec->p_Top = top;
        // An unknown c_ClassID changes and saves nothing. A failed save keeps the new position in
        // the tree.
        Save_Notizen();
    }
}

void Notizen::noteResized(const QString& cClassID, int width, int height) {
    if (NoteNode* node = m_tree.findNote(cClassID)) {
        node->rec->s_Width = width;
        node->rec->s_Height = height;
        Save_Notizen();
    }
}

void Notizen::setWindowHandle(const QString& cClassID, qint64 handle) {
    if (NoteNode* node = m_tree.findNote(cClassID)) {
        // The handle is not saved here. It is written with the next save of the file.
        node->rec->w_Handle = handle;
    }
}

}  // namespace mw
