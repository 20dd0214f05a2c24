#pragma once

#include <QDialog>
#include <QPoint>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mw {

class ReminderList;
class Session;

// The quick reminder "Erinnerung erstellen" of the tray menu: a title and a
// number of minutes from now. Its fields keep their values between uses.
class TFormFastRemind : public QDialog {
    Q_OBJECT
  public:
    TFormFastRemind(Session& session, ReminderList& list, QString firstStandardSound,
                    QWidget* parent = nullptr);
    ~TFormFastRemind() override;

    // Shows the window with its bottom-right corner at the mouse pointer
    // (its left or top edge at the pointer where the window would not fit).
    void showAt(const QPoint& pointer);
    // The top-left corner showAt uses for a window of this size.
    static QPoint placeAt(const QPoint& pointer, const QSize& size);

    // "Übernehmen": adds the reminder, saves and closes.
    void Button_UebernehmenClick();

    QLineEdit* titleEdit() const { return m_title; }
    QSpinBox* minutesEdit() const { return m_minutes; }
    QPushButton* acceptButton() const { return m_accept; }

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Places the window again once the window manager's frame is known.
    void placeWithFrame();

    Session& m_session;
    ReminderList& m_list;
    QString m_firstSound;
    QLineEdit* m_title = nullptr;
    QSpinBox* m_minutes = nullptr;
    QPushButton* m_accept = nullptr;
    // The pointer of the last showAt while the frame is not known yet.
    QPoint m_pointer;
    bool m_placePending = false;
    // What the frame adds to the window's size, as last seen.
    QSize m_frameExtra;
};

}  // namespace mw
