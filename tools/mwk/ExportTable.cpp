#include "MwkCommand.h"
#include "core/CoreExport.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"

namespace mw {

// The readers of "mwk export", by file name. Each module adds its files here.
const QList<Exporter>& Exporters() {
    static const QList<Exporter> exporters = {
        {QStringLiteral("users.mwk"), ExportUsers},
        {QStringLiteral("appdata.mwk"), ExportSettings},
        {QStringLiteral("hisdata.mwk"), ExportHistory},
        {QStringLiteral("notdata.mwk"), &Notizen::ExportNotizen},
        {QStringLiteral("idedata.mwk"), &Ideen::ExportIdeen},
        {QStringLiteral("clipdata.mwk"), &Notizblock::ExportClipboard},
    };
    return exporters;
}

}  // namespace mw
