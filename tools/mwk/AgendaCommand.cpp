#include "MwkCommand.h"

namespace mw {

int RunAgenda(const QStringList&) {
    return 2;
}

}  // namespace mw
