/*
 * Carries out the four data transfers for the signed-in user. Backup and Export share copyOut,
 * which checks the folder, asks before overwriting or creates the folder, saves modules and
 * settings, copies the user files and then removes stale ones. Export adds the executable, a
 * one-user list and an autorun file. Restore and Import share copyIn, which drives a StagedReplace
 * in a fixed order: stage, moveAside, sign-out, moveIn, then finish, or rollback on failure,
 * followed by a reload. Files that fail are collected and reported together in one box.
 */
#include "core/BackupAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include "core/Session.h"
#include "core/UserList.h"
#include "storage/MessageError.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const QString kMerkwerk = QStringLiteral("Merkwerk");

const QString kNoFolder = QStringLiteral("Bitte wählen Sie zuerst einen Ordner aus.");
// The message texts use \r as their line break.
const QString kOverlap = QStringLiteral(
    "Der gewählte Ordner ist der Datenordner des aktuellen\rBenutzers, liegt in ihm oder "
    "enthält ihn.\r\rBitte wählen Sie einen anderen Ordner, damit beim\rLeeren des Ordners "
    "keine Benutzerdaten verloren gehen.");
const QString kSourceIsData = QStringLiteral(
    "Der gewählte Ordner ist der Datenordner des aktuellen\rBenutzers.\r\rBitte wählen Sie "
    "einen anderen Ordner.");
const QString kCannotCreate = QStringLiteral("Der Ordner konnte nicht erstellt werden:\r");
const QString kFilesFailed =
    QStringLiteral("Folgende Dateien konnten nicht kopiert oder gelöscht werden:\r");
const QString kUnchanged =
    QStringLiteral("\rDie Benutzerdaten des aktuellen Benutzers sind unverändert.");

}  // namespace

// The mount-root lookup defaults to MountRootOf; tests replace it through setMountRootOf.
BackupAdmin::BackupAdmin(Session& session) : m_session(session), m_rootOf(&MountRootOf) {}

QString BackupAdmin::PortableExeName() {
#ifdef Q_OS_WIN
    return QStringLiteral("mwerk_usb.exe");
#else
    return QStringLiteral("mwerk_usb");
#endif
}

// For relative "Backup/" off Windows, OPEN, ICON and ACTION each read "Backup/mwerk_usb". The text
// is in the local 8-bit encoding.
QByteArray BackupAdmin::AutorunText(const QString& relative) {
    const QByteArray exe = (relative + PortableExeName()).toLocal8Bit();
    return QByteArray("[autorun]\r\n") + "OPEN=" + exe + "\r\n" + "ICON=" + exe + "\r\n" +
           "ACTION=" + exe + "\r\n";
}

// An invalid storage info gives an empty string, which makes Export skip the autorun file.
QString BackupAdmin::MountRootOf(const QString& folder) {
    const QStorageInfo info(folder);
    return info.isValid() ? info.rootPath() : QString();
}

QStringList BackupAdmin::neverCopiedIn() {
    return {QStringLiteral("active.mwk"), QStringLiteral("users.mwk"),
            QStringLiteral("handle.mwk")};
}

// Blank, whitespace-only and relative paths are all refused with the same warning.
bool BackupAdmin::usableFolder(const QString& F) {
    if (F.trimmed().isEmpty() || !QDir::isAbsolutePath(F)) {
        m_session.prompter().warning(kMerkwerk, kNoFolder);
        return false;
    }
    return true;
}

void BackupAdmin::reportFailures(const QString& intro, const QStringList& failed,
                                 const QString& outro) {
    // The box reads: the intro, a blank line, the heading, one file per line, then the outro,
    // which brings its own leading \r.
    QString text = intro + QStringLiteral("\r\r") + kFilesFailed;
    for (const QString& name : failed) {
        text += QStringLiteral("\r") + name;
    }
    text += outro;
    m_session.prompter().warning(kMerkwerk, text);
}

// Backup steps 1 to 3: question, clearing or creating the folder, the
// modules' and settings' saves, the copy. False when stopped before copying.
bool BackupAdmin::copyOut(Kind kind, const QString& F, QStringList& failed) {
    Session& s = m_session;
    if (!usableFolder(F)) {
        return false;
    }
    const QString target = WithSlash(F);
    // A target that is inside the data folder, contains it or equals it is refused, because
    // clearing the target afterwards could delete user data.
    if (FoldersOverlap(target, s.Current_Output)) {
        s.prompter().warning(kMerkwerk, kOverlap);
        return false;
    }
    if (QFileInfo(target).isDir()) {
        const QString question =
            kind == Kind::Backup
                ? QStringLiteral(
                      "Der Zielordner existiert bereits. Sollen\rmöglicherweise bereits "
                      "vorhandene Dateien\rüberschrieben werden?")
                : QStringLiteral(
                      "Der Exportordner existiert bereits. Sollen\rmöglicherweise "
                      "bereits vorhandene Dateien\rüberschrieben werden?");
        if (!s.prompter().question(kMerkwerk, question)) {
            return false;
        }
    } else if (!MakeFolder(target)) {
        s.prompter().error(kMerkwerk, kCannotCreate + QDir::toNativeSeparators(F));
        return false;
    }
    // When the data folder is missing, nothing is flushed. A failed settings save is shown, but
    // the copy still goes ahead.
    if (QFileInfo(s.Current_Output).isDir()) {
        // The copies hold the calendar and settings as they are now.
        s.flushModules();
        try {
            s.Save_Settings();
        } catch (const MessageError& e) {
            s.prompter().error(kMerkwerk, e.message());
        }
    }
    QStringList names = UserFiles(s.Current_Output);
    // The in-use marker is never copied out.
    names.removeAll(QStringLiteral("active.mwk"));
    // Each copy replaces its file in one step; the folder's other user files
    // go only afterwards, so a folder whose copy was cut short still holds a
    // whole file under every name (the old one or the new one).
    failed << CopyFiles(s.Current_Output, target, names, m_progress);
    failed << ClearFolder(target, names);
    // Returns true even with failures, so each caller reports them in its own words.
    return true;
}

bool BackupAdmin::Backup(const QString& F) {
    QStringList failed;
    if (!copyOut(Kind::Backup, F, failed)) {
        return false;
    }
    if (!failed.isEmpty()) {
        reportFailures(QStringLiteral("Die Datensicherung ist unvollständig."), failed);
        return false;
    }
    m_session.prompter().information(kMerkwerk,
                                     QStringLiteral("Die Daten wurden erfolgreich gesichert!"));
    return true;
}

bool BackupAdmin::Export(const QString& F) {
    Session& s = m_session;
    QStringList failed;
    if (!copyOut(Kind::Export, F, failed)) {
        return false;
    }
    const QString target = WithSlash(F);
    // The program itself under the portable name.
    const QString exe = m_executable;
    qint64 done = 0;
    // A missing executable path counts as a failure of the portable program.
    if (exe.isEmpty() ||
        !CopyFileChecked(exe, target + PortableExeName(), {}, done, QFileInfo(exe).size(), true)) {
        failed << PortableExeName();
    }
    // The one-user list: the signed-in user, "aktiv".
    try {
        // A write error in the user list is reported as that file failing, not as a separate box.
        WriteUserFile(target + QStringLiteral("users.mwk"),
                      {{s.Current_User, s.Current_Pass, s.Current_Output, kStatusAktiv}});
    } catch (const MessageError&) {
        failed << QStringLiteral("users.mwk");
    }
    // The autorun file at the root of the folder's file system; a failure
    // here is ignored.
    const QString root = m_rootOf ? m_rootOf(target) : QString();
    if (!root.isEmpty()) {
        const QString rootSlash = WithSlash(QDir::cleanPath(root));
        const QString folder = WithSlash(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
        // For example, root "/media/stick/" and folder "/media/stick/Merkwerk/" give the relative
        // path "Merkwerk/". A target outside the root, or a failed open, skips the file silently.
        if (folder.startsWith(rootSlash)) {
            QSaveFile autorun(rootSlash + QStringLiteral("autorun.inf"));
            if (autorun.open(QIODevice::WriteOnly)) {
                autorun.write(AutorunText(folder.mid(rootSlash.size())));
                autorun.commit();
            }
        }
    }
    if (!failed.isEmpty()) {
        reportFailures(QStringLiteral("Der Export ist unvollständig."), failed);
        return false;
    }
    s.prompter().information(kMerkwerk, QStringLiteral("Die Daten wurden erfolgreich exportiert!"));
    return true;
}

bool BackupAdmin::Restore(const QString& F) {
    return copyIn(Kind::Restore, F);
}

bool BackupAdmin::Import(const QString& F) {
    return copyIn(Kind::Import, F);
}

bool BackupAdmin::copyIn(Kind kind, const QString& F) {
    Session& s = m_session;
    const bool restore = kind == Kind::Restore;
    if (!usableFolder(F)) {
        return false;
    }
    const QString source = WithSlash(F);
    // Only the exact data folder is refused here; copyIn does not check for overlap the way
    // copyOut does.
    if (SameFolder(source, s.Current_Output)) {
        s.prompter().warning(kMerkwerk, kSourceIsData);
        return false;
    }
    // Restore requires appdata.mwk in the source, and Import requires users.mwk.
    const QString marker = restore ? QStringLiteral("appdata.mwk") : QStringLiteral("users.mwk");
    if (!QFileInfo::exists(source + marker)) {
        s.prompter().warning(
            kMerkwerk, restore
                           ? QStringLiteral("Der Quellordner enthält keine Benutzer-\rdateien von "
                                            "Merkwerk.\r\rDie Rücksicherung wurde abgebrochen!")
                           : QStringLiteral("Der Importordner enthält keine Benutzer-\rdateien von "
                                            "Merkwerk.\r\rDer Import wurde abgebrochen!"));
        return false;
    }
    if (!s.prompter().question(
            kMerkwerk,
            QStringLiteral("Sind Sie sicher, dass Sie die Benutzerdaten des\raktuell angemeldeten "
                           "Benutzers mit den Dateien\rdes ") +
                (restore ? QStringLiteral("Quellordners") : QStringLiteral("Importordners")) +
                QStringLiteral(" überschreiben möchten?"))) {
        return false;
    }
    const QString failedIntro = restore ? QStringLiteral("Die Rücksicherung wurde abgebrochen.")
                                        : QStringLiteral("Der Import wurde abgebrochen.");

    // Everything is copied and checked beside the user's files first.
    QStringList names = UserFiles(source);
    for (const QString& never : neverCopiedIn()) {
        names.removeAll(never);
    }
    // The three never-copied files are also the ones the swap leaves in place in the data folder.
    StagedReplace swap(s.Current_Output, neverCopiedIn());
    QStringList failed = swap.stage(source, names, m_progress);
    if (!failed.isEmpty()) {
        reportFailures(failedIntro, failed, kUnchanged);
        return false;
    }
    // What is not on disk yet goes there, so a failed swap puts back the
    // data as it is now.
    s.flushModules();
    try {
        s.Save_Settings();
    } catch (const MessageError& e) {
        s.prompter().error(kMerkwerk, e.message());
    }
    // A failure at this point still leaves the current data whole, hence kUnchanged.
    failed = swap.moveAside();
    if (!failed.isEmpty()) {
        reportFailures(failedIntro, failed, kUnchanged);
        return false;
    }
    // The data folder is empty now: the sign-out writes the calendar and the
    // settings into it again, so a source without them keeps today's.
    s.Exit_User(false);
    // If moving in fails, rollback tries to put the previous files back. Any it cannot restore are
    // listed with the folder that still holds them, and the data is reloaded either way.
    failed = swap.moveIn();
    if (!failed.isEmpty()) {
        const QStringList lost = swap.rollback();
        s.Load_Data();
        if (lost.isEmpty()) {
            reportFailures(failedIntro, failed, kUnchanged);
        } else {
            QString where = QStringLiteral("\r\rDiese bisherigen Dateien liegen noch im Ordner\r") +
                            QDir::toNativeSeparators(swap.previousFolder()) + QStringLiteral(":");
            for (const QString& name : lost) {
                where += QStringLiteral("\r") + name;
            }
            reportFailures(failedIntro, failed, where);
        }
        return false;
    }
    // Only after a full move-in are the set-aside files given up, and the new data loaded.
    swap.finish();
    s.Load_Data();
    s.prompter().information(kMerkwerk,
                             restore ? QStringLiteral("Die Daten wurden erfolgreich rückgesichert!")
                                     : QStringLiteral("Die Daten wurden erfolgreich importiert!"));
    return true;
}

}  // namespace mw
