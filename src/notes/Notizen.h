#pragma once

#include <QJsonValue>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Module.h"
#include "notes/NotesTree.h"
#include "storage/LoadWithRecovery.h"

namespace mw {

class RecordReader;
class RecordWriter;
class Session;

// What the note editor ("Notizen" wizard) hands over on "Fertig".
struct NoteEditorValues {
    QString title = QStringLiteral("unbenannt");
    QStringList desc;        // the description's lines
    QString category;        // empty: the note goes to the top level
    bool desktop = true;     // "Auf Desktop ablegen"
    int design = 1;          // checked design option 1..7
    bool foreground = true;  // "Immer im Vordergrund anzeigen"
};

// The notes module: the notes tree, the notes file "notdata.mwk" and the
// operations that create, change and delete notes. Desktop windows are the
// window side's: it listens to showNotizRequested / closeNotizRequested. As a
// module of the load sequence it loads and clears the tree.
class Notizen : public QObject, public Module {
    Q_OBJECT
  public:
    explicit Notizen(Session& session, QObject* parent = nullptr);
    ~Notizen() override;

    Session& session() const { return m_session; }

    // The c_ClassID of the note the editor changes; empty for a new one.
    // Emptied by clear() (each Load_Data).
    QString Notizen_Change;
    // False while the tree is rebuilt by a load: expanding a category then
    // does not save.
    bool May_Save_Notizen = true;

    NotesTree& tree() { return m_tree; }
    const NotesTree& tree() const { return m_tree; }
    QString filePath() const;  // Current_Output + "notdata.mwk"

    // Module: load() is Load_Notizen; clear() removes every note and category
    // (no file, no history); flush() writes the tree when its last
    // save failed.
    void load() override { Load_Notizen(); }
    void clear() override;
    void flush() override;
    bool unsaved() const { return m_unsaved; }

    // Rebuilds the tree from "notdata.mwk" (through the "Ladefehler" recovery),
    // or adds the three default categories when there is no file; sorts; asks
    // for the desktop window of every note with c_Desktop. Saves nothing;
    // May_Save_Notizen is false while changed() is emitted.
    LoadOutcome Load_Notizen();

    // Writes the whole tree. With a node given, S is written as that node's text
    // in place of its current text (the in-place rename saves before the tree
    // shows the new text). Throws SaveError.
    void Save_Notizen(const NoteNode* Node = nullptr, const QString& S = QString());

    // cAll: removes every note node (last to first) and keeps the categories,
    // no history. Otherwise removes the first note with this c_ClassID, after the
    // history entry "Notiz" / "gelöscht" when cAddVerlauf. Closes the desktop
    // window of a removed note with c_Desktop. Never saves.
    void Delete_Notiz(const QString& cClassID, bool cAll, bool cAddVerlauf);

    // Applies a change to the tree and writes the file. When the file cannot
    // be written the tree (and the desktop windows with it) is put back as it
    // was before and the SaveError is thrown: a command never leaves the tree
    // holding a change its file lacks.
    void applyAndSave(const std::function<void()>& apply);

    // "Löschen" on the notes page after the user confirmed: a note is removed;
    // a category has each of its notes removed (last child first) and is then
    // removed itself. Then Save_Notizen, then one history entry "gelöscht" per
    // removed note. Throws SaveError with the tree unchanged.
    void deleteNodeConfirmed(NoteNode* node);
    // The delete command of a desktop note: removes the note, saves, logs
    // "gelöscht". Throws SaveError with the tree unchanged.
    void deleteNote(const QString& cClassID);

    // The question "Löschen" asks.
    static QString DeleteQuestion();

    // The first note node with this c_ClassID (tree order), or null.
    NoteNode* findNote(const QString& cClassID) const { return m_tree.findNote(cClassID); }

    // The position and size a new note gets on a screen of this size.
    static TNoteDataRec NewNoteDefaults(const QSize& screen);

    // "Fertig" of the note editor: takes position and size over from the note
    // under change (Notizen_Change) and removes it, places the new node
    // (creating the category when needed), builds the record with c_Date =
    // today, sorts, asks for the desktop window and saves; then empties
    // Notizen_Change and writes the history entry "erstellt" / "geändert".
    // Returns the new node. Throws SaveError with the tree unchanged.
    NoteNode* storeFromEditor(const NoteEditorValues& values, const QSize& screen);

    // In-place rename finished with text S: the node takes the text, the tree is
    // sorted and saved. No history entry.
    void renameInPlace(NoteNode* node, const QString& S);

    // Expand / collapse of a category; saves while May_Save_Notizen is true.
    void setExpanded(NoteNode* node, bool expanded);

    // A desktop note was moved or resized: the record takes the values and the
    // file is saved. Unknown c_ClassID: nothing happens.
    void notePlaced(const QString& cClassID, int left, int top);
    void noteResized(const QString& cClassID, int width, int height);
    // A desktop window was shown: it stores its native handle (not saved).
    void setWindowHandle(const QString& cClassID, qint64 handle);

    // A fresh identity in registry form with braces and upper-case hex digits.
    static QString NewClassID();

    // The file layout, without the recovery dialog (the data tool uses these).
    // ReadNotizen throws LoadError / CodecError.
    static void ReadNotizen(RecordReader& r, NotesTree& tree);
    static void WriteNotizen(RecordWriter& w, const NotesTree& tree, const NoteNode* Node,
                             const QString& S);
    // "mwk export" of a notes file: {"version", "nodes": [...]}. Throws.
    static QJsonValue ExportNotizen(const QString& path);

  signals:
    // Open the desktop window of a note (Show_Notiz): design 1..7, top-left
    // corner, stored size, topmost when foreground.
    void showNotizRequested(const QString& cClassID, int nDesign, int left, int top, int width,
                            int height, bool foreground);
    // Destroy the desktop window of a note that is being removed.
    void closeNotizRequested(const QString& cClassID, qint64 w_Handle);

  private:
    void removeNote(NoteNode* node);
    void logDeleted(const QStringList& titles);
    void clearTree();
    void requestShow(const NoteNode* node);

    Session& m_session;
    NotesTree m_tree;
    bool m_unsaved = false;
};

}  // namespace mw
