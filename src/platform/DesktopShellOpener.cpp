/*
 * Opens an existing local file by path and anything else as a URL through QDesktopServices.
 */
#include "platform/DesktopShellOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace mw {

bool DesktopShellOpener::open(const QString& target) {
    if (target.isEmpty()) {
        return false;
    }
    // An existing file path becomes a file URL; other text is parsed as a URL.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    if (!url.isValid()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace mw
