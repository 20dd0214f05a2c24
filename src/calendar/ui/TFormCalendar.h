#pragma once

#include <QDate>
#include <QWidget>

#include "calendar/ui/CalendarReminder.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace mw {

class CalendarView;
class ColorChoice;
class Session;
struct CalendarEvent;

// The appointment editor "Kalender": description, colour and symbol on page
// 1, repetition and reminder on page 2. "Fertig" creates the appointment at
// the view's selection (in change mode replacing the selected event or its
// whole pattern). Shown without blocking the main window; closing resets it.
class TFormCalendar : public QWidget {
    Q_OBJECT
  public:
    TFormCalendar(Session& session, CalendarView& view, QWidget* parent = nullptr);
    ~TFormCalendar() override;

    void setReminderHandOver(CalendarReminderHandOver handOver) {
        m_handOver = std::move(handOver);
    }

    static QColor defaultColour() { return QColor(217, 255, 217); }

    // New appointment: "Letztes Wiederauftreten:" is the selection start.
    void showNew(const QDate& lastDate);
    // Change mode, filled from the event.
    void showChange(const CalendarEvent& event);

    bool changeMode() const { return m_change; }
    int page() const { return m_page; }

    // The controls (tests fill them as a user would).
    QPlainTextEdit* Memo_Beschreibung = nullptr;
    ColorChoice* Color_Farbe = nullptr;
    QComboBox* Combo_Symbol = nullptr;
    QCheckBox* Check_Wiederholen = nullptr;
    QComboBox* Combo_Anzahl = nullptr;
    QComboBox* Combo_Einheit = nullptr;
    QCheckBox* Check_Letztes = nullptr;
    QDateEdit* Date_Letztes = nullptr;
    QCheckBox* Check_Erinnerung = nullptr;
    QPushButton* Button_Zurueck = nullptr;
    QPushButton* Button_Weiter = nullptr;

    void Button_WeiterClick();
    void Button_ZurueckClick();
    // Every control back to its default.
    void resetControls();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showPage(int page);
    void finish();
    void showCentred();

    Session& m_session;
    CalendarView& m_view;
    CalendarReminderHandOver m_handOver;
    QStackedWidget* m_pages = nullptr;
    bool m_change = false;
    int m_page = 1;
};

}  // namespace mw
