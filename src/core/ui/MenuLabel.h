#pragma once

#include <QLabel>

namespace mw {

// A label that acts as a link: the navigation bar's page labels and the side
// column's links. It reports clicks and the pointer entering and leaving it.
class MenuLabel : public QLabel {
    Q_OBJECT
  public:
    explicit MenuLabel(const QString& text, QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

  signals:
    void clicked();
    void entered();
    void left();

  protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace mw
