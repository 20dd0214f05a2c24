#pragma once

#include <QWidget>
#include <functional>

#include "calendar/ui/CalendarReminder.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QTimer;
class QToolButton;

namespace mw {

class Calendar;
class CalendarView;
class Session;
class TFormBirthdays;
class TFormCalendar;
class Wallpaper;
struct CalendarEvent;

// The "Kalender" page: the calendar view with its context menu ("Erstellen:",
// "Ansicht:", "Feiertage"), double click and Del, "Ansicht drucken", "Als
// Desktophintergrund" and the help panel. The editors are its own.
class CalendarPage : public QWidget {
    Q_OBJECT
  public:
    CalendarPage(Calendar& calendar, QWidget* parent = nullptr);
    ~CalendarPage() override;

    CalendarView& view() const { return *m_view; }
    TFormCalendar& appointmentEditor() const { return *m_formCalendar; }
    TFormBirthdays& birthdayEditor() const { return *m_formBirthdays; }
    QMenu* contextMenu() const { return m_menu; }
    QAction* holidayAction(int state) const;  // -1: "Ausblenden"

    // Hand-over to the reminder wizard (editors and "Erinnerung").
    void setReminderHandOver(CalendarReminderHandOver handOver);
    // The desktop's wallpaper service (null: only the message).
    void setWallpaper(Wallpaper* wallpaper) { m_wallpaper = wallpaper; }
    // The size of the picture for printing and the wallpaper (the primary
    // screen's by default).
    void setScreenSize(const QSize& size) { m_screenSize = size; }
    QSize screenSize() const;

    // Menu commands.
    void mTerminClick();
    void mGeburtstagClick();
    void mErinnerungClick();
    void setHolidayState(int state);
    // The view's events.
    void viewDoubleClick();
    void deleteSelected();
    void eventDragged(const QString& uid, bool resized);
    // "Ansicht drucken": the print dialog, then printView.
    void Ansicht_druckenClick();
    // One landscape page with the view painted centred at screen size and
    // stretched over the printable page.
    void printView(QPrinter& printer);
    // "Als Desktophintergrund": "desktop.bmp" in the user's folder, then the
    // desktop's setting. Returns the picture's path (empty on failure).
    QString Button_DesktopClick();
    // Ticks the state's item of "Feiertage".
    void checkHolidayItem(int state);

    QFrame* helpPanel() const { return m_help; }
    QLabel* helpPicture() const { return m_helpIcon; }
    bool helpGrowing() const;
    // One step of the help panel's growth (the timer's tick).
    void growHelp();
    // The panel that covers the page while the view is printed.
    QFrame* printingPanel() const { return m_printing; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();

    Calendar& m_calendar;
    Session& m_session;
    CalendarView* m_view = nullptr;
    TFormCalendar* m_formCalendar = nullptr;
    TFormBirthdays* m_formBirthdays = nullptr;
    CalendarReminderHandOver m_handOver;
    Wallpaper* m_wallpaper = nullptr;
    QSize m_screenSize;
    QMenu* m_menu = nullptr;
    QActionGroup* m_holidayGroup = nullptr;
    QList<QAction*> m_holidayActions;  // 0..15, then "Ausblenden"
    QLabel* m_helpIcon = nullptr;
    QFrame* m_help = nullptr;
    QTimer* m_helpTimer = nullptr;
    QFrame* m_printing = nullptr;
};

}  // namespace mw
