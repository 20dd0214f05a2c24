#include "MwkCommand.h"
#include "addressbook/AddressFile.h"
#include "core/CoreExport.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"
#include "passwords/PasswordFile.h"
#include "reminders/ReminderExport.h"
#include "todo/TodoFile.h"

namespace mw {

// The readers of "mwk export", by file name: each module adds its own list
// (the FileExport entries its data library offers) with one line here.
const QList<FileExport>& Exporters() {
    static const QList<FileExport> exporters =
        QList<FileExport>{
            {QStringLiteral("users.mwk"), ExportUsers},
            {QStringLiteral("appdata.mwk"), ExportSettings},
            {QStringLiteral("hisdata.mwk"), ExportHistory},
            {QStringLiteral("remdata.mwk"), ExportErinnerungen},
            {QStringLiteral("notdata.mwk"), &Notizen::ExportNotizen},
            {QStringLiteral("idedata.mwk"), &Ideen::ExportIdeen},
            {QStringLiteral("clipdata.mwk"), &Notizblock::ExportClipboard},
            {kTodoFileName, &ExportTodo},
            {kPasswordFileName, &ExportPasswoerterFromStdin},
        } +
        AddressFileExports();
    return exporters;
}

}  // namespace mw
