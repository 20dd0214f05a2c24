#pragma once

#include <QIcon>
#include <QPixmap>

namespace mw::TodoArtwork {

// Picture 0 of the ToDo pictures: the due marker of a task's status cell.
QIcon dueMarker();
QPixmap dueMarkerPixmap(int size);
// The printer picture of "Ansicht drucken".
QIcon printer();

}  // namespace mw::TodoArtwork
