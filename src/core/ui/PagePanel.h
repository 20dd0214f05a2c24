#pragma once

#include <QPixmap>
#include <QWidget>

namespace mw {

// One page of the main window. Until a module puts its content in, the panel
// shows the page's picture faintly in its middle.
class PagePanel : public QWidget {
    Q_OBJECT
  public:
    PagePanel(const QPixmap& picture, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;
    QWidget* m_content = nullptr;
};

}  // namespace mw
