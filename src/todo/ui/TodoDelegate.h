#pragma once

#include <QStyledItemDelegate>

namespace mw {

// Draws the task cell (bold title, the description as details) and the
// progress bar labelled "NN%"; the other cells are drawn as usual.
class TodoDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit TodoDelegate(QObject* parent = nullptr);
    ~TodoDelegate() override;

    void setShowDetails(bool on) { m_details = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    bool m_details = true;
};

}  // namespace mw
