/*
 * Runs the "backup" and "restore" subcommands, which copy user files between a data folder and a
 * backup folder. Both clean their paths and end them with a slash before any folder comparison.
 * Backup clears the target and copies into it. Restore goes through StagedReplace in the order
 * stage, moveAside, moveIn, with rollback when moving in fails and finish only after every step
 * succeeded. Failures print the names of the affected files and return 1; wrong argument counts
 * return 2.
 */
#include <QDir>
#include <QFileInfo>

#include "MwkCommand.h"
#include "Print.h"
#include "core/BackupAdmin.h"
#include "core/DataTransfer.h"
#include "core/InUseMarker.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Builds a single message from the intro, each failed name on its own line indented by two spaces,
// and the outro. It always returns 1 so callers can return its result directly.
int Failed(const QString& intro, const QStringList& failed, const QString& outro = {}) {
    QString text = intro + QStringLiteral(
                               "\nFolgende Dateien konnten nicht kopiert oder "
                               "gelöscht werden:\n");
    for (const QString& name : failed) {
        text += QStringLiteral("  ") + name + QLatin1Char('\n');
    }
    Print(stderr, text + outro);
    return 1;
}

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

// mwk backup FOLDER TARGET: copies the user files of a data folder ("*.mwk"
// and "*.bak", never "active.mwk") into TARGET, replacing TARGET's old user
// files. TARGET must not be FOLDER, lie inside it or contain it.
int RunBackup(const QStringList& args) {
    if (args.size() != 2) {
        Print(stderr, "Aufruf: mwk backup ORDNER ZIEL\n");
        return 2;
    }
    // Normalising both paths the same way lets FoldersOverlap compare them as text; "data/./x"
    // becomes "data/x/".
    const QString folder = WithSlash(QDir::cleanPath(args.at(0)));
    const QString target = WithSlash(QDir::cleanPath(args.at(1)));
    if (!IsFolder(folder)) {
        Print(stderr, QStringLiteral("Der Ordner %1 existiert nicht.\n").arg(args.at(0)));
        return 1;
    }
    if (FoldersOverlap(folder, target)) {
        Print(stderr, "Der Zielordner ist der Datenordner, liegt in ihm oder enthält ihn.\n");
        return 1;
    }
    if (!MakeFolder(target)) {
        Print(stderr,
              QStringLiteral("Der Ordner %1 konnte nicht erstellt werden.\n").arg(args.at(1)));
        return 1;
    }
    // Files that could not be cleared are collected together with the copy failures. Copying still
    // runs when clearing left some files behind.
    QStringList failed = ClearFolder(target);
    QStringList names = UserFiles(folder);
    names.removeAll(QStringLiteral("active.mwk"));
    failed << CopyFiles(folder, target, names);
    if (!failed.isEmpty()) {
        return Failed(QStringLiteral("Die Datensicherung ist unvollständig."), failed);
    }
    Print(stdout, QStringLiteral("Die Daten wurden erfolgreich gesichert!\n"));
    return 0;
}

// mwk restore TARGET FOLDER: replaces the user files of the data folder
// FOLDER with those of the backup TARGET, all or nothing. Refused while
// Merkwerk has that user signed in ("active.mwk" in FOLDER).
int RunRestore(const QStringList& args) {
    if (args.size() != 2) {
        Print(stderr, "Aufruf: mwk restore ZIEL ORDNER\n");
        return 2;
    }
    const QString source = WithSlash(QDir::cleanPath(args.at(0)));
    const QString folder = WithSlash(QDir::cleanPath(args.at(1)));
    // A folder counts as a backup only if it contains appdata.mwk.
    if (!IsFolder(source) || !QFileInfo::exists(source + QStringLiteral("appdata.mwk"))) {
        Print(stderr,
              "Der Quellordner enthält keine Benutzerdateien von Merkwerk.\n"
              "Die Rücksicherung wurde abgebrochen!\n");
        return 1;
    }
    // The check is skipped when the data folder does not exist yet; it is created further down.
    if (QFileInfo::exists(folder) && SameFolder(source, folder)) {
        Print(stderr, "Quell- und Datenordner sind derselbe Ordner.\n");
        return 1;
    }
    // A marker left by a process that no longer runs does not refuse.
    if (InUseMarker::NeedsQuestion(folder)) {
        Print(stderr,
              "Der Benutzer dieses Ordners ist in Merkwerk angemeldet.\n"
              "Bitte beenden Sie Merkwerk oder melden Sie den Benutzer ab.\n");
        return 1;
    }
    if (!MakeFolder(folder)) {
        Print(stderr,
              QStringLiteral("Der Ordner %1 konnte nicht erstellt werden.\n").arg(args.at(1)));
        return 1;
    }
    const QString intro = QStringLiteral("Die Rücksicherung wurde abgebrochen.");
    const QString unchanged = QStringLiteral("Die Dateien im Datenordner sind unverändert.\n");
    QStringList names = UserFiles(source);
    // Files in neverCopiedIn are left out of the copy and are also given to StagedReplace, which
    // is told not to replace them.
    for (const QString& never : BackupAdmin::neverCopiedIn()) {
        names.removeAll(never);
    }
    StagedReplace swap(folder, BackupAdmin::neverCopiedIn());
    // Each step runs only when the previous one reported no failed file, so a failure in staging
    // or moving aside leaves the data folder untouched.
    QStringList failed = swap.stage(source, names);
    if (failed.isEmpty()) {
        failed = swap.moveAside();
        if (failed.isEmpty()) {
            failed = swap.moveIn();
            if (!failed.isEmpty()) {
                // If the rollback cannot bring back some old files, the message names them and the
                // folder still holding them instead of calling the data unchanged.
                const QStringList lost = swap.rollback();
                if (!lost.isEmpty()) {
                    return Failed(intro, failed,
                                  QStringLiteral("Die bisherigen Dateien %1 liegen noch in %2.\n")
                                      .arg(lost.join(QStringLiteral(", ")), swap.previousFolder()));
                }
            }
        }
    }
    // Reached after a failure in staging or moving aside, or after a complete rollback; in each
    // case the data folder is reported unchanged.
    if (!failed.isEmpty()) {
        return Failed(intro, failed, unchanged);
    }
    swap.finish();
    Print(stdout, QStringLiteral("Die Daten wurden erfolgreich rückgesichert!\n"));
    return 0;
}

}  // namespace mw
