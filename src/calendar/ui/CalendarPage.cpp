/*
 * Builds the calendar page and routes the view's user actions to the editors, the event storage
 * and the session. The constructor assembles a top bar (help picture, wallpaper button, print
 * button), the CalendarView, a hidden help panel, a hidden printing notice, the two editors and
 * the context menu. m_view must exist before the editors and buildMenu, because they take it. The
 * help panel grows from a 10 ms timer while the pointer rests on the help picture. Deleting and
 * dragging change storage first and then add a history entry through the session. Printing and the
 * wallpaper both render the view centred at screenSize().
 */
#include "calendar/ui/CalendarPage.h"

#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "calendar/Calendar.h"
#include "calendar/Holidays.h"
#include "calendar/ui/CalendarView.h"
#include "calendar/ui/EventTexts.h"
#include "calendar/ui/TFormBirthdays.h"
#include "calendar/ui/TFormCalendar.h"
#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "platform/Wallpaper.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

const QString kCaption = QStringLiteral("Merkwerk");

// Adds a bold, disabled item that serves as a section title and cannot be triggered.
QAction* Heading(QMenu* menu, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setEnabled(false);
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
    return a;
}

// A printer drawn on a 24-pixel grid, at `size` pixels.
QPixmap PrinterPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling lets the same 24-unit drawing serve both the 24-pixel button icon and the 72-pixel
    // notice picture, which uses scale 3.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(7, 2, 10, 8);
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(7, 15, 10, 7);
    p.setPen(QColor(120, 120, 120));
    p.drawLine(9, 18, 15, 18);
    p.drawLine(9, 20, 15, 20);
    p.end();
    return pm;
}

QIcon PrinterIcon() {
    return QIcon(PrinterPixmap(24));
}

// The picture of the printing notice: a printer with a sheet coming out.
QPixmap PrintingPicture() {
    return PrinterPixmap(72);
}

QPixmap HelpPicture() {
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavBlue);
    p.drawEllipse(1, 1, 20, 20);
    QFont f;
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

}  // namespace

CalendarPage::CalendarPage(Calendar& calendar, QWidget* parent)
    : QWidget(parent), m_calendar(calendar), m_session(calendar.session()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    m_helpIcon = new QLabel(this);
    m_helpIcon->setPixmap(HelpPicture());
    m_helpIcon->setObjectName(QStringLiteral("Image_Hilfe"));
    // The page filters the picture's enter and leave events to open and close the help panel; see
    // eventFilter.
    m_helpIcon->installEventFilter(this);
    bar->addWidget(m_helpIcon);
    bar->addStretch();
    auto* desktop = new QPushButton(QStringLiteral("Als Desktophintergrund"), this);
    desktop->setObjectName(QStringLiteral("Button_Desktop"));
    desktop->setToolTip(QStringLiteral("Aktuelle Ansicht als Desktophintergrund verwenden."));
    bar->addWidget(desktop);
    auto* print = new QToolButton(this);
    print->setObjectName(QStringLiteral("Image_Drucken"));
    print->setIcon(PrinterIcon());
    print->setIconSize(QSize(24, 24));
    print->setAutoRaise(true);
    print->setToolTip(QStringLiteral("Ansicht drucken"));
    bar->addWidget(print);
    layout->addLayout(bar);

    m_view = new CalendarView(calendar.storage(), this);
    // The view asks the session clock for today, so its idea of today follows that clock rather
    // than reading the system date itself.
    m_view->setToday([this] { return m_session.clock().now().date(); });
    // The view starts in mode code 0; CalendarUi restores the saved mode once the settings are
    // loaded.
    m_view->restoreViewMode(0, m_session.clock().now().date());
    // The veto returns true for a TaskIndex outside 1 to 99 (for example 0 or 100) and false
    // inside that range.
    m_view->setDragVeto(
        [](const CalendarEvent& e) { return !(e.TaskIndex >= 1 && e.TaskIndex <= 99); });
    layout->addWidget(m_view, 1);

    // The help panel lies over the view while the pointer rests on the picture.
    m_help = new QFrame(this);
    m_help->setObjectName(QStringLiteral("Panel_Hilfe"));
    m_help->setFrameShape(QFrame::Box);
    m_help->setAutoFillBackground(true);
    QPalette hp = m_help->palette();
    hp.setColor(QPalette::Window, kSideBlue);
    m_help->setPalette(hp);
    auto* helpLayout = new QVBoxLayout(m_help);
    const QList<std::pair<QString, QString>> paragraphs = {
        {QStringLiteral("Termine erstellen"),
         QStringLiteral("Um einen neuen Termin oder einen Geburts-/Jahrestag zu erstellen, wählen "
                        "Sie den gewünschten Zeitraum bitte durch Drücken der linken Maustaste "
                        "aus, führen hiernach einen Rechtsklick durch und wählen die gewünschte "
                        "Option aus dem Popupmenü.")},
        {QStringLiteral("Termine bearbeiten"),
         QStringLiteral("Um einen bestehenden Termin oder einen Geburts-/Jahrestag zu bearbeiten, "
                        "führen Sie bitte einen Doppelklick auf das entsprechende Element aus.")},
        {QStringLiteral("Termine löschen"),
         QStringLiteral("Um einen bestehenden Termin oder einen Geburts-/Jahrestag zu löschen, "
                        "markieren Sie das entsprechende Element bitte mit der linken Maustaste "
                        "und drücken die Entfernen-Taste (Entf/DEL) Ihrer Tastatur.")},
    };
    for (const auto& [head, text] : paragraphs) {
        auto* h = new QLabel(head, m_help);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        auto* t = new QLabel(text, m_help);
        t->setWordWrap(true);
        helpLayout->addWidget(h);
        helpLayout->addWidget(t);
    }
    helpLayout->addStretch();
    // The panel stays hidden until the pointer enters the help picture; eventFilter sizes and
    // shows it.
    m_help->hide();
    m_helpTimer = new QTimer(this);
    // Each 10 ms tick calls growHelp, which enlarges the panel by one step.
    m_helpTimer->setInterval(10);
    connect(m_helpTimer, &QTimer::timeout, this, &CalendarPage::growHelp);

    // The printing notice covers the whole page while a print job is made.
    m_printing = new QFrame(this);
    m_printing->setObjectName(QStringLiteral("Panel_Drucken"));
    m_printing->setAutoFillBackground(true);
    QPalette pp = m_printing->palette();
    pp.setColor(QPalette::Window, Qt::white);
    m_printing->setPalette(pp);
    auto* printingLayout = new QVBoxLayout(m_printing);
    printingLayout->addStretch();
    auto* printingPicture = new QLabel(m_printing);
    printingPicture->setPixmap(PrintingPicture());
    printingPicture->setAlignment(Qt::AlignCenter);
    printingLayout->addWidget(printingPicture);
    auto* printingText = new QLabel(QStringLiteral("Die Ansicht wird gedruckt ..."), m_printing);
    printingText->setAlignment(Qt::AlignCenter);
    printingLayout->addWidget(printingText);
    printingLayout->addStretch();
    // The notice is shown only while printView runs.
    m_printing->hide();

    // Both editors take the view, so they are created after it; buildMenu also needs m_view for
    // its view-mode items.
    m_formCalendar = new TFormCalendar(m_session, *m_view, this);
    m_formBirthdays = new TFormBirthdays(m_session, *m_view, this);
    buildMenu();

    connect(print, &QToolButton::clicked, this, &CalendarPage::Ansicht_druckenClick);
    connect(desktop, &QPushButton::clicked, this, [this] { Button_DesktopClick(); });
    connect(m_view, &CalendarView::contextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(pos); });
    connect(m_view, &CalendarView::doubleClicked, this, &CalendarPage::viewDoubleClick);
    connect(m_view, &CalendarView::deleteRequested, this, &CalendarPage::deleteSelected);
    // Before the day headers of a year are painted, the calendar is asked to make sure that year's
    // holidays exist.
    connect(m_view, &CalendarView::dayHeaderPainting, this,
            [this](int year) { m_calendar.ensureHolidays(year); });
    // Moves and resizes share one handler that only writes a history entry; the flag chooses the
    // wording.
    connect(m_view, &CalendarView::eventDragged, this,
            [this](const QString& uid) { eventDragged(uid, false); });
    connect(m_view, &CalendarView::eventResized, this,
            [this](const QString& uid) { eventDragged(uid, true); });
}

CalendarPage::~CalendarPage() = default;

void CalendarPage::buildMenu() {
    m_menu = new QMenu(this);
    Heading(m_menu, QStringLiteral("Erstellen:"));
    m_menu->addAction(QStringLiteral("Termin"), this, &CalendarPage::mTerminClick);
    m_menu->addAction(QStringLiteral("Geburts-/Jahrestag"), this, &CalendarPage::mGeburtstagClick);
    m_menu->addAction(QStringLiteral("Erinnerung"), this, &CalendarPage::mErinnerungClick);
    m_menu->addSeparator();
    Heading(m_menu, QStringLiteral("Ansicht:"));
    m_menu->addAction(QStringLiteral("Tagesansicht"), m_view, &CalendarView::Tagesansicht);
    m_menu->addAction(QStringLiteral("Wochenansicht"), m_view, &CalendarView::Wochenansicht);
    m_menu->addAction(QStringLiteral("Monatsansicht"), m_view, &CalendarView::Monatsansicht);
    m_menu->addAction(QStringLiteral("Quartalsansicht"), m_view, &CalendarView::Quartalsansicht);
    m_menu->addAction(QStringLiteral("Halbjahresansicht"), m_view,
                      &CalendarView::Halbjahresansicht);
    m_menu->addAction(QStringLiteral("Jahresansicht"), m_view, &CalendarView::Jahresansicht);
    m_menu->addSeparator();
    QMenu* holidays = m_menu->addMenu(QStringLiteral("Feiertage"));
    m_holidayGroup = new QActionGroup(this);
    m_holidayGroup->setExclusive(true);
    const QStringList names = HolidayStateNames();
    // The loop runs one step past the names. The extra step adds a separator and the "Ausblenden"
    // item with state kHolidaysHidden, so m_holidayActions holds one action per state name, with
    // the hide action last.
    for (int i = 0; i <= names.size(); ++i) {
        if (i == names.size()) {
            holidays->addSeparator();
        }
        const int state = i < names.size() ? i : kHolidaysHidden;
        QAction* a =
            holidays->addAction(i < names.size() ? names[i] : QStringLiteral("Ausblenden"));
        a->setCheckable(true);
        m_holidayGroup->addAction(a);
        // The lambda captures the state rather than the loop index, so the hide item passes
        // kHolidaysHidden.
        connect(a, &QAction::triggered, this, [this, state] { setHolidayState(state); });
        m_holidayActions.append(a);
    }
    // Ticks the item for the session's current state; CalendarUi ticks it again after the settings
    // load.
    checkHolidayItem(m_session.HolidayState);
}

// The hide state maps to the last action. Other states index the list directly when they lie in 0
// to kHolidayStateCount-1 and give null otherwise. This relies on the order in which buildMenu
// appended the actions.
QAction* CalendarPage::holidayAction(int state) const {
    if (state == kHolidaysHidden) {
        return m_holidayActions.last();
    }
    return state >= 0 && state < kHolidayStateCount ? m_holidayActions[state] : nullptr;
}

// An unknown state leaves the current tick as it is.
void CalendarPage::checkHolidayItem(int state) {
    if (QAction* a = holidayAction(state)) {
        a->setChecked(true);
    }
}

// The page keeps a copy for the menu's "Erinnerung" item, the appointment editor gets a copy, and
// the birthday editor takes the moved original, which is why it comes last.
void CalendarPage::setReminderHandOver(CalendarReminderHandOver handOver) {
    m_handOver = handOver;
    m_formCalendar->setReminderHandOver(handOver);
    m_formBirthdays->setReminderHandOver(std::move(handOver));
}

// A size set through setScreenSize wins. Otherwise the primary screen's size is used, and 1024 x
// 768 when there is no primary screen.
QSize CalendarPage::screenSize() const {
    if (m_screenSize.isValid()) {
        return m_screenSize;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->size();
    }
    return QSize(1024, 768);
}

void CalendarPage::mTerminClick() {
    // The new appointment starts on the date of the view's selection start.
    m_formCalendar->showNew(m_view->selectionStart().date());
}

void CalendarPage::mGeburtstagClick() {
    m_formBirthdays->showNew();
}

void CalendarPage::mErinnerungClick() {
    // Without a hand-over the item does nothing.
    if (!m_handOver) {
        return;
    }
    CalendarReminder r;
    r.date = m_view->selectionStart().date();
    // The time is written as 24-hour "HH:mm", so a selection starting at 14:30 gives "14:30".
    // repeat keeps its default false, so the wizard gets a one-time reminder.
    r.time = m_view->selectionStart().time().toString(QStringLiteral("HH:mm"));
    m_handOver(r);
}

// The steps run in this order: store the state, tick the menu item, regenerate the holiday events,
// then save the settings.
void CalendarPage::setHolidayState(int state) {
    m_session.HolidayState = state;
    checkHolidayItem(state);
    m_calendar.generateHolidays(state);
    m_session.Save_Settings();
}

void CalendarPage::viewDoubleClick() {
    const QList<CalendarOccurrence> selected = m_view->selectedEvents();
    if (selected.isEmpty()) {
        // With nothing selected, a double click in a single-day view that is not the year layout
        // creates a new appointment; in any other layout it switches to the day view.
        if (!m_view->isYearLayout() && m_view->dayCount() == 1) {
            mTerminClick();
        } else {
            m_view->Tagesansicht();
        }
        return;
    }
    // Only the first selected occurrence counts; holiday events and uids no longer in storage are
    // ignored.
    const CalendarEvent* e = m_calendar.storage().find(selected.first().uid);
    if (!e || IsHolidayKind(e->TaskIndex)) {
        return;
    }
    // Birthdays open in the birthday editor; every other kind opens in the appointment editor.
    if (e->TaskIndex == TaskKind::Birthday) {
        m_formBirthdays->showChange(*e);
    } else {
        m_formCalendar->showChange(*e);
    }
}

void CalendarPage::deleteSelected() {
    const QList<CalendarOccurrence> selected = m_view->selectedEvents();
    if (selected.isEmpty()) {
        return;
    }
    const CalendarOccurrence occ = selected.first();
    const CalendarEvent* found = m_calendar.storage().find(occ.uid);
    if (!found || IsHolidayKind(found->TaskIndex)) {
        return;
    }
    // The event is copied so the history entry can still use its kind, all-day flag and caption
    // after storage removes it.
    const CalendarEvent e = *found;
    Prompter& prompter = m_session.prompter();
    if (!prompter.question(kCaption, QStringLiteral("Sind Sie sicher, dass Sie den gewählten\r"
                                                    "Termin löschen möchten?"))) {
        return;
    }
    // Anything that is not an Occurrence is removed whole without a second question; only a
    // recurring occurrence asks about the series.
    bool whole = true;
    if (occ.type == EventType::Occurrence) {
        whole = prompter.question(
            kCaption, QStringLiteral("Beim gewählten Termin handelt es sich um einen\r"
                                     "wiederauftretenden Termin.\r\r"
                                     "Möchten Sie zugehörige Termine ebenfalls löschen?"));
    }
    // The change first, then its history entry.
    if (whole) {
        m_calendar.storage().remove(occ.uid);
    } else {
        // Answering no removes only this occurrence, identified by its start, and keeps the rest
        // of the series.
        m_calendar.storage().removeOccurrence(occ.uid, occ.Start);
    }
    // Clears the selection so it no longer refers to the deleted event.
    m_view->selectEvent(std::nullopt);
    // The entry uses the occurrence's own start and finish, so deleting one instance of a series
    // logs that instance's times; birthdays are logged as "Jahrestag".
    m_session.Add_Verlauf(
        m_session.nowText(),
        e.TaskIndex == TaskKind::Birthday ? QStringLiteral("Jahrestag") : QStringLiteral("Termin"),
        EventHistoryTitle(occ.Start, occ.Finish, e.AllDayEvent, e.Caption),
        QStringLiteral("gelöscht"));
}

void CalendarPage::eventDragged(const QString& uid, bool resized) {
    const CalendarEvent* e = m_calendar.storage().find(uid);
    if (!e) {
        return;
    }
    // Start and Finish are read from storage when the signal arrives.
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Termin"),
                          EventHistoryTitle(e->Start, e->Finish, e->AllDayEvent, e->Caption),
                          resized ? QStringLiteral("geändert") : QStringLiteral("verschoben"));
}

void CalendarPage::Ansicht_druckenClick() {
    // HighResolution uses the printer's own resolution; landscape is preset so the dialog opens
    // with it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printView(printer);
}

void CalendarPage::printView(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    // Limits the job to one page, since the whole view goes onto a single sheet.
    printer.setFromTo(1, 1);
    const QImage picture = m_view->renderCentred(screenSize());
    // The notice stays up until the job is handed over, whatever happens.
    m_printing->setGeometry(rect());
    m_printing->raise();
    m_printing->show();
    m_printing->repaint();
    // The guard's destructor hides the notice on every way out of the method, including the early
    // return below.
    const struct HideNotice {
        QFrame* panel;
        ~HideNotice() { panel->hide(); }
    } hideNotice{m_printing};
    QPainter p(&printer);
    // When the painter cannot start on the printer, nothing is printed and the guard still hides
    // the notice.
    if (!p.isActive()) {
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the full printable area, so its aspect ratio follows the page,
    // not the screen.
    p.drawImage(QRect(0, 0, printer.width(), printer.height()), picture);
}

QString CalendarPage::Button_DesktopClick() {
    // The same file name is used every time, so each use replaces the previous picture.
    const QString path = m_session.dataFile(QStringLiteral("desktop.bmp"));
    const QImage picture = m_view->renderCentred(screenSize());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an earlier picture in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit()) {
        m_session.prompter().error(
            kCaption, QStringLiteral("Das Bild konnte nicht gespeichert werden:\r") + path);
        return QString();
    }
    // A missing wallpaper service and a failed set both lead to a message with the path; the path
    // is still returned because the picture was saved.
    if (!m_wallpaper || !m_wallpaper->setWallpaper(path)) {
        m_session.prompter().information(
            kCaption, QStringLiteral("Der Hintergrund Ihres Desktops kann nicht automatisch "
                                     "gesetzt werden. Das Bild der Ansicht liegt hier:\r\r") +
                          path);
    }
    return path;
}

bool CalendarPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_helpIcon) {
        if (event->type() == QEvent::Enter) {
            // The panel opens 4 pixels below the picture, as wide as the page allows up to 420
            // pixels and only 1 pixel tall; the timer then grows it.
            const QPoint at = m_helpIcon->geometry().bottomLeft() + QPoint(0, 4);
            m_help->setGeometry(at.x(), at.y(), std::min(width() - at.x(), 420), 1);
            m_help->show();
            m_help->raise();
            m_helpTimer->start();
        } else if (event->type() == QEvent::Leave) {
            m_helpTimer->stop();
            // Leaving stops the growth and hides the panel; the next enter starts again at 1
            // pixel.
            m_help->hide();
        }
    }
    // Events are passed on unfiltered, so the picture still receives them.
    return QWidget::eventFilter(watched, event);
}

bool CalendarPage::helpGrowing() const {
    return m_helpTimer->isActive();
}

void CalendarPage::growHelp() {
    // 1, 32, 48, ... 288 pixels: steps of 16 every 10 ms.
    const int next = m_help->height() < 32 ? 32 : m_help->height() + 16;
    m_help->resize(m_help->width(), std::min(next, 288));
    // The growth stops once the next step reaches 288; the resize above keeps the height at no
    // more than 288.
    if (next >= 288) {
        m_helpTimer->stop();
    }
}

}  // namespace mw
