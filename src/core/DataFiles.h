#pragma once

#include <QString>

namespace mw {

// Moves every "*.mwk" and then every "*.bak" file (not folders) from the old to
// the new data folder, creating the new one. A file whose name is taken in the
// new folder stays behind. Nothing happens when both folder texts are equal.
void Move_DataFiles(const QString& OldFolder, const QString& NewFolder);

// Deletes every "*.mwk" and then every "*.bak" file (not folders) in the folder;
// the folder and other files stay.
void Delete_DataFiles(const QString& OldFolder);

}  // namespace mw
