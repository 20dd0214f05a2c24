#pragma once

#include "platform/ShellOpener.h"

namespace mw {

// Opens documents and addresses through QDesktopServices.
class DesktopShellOpener : public ShellOpener {
  public:
    bool open(const QString& target) override;
};

}  // namespace mw
