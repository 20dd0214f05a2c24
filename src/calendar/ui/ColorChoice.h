#pragma once

#include <QColor>
#include <QComboBox>

namespace mw {

// A colour choice with names: the standard colours, extended colours, the
// system's colours and a custom colour ("Benutzerdefiniert...", a colour
// dialog). A colour that is none of the named ones is shown as the custom one.
class ColorChoice : public QComboBox {
    Q_OBJECT
  public:
    explicit ColorChoice(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& colour);

  private:
    void addColour(const QString& name, const QColor& colour);
    void onActivated(int index);
    int m_customIndex = -1;
    QColor m_custom;
};

}  // namespace mw
