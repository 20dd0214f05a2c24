/*
 * Moves or deletes a data folder's "*.mwk" and "*.bak" files. Both functions list names through
 * FilesMatching, which asks QDir for plain, hidden and system files sorted by name, handle the
 * "*.mwk" pattern before the "*.bak" one, and skip every name found in `keep`.
 */
#include "core/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/RecordFile.h"

namespace mw {

namespace {

// The files of a data folder matching the pattern, plain folders left out.
QStringList FilesMatching(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    // QDir::Files leaves out folders even when their names match the pattern.
    return dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

void Move_DataFiles(const QString& OldFolder, const QString& NewFolder, const QStringList& keep) {
    // The folders are compared as text, so two different spellings of one folder pass this check.
    if (OldFolder == NewFolder || OldFolder.isEmpty() || NewFolder.isEmpty()) {
        return;
    }
    MakeFolder(NewFolder);
    const QDir from(OldFolder);
    const QDir to(NewFolder);
    for (const char* pattern : {"*.mwk", "*.bak"}) {
        for (const QString& name : FilesMatching(OldFolder, QLatin1String(pattern))) {
            if (keep.contains(name)) {
                continue;
            }
            const QString target = to.filePath(name);
            // QFile::rename refuses to replace an existing target, so checking first leaves both
            // files as they are.
            if (QFileInfo::exists(target)) {
                continue;  // a move onto an existing name fails; the file stays
            }
            QFile::rename(from.filePath(name), target);
        }
    }
}

void Delete_DataFiles(const QString& OldFolder, const QStringList& keep) {
    if (OldFolder.isEmpty()) {
        return;
    }
    const QDir dir(OldFolder);
    for (const char* pattern : {"*.mwk", "*.bak"}) {
        for (const QString& name : FilesMatching(OldFolder, QLatin1String(pattern))) {
            // `keep` is matched by exact file name, not by path.
            if (!keep.contains(name)) {
                QFile::remove(dir.filePath(name));
            }
        }
    }
}

}  // namespace mw
