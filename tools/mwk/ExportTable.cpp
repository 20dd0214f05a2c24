#include "MwkCommand.h"
#include "core/CoreExport.h"
#include "reminders/ReminderExport.h"

namespace mw {

// The readers of "mwk export", by file name. Each module adds its files here.
const QList<Exporter>& Exporters() {
    static const QList<Exporter> exporters = {
        {QStringLiteral("users.mwk"), ExportUsers},
        {QStringLiteral("appdata.mwk"), ExportSettings},
        {QStringLiteral("hisdata.mwk"), ExportHistory},
        {QStringLiteral("remdata.mwk"), ExportErinnerungen},
    };
    return exporters;
}

}  // namespace mw
