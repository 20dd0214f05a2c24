#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Module.h"
#include "notes/IdeaList.h"
#include "storage/LoadWithRecovery.h"

namespace mw {

class RecordReader;
class RecordWriter;
class Session;

// The ideas module: the idea list, the ideas file "idedata.mwk" and the
// headless logic of the ideas page (the page forwards its field events here).
// As a module of the load sequence it loads and clears the list.
class Ideen : public QObject, public Module {
    Q_OBJECT
  public:
    explicit Ideen(Session& session, QObject* parent = nullptr);
    ~Ideen() override;

    Session& session() const { return m_session; }
    IdeaList& list() { return m_list; }
    const IdeaList& list() const { return m_list; }
    QString filePath() const;  // Current_Output + "idedata.mwk"

    // Applies a change to the list and writes the file. When the file cannot
    // be written the list is put back as it was before and the SaveError is
    // thrown: a command never leaves the list holding a change its file lacks.
    void applyAndSave(const std::function<void()>& apply);

    // Sort column: 0 "Titel", 1 "Inhalt"; stored at the end of the file.
    int ColumnToSort_Ideen = 0;
    // The c_ClassID of the idea the page's editor shows; empty for none.
    // Emptied by clear() (each Load_Data).
    QString Editing_Idea;

    // Module: load() is Load_Ideen; clear() removes every idea, forgets the
    // edited idea and resets the editor; flush() writes the list when
    // its last save failed.
    void load() override { Load_Ideen(); }
    void clear() override;
    void flush() override;
    bool unsaved() const { return m_unsaved; }

    // Appends the stored ideas to the list (through the "Ladefehler" recovery)
    // and restores ColumnToSort_Ideen where the file has it. Does not sort. A
    // missing file leaves the list as it is.
    LoadOutcome Load_Ideen();
    // Writes the whole list in list order. Throws SaveError.
    void Save_Ideen();
    // cAll: removes every idea without history. Otherwise removes the first idea
    // with this c_ClassID after the history entry "Idee" / "gelöscht" and emits
    // editorReset(). Never saves; Editing_Idea keeps its value.
    void Delete_Idee(const QString& cClassID, bool cAll);

    // --- the ideas page ---
    // The idea the editor shows (session Editing_Idea), or null.
    Idea* editingIdea() const;
    // Selecting an idea in the list: Editing_Idea becomes its c_ClassID.
    Idea* selectIdea(const QString& cClassID);
    // "Neu": appends the idea "Titel" / "Inhalt" in "Unbenannte Gruppe", makes it
    // the edited idea, saves and writes the history entry "erstellt". Throws
    // SaveError with the list unchanged.
    Idea* Neu();
    // Live edits of the editor fields; each changes the edited idea at once.
    void titleEdited(const QString& text);
    void contentEdited(const QString& text);  // the box's whole text
    void groupEdited(const QString& text);    // creates the group when missing
    // Leaving the title field, content box or group box (changed or not): sort,
    // Save_Ideen, then the history entry "Idee" / "geändert" with the title
    // field's text. A failed save throws and keeps the typed text in the list.
    void fieldLeft(const QString& titleFieldText);
    // A click on column heading 0 or 1: sets the sort column, sorts, saves.
    void columnClicked(int column);
    // "Löschen" / Del: asks through the session's prompter; on Yes removes the
    // idea, saves and logs "gelöscht". Returns true when it was removed; a
    // failed save throws with the idea kept.
    bool deleteAsked(const QString& cClassID);
    static QString DeleteQuestion();

    // The file layout without the recovery dialog. ReadIdeen throws
    // LoadError / CodecError; sortColumn is set only when the file has one.
    static void ReadIdeen(RecordReader& r, IdeaList& list, int& sortColumn);
    static void WriteIdeen(RecordWriter& w, const IdeaList& list, int sortColumn);
    // "mwk export" of an ideas file: {"version", "ideas": [...], "sort_column"}.
    static QJsonValue ExportIdeen(const QString& path);

  signals:
    // After a single deletion the editor shows "Titel", "Inhalt" and
    // "Unbenannte Gruppe", all three disabled.
    void editorReset();

  private:
    Session& m_session;
    IdeaList m_list;
    bool m_unsaved = false;
};

}  // namespace mw
