#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/DataTransfer.h"

namespace mw {

class Session;

// Backup, restore, the portable export and its import for the signed-in user
// (the "Datensicherung" and "USB" tabs). Boxes go through the session's
// prompter, all with the caption "Merkwerk".
class BackupAdmin {
  public:
    explicit BackupAdmin(Session& session);

    // Called between and within the copied files (progress bar, responsive window).
    void setProgress(TransferProgress progress) { m_progress = std::move(progress); }
    // The running program, copied by the export under the portable name.
    void setExecutableFile(const QString& file) { m_executable = file; }
    // The root of the file system holding a folder (its mount point); the
    // export writes the autorun file there. Tests give their own.
    void setMountRootOf(std::function<QString(const QString& folder)> rootOf) {
        m_rootOf = std::move(rootOf);
    }

    // "Backup starten", "Exportieren", "Restore starten", "Importieren" with
    // the folder of their field. Each returns true when it ended with its
    // success message.
    bool Backup(const QString& F);
    bool Export(const QString& F);
    bool Restore(const QString& F);
    bool Import(const QString& F);

    // The portable executable's file name ("mwerk_usb", "mwerk_usb.exe" on Windows).
    static QString PortableExeName();
    // The autorun file's four lines (CR LF after each) for a folder `relative`
    // to the root of its file system, with a trailing "/" (empty at the root).
    static QByteArray AutorunText(const QString& relative);
    // The mount point of the file system holding `folder`.
    static QString MountRootOf(const QString& folder);

    // Files never copied into a data folder, and files the copy-in never
    // touches there: the in-use marker, the user list and the handle file.
    static QStringList neverCopiedIn();

  private:
    enum class Kind { Backup, Export, Restore, Import };
    bool copyOut(Kind kind, const QString& F, QStringList& failed);
    bool copyIn(Kind kind, const QString& F);
    bool usableFolder(const QString& F);
    void reportFailures(const QString& intro, const QStringList& failed, const QString& outro = {});

    Session& m_session;
    TransferProgress m_progress;
    QString m_executable;
    std::function<QString(const QString&)> m_rootOf;
};

}  // namespace mw
