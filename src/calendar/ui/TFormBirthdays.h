#pragma once

#include <QWidget>

#include "calendar/ui/CalendarReminder.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mw {

class CalendarView;
class ColorChoice;
class Session;
struct CalendarEvent;

// The birthday editor "Geburts-/Jahrestage": description with an optional
// year of birth or foundation, colour and reminder; "Fertig" creates the
// yearly event at the view's selection start (in change mode replacing the
// selected event).
class TFormBirthdays : public QWidget {
    Q_OBJECT
  public:
    TFormBirthdays(Session& session, CalendarView& view, QWidget* parent = nullptr);
    ~TFormBirthdays() override;

    void setReminderHandOver(CalendarReminderHandOver handOver) {
        m_handOver = std::move(handOver);
    }

    void showNew();
    void showChange(const CalendarEvent& event);
    bool changeMode() const { return m_change; }

    QPlainTextEdit* Memo_Beschreibung = nullptr;
    QCheckBox* Check_Jahr = nullptr;
    QLineEdit* Edit_Jahr = nullptr;
    ColorChoice* Color_Farbe = nullptr;
    QCheckBox* Check_Erinnerung = nullptr;
    QPushButton* Button_Fertig = nullptr;

    void Button_FertigClick();
    void resetControls();

    // The year field's key filter: Backspace, Enter, Delete and digits; with
    // Ctrl only Ctrl+V, and that only when the clipboard holds a whole number.
    static bool YearKeyAccepted(int key, Qt::KeyboardModifiers modifiers,
                                const QString& clipboardText);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& m_session;
    CalendarView& m_view;
    CalendarReminderHandOver m_handOver;
    bool m_change = false;
};

// Removes the view's first selected event for a change: its whole pattern
// when it is an occurrence, else the event itself.
void RemoveSelectedForChange(CalendarView& view);

}  // namespace mw
