#include "MwkCommand.h"

namespace mw {

// The readers of "mwk export", by file name. Each module adds its files here.
const QList<Exporter>& Exporters() {
    static const QList<Exporter> exporters = {};
    return exporters;
}

}  // namespace mw
