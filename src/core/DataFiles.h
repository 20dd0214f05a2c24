#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// Moves every "*.mwk" and then every "*.bak" file (not folders) from the old to
// the new data folder, creating the new one. A file whose name is taken in the
// new folder stays behind. Nothing happens when both folder texts are equal.
// Files named in `keep` stay where they are (the application folder's own
// "users.mwk" and "handle.mwk" when a user's data lives there).
void Move_DataFiles(const QString& OldFolder, const QString& NewFolder,
                    const QStringList& keep = {});

// Deletes every "*.mwk" and then every "*.bak" file (not folders) in the folder;
// the folder, other files and the files named in `keep` stay.
void Delete_DataFiles(const QString& OldFolder, const QStringList& keep = {});

}  // namespace mw
