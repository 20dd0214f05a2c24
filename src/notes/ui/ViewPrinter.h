#pragma once

class QPrinter;
class QWidget;
class QAbstractScrollArea;

namespace mw {

// "Ansicht drucken" of the notes and ideas pages: while a panel with a printer
// picture covers the page, the view loses its border, is shrunk to a sixth of
// the printer page (printer pixels), painted into a picture of that size, and
// the picture is stretched over the whole page of a one-page portrait job.
// Border, position and size come back afterwards.
class ViewPrinter {
  public:
    // Prints `view`; `page` is the widget the covering panel is laid over.
    static bool Print(QPrinter& printer, QAbstractScrollArea* view, QWidget* page);
};

}  // namespace mw
