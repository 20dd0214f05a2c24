#pragma once

#include <QString>

namespace mw {

// Opens a document, a web address or a "mailto:" address with the desktop's
// default handler (the shell's "open").
class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // A local file path or a URL. Returns false when no handler took it.
    virtual bool open(const QString& target) = 0;
};

}  // namespace mw
