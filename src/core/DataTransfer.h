#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace mw {

// The steps of a transfer that tests can make fail.
enum class TransferStep { Copy, Remove, Move };
// Returns true to fail `step` for the file `name` (its name without folder).
// Set only by tests.
using TransferFaultHook = std::function<bool(TransferStep step, const QString& name)>;
TransferFaultHook& TestTransferFault();

// Called between and within the files of a transfer with the bytes done so
// far and the bytes of the whole transfer; the window keeps itself
// responsive there.
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

// A folder text with a trailing "/".
QString WithSlash(const QString& folder);

// The user files of a folder: entries matching "*.mwk" or "*.bak" that are not
// folders, sorted by name. Error files (".err") and anything else are never
// part of them.
QStringList UserFiles(const QString& folder);

// True when both folders are the same folder or one lies inside the other
// (links resolved; a folder that does not exist yet is judged by its nearest
// existing parent).
bool FoldersOverlap(const QString& a, const QString& b);
// True when both name the same folder (links resolved).
bool SameFolder(const QString& a, const QString& b);

// Deletes the user files of `folder` except those named in `keep`. Returns
// the names that could not be removed.
QStringList ClearFolder(const QString& folder, const QStringList& keep = {});

// Copies one file: the content goes to a temporary file beside the target,
// is flushed, compared with the source's bytes, and only then renamed over
// the target (readable by the owner only; `executable` adds the owner's
// execute bit). `done`/`total` feed `progress`. False when anything failed;
// the target is then untouched.
bool CopyFileChecked(const QString& source, const QString& target, const TransferProgress& progress,
                     qint64& done, qint64 total, bool executable = false);

// Copies the files `names` from `from` into `to`, replacing files of the
// same name. Returns the names that could not be copied.
QStringList CopyFiles(const QString& from, const QString& to, const QStringList& names,
                      const TransferProgress& progress = {});

// The sum of the sizes of `names` in `folder`.
qint64 TotalSize(const QString& folder, const QStringList& names);

// Replaces the user files of a data folder with the files of another folder,
// all or nothing: the new files are first copied into a staging folder inside
// the data folder and checked; the old files are then moved aside into a
// second folder there, the staged files moved in, and on any failure the old
// files put back. Files named in `keep` are never touched. The two folders
// are removed by finish() (success) or by the destructor (staging only).
//
// The folder of the old files tells how far a replacement came, so one that
// a killed process left half done is completed or undone at the next start
// (RecoverInterruptedReplace): ".previous-*" while files are moved aside,
// ".aside-*" (with the list ".names" of the moved files) once all are aside,
// ".done-*" once every new file is in place.
class StagedReplace {
  public:
    StagedReplace(const QString& dataFolder, const QStringList& keep);
    ~StagedReplace();
    StagedReplace(const StagedReplace&) = delete;
    StagedReplace& operator=(const StagedReplace&) = delete;

    // Copies `names` of `source` into the staging folder. Returns the names
    // that failed (empty: everything arrived complete).
    QStringList stage(const QString& source, const QStringList& names,
                      const TransferProgress& progress = {});
    // Moves the data folder's user files aside. On failure the files already
    // moved are put back and the failed names returned.
    QStringList moveAside();
    // Moves the staged files into the data folder, replacing what is there.
    // Returns the names that failed; call rollback() then.
    QStringList moveIn();
    // Removes the user files now in the data folder and moves the old ones
    // back. Returns the names that could not be put back (they stay in
    // previousFolder(), which is then kept).
    QStringList rollback();
    // Removes both folders after a successful moveIn().
    void finish();

    QString previousFolder() const { return m_previous; }

  private:
    bool renamePrevious(const QString& prefix);

    QString m_data;
    QStringList m_keep;
    QString m_staging;
    QString m_previous;
    QStringList m_staged;
    QStringList m_movedAside;
    bool m_keepPrevious = false;
};

// Completes or undoes what a replacement that was ended by force left in a
// data folder: before all new files were in place the old ones are put back
// (the new ones removed), afterwards the old ones are removed; the staging
// folder goes either way. Call only while no other process works on the
// folder. Returns the names of old files that could not be put back.
QStringList RecoverInterruptedReplace(const QString& dataFolder, const QStringList& keep);

}  // namespace mw
