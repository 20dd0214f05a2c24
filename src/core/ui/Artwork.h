#pragma once

#include <QIcon>
#include <QPixmap>

namespace mw {

enum class MainPage;

// The program's pictures, drawn at run time: the header band, one picture per
// page, the tray pictures and the program icon.
namespace Artwork {

// The product picture of the header band, 60 pixels high.
QPixmap headerPicture(int width);

// The page picture of the side column, 160 x 160.
QPixmap pagePicture(MainPage page);

// The tray pictures: 0 is the idle picture, the others are cycled through while
// a notification is pending.
inline constexpr int kTrayPictureCount = 4;
QPixmap trayPicture(int index, int size = 32);
QIcon trayIcon(int index);

// The program icon (window and desktop file).
QIcon programIcon();

}  // namespace Artwork
}  // namespace mw
