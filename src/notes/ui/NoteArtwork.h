#pragma once

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace mw {

// The pictures of the desktop notes: the backgrounds of designs 3 to 7, drawn
// here, 255 x 155 pixels, their see-through parts in the key colour.
class NoteArtwork {
  public:
    static constexpr QRgb kKeyColour = 0xff0532c8;  // RGB(5, 50, 200)
    static constexpr QSize kSize{255, 155};

    // The notepad's picture, 251 x 375, see-through where RGB(211, 195, 183).
    static constexpr QRgb kNotepadKey = 0xffd3c3b7;
    static constexpr QSize kNotepadSize{251, 375};
    static QImage notepadBackground();

    // The background of design 3 to 7 (an empty image for other designs).
    static QImage background(int design);

    // Opaque wherever the picture is not in the key colour.
    static QBitmap mask(const QImage& picture, QRgb key = kKeyColour);
    // The picture with its key-colour pixels made transparent (for showing it
    // inside another window).
    static QImage keyedOut(const QImage& picture, QRgb key = kKeyColour);
};

}  // namespace mw
