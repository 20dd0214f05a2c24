#pragma once

#include <QLabel>

namespace mw {

// An underlined text that acts as a link on a desktop window.
class NoteLink : public QLabel {
    Q_OBJECT
  public:
    NoteLink(const QString& text, const QColor& colour, QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_pressed = false;
};

}  // namespace mw
