#include "MwkCommand.h"
#include "reminders/ReminderExport.h"

namespace mw {

// The readers of "mwk export", by file name. Each module adds its files here.
const QList<Exporter>& Exporters() {
    static const QList<Exporter> exporters = {
        {QStringLiteral("remdata.mwk"), ExportErinnerungen},
    };
    return exporters;
}

}  // namespace mw
