#pragma once

#include <QHeaderView>

namespace mw {

// The column header of the ToDo list: captions in the list's markup rendered
// (bold, line breaks), the sort column marked with an arrow. It tells when
// the user has finished resizing a column (mouse released), so a drag is saved
// once and not at every step.
class TodoHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit TodoHeader(QWidget* parent = nullptr);
    ~TodoHeader() override;

    // The sort column and direction to mark.
    void setSortMark(int column, bool ascending);

    QSize sizeHint() const override;

  signals:
    // The user released the mouse after resizing one or more columns.
    void resizeFinished();

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int m_sortColumn = -1;
    bool m_ascending = true;
    bool m_resizing = false;
};

}  // namespace mw
