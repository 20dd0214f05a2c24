/*
 * Builds and drives a two-page appointment editor window over a CalendarView. The constructor lays
 * both pages into a stacked widget and wires Weiter and Zurück. showNew or showChange set the mode
 * and fill the controls, then showCentred brings the window up on page 1. Weiter on page 1 moves
 * to page 2; on page 2 it calls finish, which writes one event at the view's selection into the
 * store, adds a history entry and can pass a reminder on through the hand-over callback. finish
 * and closeEvent both reset the controls, so every showNew or showChange starts from defaults.
 */
#include "calendar/ui/TFormCalendar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "calendar/EventStore.h"
#include "calendar/ui/CalendarArtwork.h"
#include "calendar/ui/CalendarView.h"
#include "calendar/ui/ColorChoice.h"
#include "calendar/ui/EditorParts.h"
#include "calendar/ui/EventTexts.h"
#include "core/Session.h"
#include "core/ui/WizardParts.h"
#include "storage/Clock.h"

namespace mw {

namespace {

// The same cap that step 1's text announces as "maximal 500 Zeichen".
constexpr int kMaxDescription = 500;

// Truncates after each change rather than blocking input. A paste that makes the text 520
// characters long is cut to the first 500, and the cursor is moved to the end. setPlainText fires
// textChanged again, but the text is then within the limit, so that second round stops.
void LimitLength(QPlainTextEdit* edit, int max) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, max] {
        const QString text = edit->toPlainText();
        if (text.size() > max) {
            edit->setPlainText(text.left(max));
            QTextCursor c = edit->textCursor();
            c.movePosition(QTextCursor::End);
            edit->setTextCursor(c);
        }
    });
}

}  // namespace

// Removes by the uid of the first selected occurrence and does nothing when nothing is selected.
void RemoveSelectedForChange(CalendarView& view) {
    const QList<CalendarOccurrence> selected = view.selectedEvents();
    if (selected.isEmpty()) {
        return;
    }
    // An occurrence stands for its pattern: the whole series goes.
    view.store().remove(selected.first().uid);
}

// Qt::Window makes the form a top-level window even when it has a parent.
TFormCalendar::TFormCalendar(Session& session, CalendarView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_view(view) {
    setWindowTitle(QStringLiteral("Kalender"));
    auto* right = WizardFrame(
        this, QStringLiteral("Kalender"),
        QStringLiteral("Speichern Sie Termine, die Sie optional mit einer Erinnerung verknüpfen "
                       "können."));
    m_pages = new QStackedWidget(this);

    // Page 1.
    auto* p1 = new QWidget(m_pages);
    auto* l1 = new QVBoxLayout(p1);
    AddStep(l1, QStringLiteral("1"), QStringLiteral("Beschreibung"),
            QStringLiteral("Bitte geben Sie eine Beschreibung des Termins an (maximal 500 "
                           "Zeichen)."));
    Memo_Beschreibung = new QPlainTextEdit(p1);
    LimitLength(Memo_Beschreibung, kMaxDescription);
    l1->addWidget(Memo_Beschreibung, 1);
    AddStep(l1, QStringLiteral("2"), QStringLiteral("Farbe"),
            QStringLiteral("Bitte wählen Sie eine Farbe, die Sie dem Termin im Kalender zuweisen "
                           "möchten."));
    Color_Farbe = new ColorChoice(p1);
    l1->addWidget(Color_Farbe);
    AddStep(l1, QStringLiteral("3"), QStringLiteral("Symbol"),
            QStringLiteral("Bitte wählen Sie ein Symbol, das Sie dem Termin im Kalender zuweisen "
                           "möchten (optional)."));
    // Index 0 is "no symbol" and entry i + 1 shows symbol i. showChange and finish both depend on
    // this offset of one.
    Combo_Symbol = new QComboBox(p1);
    Combo_Symbol->addItem(NoSymbolText());
    const QStringList names = AppointmentSymbolNames();
    for (int i = 0; i < names.size(); ++i) {
        Combo_Symbol->addItem(QIcon(CalendarArtwork::picture(i)), names[i]);
    }
    Combo_Symbol->setMaxVisibleItems(19);
    l1->addWidget(Combo_Symbol);
    m_pages->addWidget(p1);

    // Page 2.
    auto* p2 = new QWidget(m_pages);
    auto* l2 = new QVBoxLayout(p2);
    AddStep(l2, QStringLiteral("4"), QStringLiteral("Wiederauftreten"),
            QStringLiteral("Bitte geben Sie an, ob dieser Termin in einem definierbaren "
                           "Zeitabstand und Zeitraum wieder auftreten soll."));
    auto* repeatRow = new QHBoxLayout;
    Check_Wiederholen = new QCheckBox(QStringLiteral("Termin alle"), p2);
    Combo_Anzahl = new QComboBox(p2);
    // Entries 1 to 30, so a combo index is always the amount minus 1.
    for (int i = 1; i <= 30; ++i) {
        Combo_Anzahl->addItem(QString::number(i));
    }
    // The order Jahre, Monate, Tage gives indices 0, 1 and 2. The switches in showChange and
    // finish and the reminder's unit all rely on it.
    Combo_Einheit = new QComboBox(p2);
    Combo_Einheit->addItems(
        {QStringLiteral("Jahre"), QStringLiteral("Monate"), QStringLiteral("Tage")});
    repeatRow->addWidget(Check_Wiederholen);
    repeatRow->addWidget(Combo_Anzahl);
    repeatRow->addWidget(Combo_Einheit);
    repeatRow->addWidget(new QLabel(QStringLiteral("wiederholen"), p2));
    repeatRow->addStretch();
    l2->addLayout(repeatRow);
    auto* lastRow = new QHBoxLayout;
    Check_Letztes = new QCheckBox(QStringLiteral("Letztes Wiederauftreten:"), p2);
    Date_Letztes = new QDateEdit(p2);
    Date_Letztes->setCalendarPopup(true);
    Date_Letztes->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    lastRow->addWidget(Check_Letztes);
    lastRow->addWidget(Date_Letztes);
    lastRow->addStretch();
    l2->addLayout(lastRow);
    l2->addSpacing(12);
    AddStep(l2, QStringLiteral("5"), QStringLiteral("Erinnerung"),
            QStringLiteral("Bitte aktivieren Sie die Checkbox, wenn Sie dem Termin eine "
                           "Erinnerung zuweisen möchten."));
    Check_Erinnerung = new QCheckBox(QStringLiteral("Erinnerung erstellen"), p2);
    l2->addWidget(Check_Erinnerung);
    l2->addStretch();
    m_pages->addWidget(p2);

    right->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Zurueck = new QPushButton(QStringLiteral("Zurück"), this);
    Button_Weiter = new QPushButton(QStringLiteral("Weiter"), this);
    // Zurück does not become the default button when focused, so Enter keeps going to Weiter.
    Button_Zurueck->setAutoDefault(false);
    for (QPushButton* b : {Button_Zurueck, Button_Weiter}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    connect(Button_Weiter, &QPushButton::clicked, this, &TFormCalendar::Button_WeiterClick);
    connect(Button_Zurueck, &QPushButton::clicked, this, &TFormCalendar::Button_ZurueckClick);
    // Must come after the buttons exist, because it ends in showPage, which changes them.
    resetControls();
    resize(620, 440);
}

TFormCalendar::~TFormCalendar() = default;

// Leaves m_change as it is; only showNew and showChange set the mode.
void TFormCalendar::resetControls() {
    Memo_Beschreibung->clear();
    Color_Farbe->setColor(defaultColour());
    Combo_Symbol->setCurrentIndex(0);
    Check_Wiederholen->setChecked(false);
    Combo_Anzahl->setCurrentIndex(0);
    Combo_Einheit->setCurrentIndex(0);
    Check_Letztes->setChecked(false);
    // The last-occurrence date falls back to today as given by the session's clock.
    Date_Letztes->setDate(m_session.clock().now().date());
    Check_Erinnerung->setChecked(false);
    showPage(1);
}

// Pages are numbered from 1 and the stack index is page - 1. On page 2 Zurück appears and Weiter
// reads "Fertig".
void TFormCalendar::showPage(int page) {
    m_page = page;
    m_pages->setCurrentIndex(page - 1);
    Button_Zurueck->setVisible(page == 2);
    Button_Weiter->setText(page == 2 ? QStringLiteral("Fertig") : QStringLiteral("Weiter"));
}

// Centres the window only when it is hidden, so an open window keeps its place. Each call still
// returns to page 1 and focuses the description.
void TFormCalendar::showCentred() {
    showPage(1);
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
    Memo_Beschreibung->setFocus();
}

// Sets only the mode and the last date. The other controls keep the defaults left by the last
// reset.
void TFormCalendar::showNew(const QDate& lastDate) {
    m_change = false;
    Date_Letztes->setDate(lastDate);
    showCentred();
}

// The stored message uses CR LF and the editor uses LF; finish converts it back.
void TFormCalendar::showChange(const CalendarEvent& event) {
    m_change = true;
    Memo_Beschreibung->setPlainText(
        QString(event.Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Color_Farbe->setColor(QColor::fromRgb(QRgb(event.LabelColor)));
    // A TaskIndex below FirstSymbol shows as "no symbol". For example, FirstSymbol + 2 selects
    // index 3.
    Combo_Symbol->setCurrentIndex(
        event.TaskIndex >= TaskKind::FirstSymbol ? event.TaskIndex - TaskKind::FirstSymbol + 1 : 0);
    if (event.RecurrenceInfo) {
        const Recurrence& r = *event.RecurrenceInfo;
        Check_Wiederholen->setChecked(true);
        int amount = 1;
        switch (r.kind) {
            case Recurrence::Kind::Yearly:
                Combo_Einheit->setCurrentIndex(0);
                amount = r.YearPeriodicity;
                break;
            case Recurrence::Kind::Monthly:
                Combo_Einheit->setCurrentIndex(1);
                amount = r.Periodicity;
                break;
            case Recurrence::Kind::Daily:
                Combo_Einheit->setCurrentIndex(2);
                amount = r.Periodicity;
                break;
        }
        // The amount is clamped to what the combo offers. A YearPeriodicity of 45 shows as 30, and
        // 0 shows as 1.
        Combo_Anzahl->setCurrentIndex(std::clamp(amount, 1, 30) - 1);
        // A Count of -1 means no end. Without a valid Finish, the date field keeps its previous
        // value.
        Check_Letztes->setChecked(r.Count != -1);
        if (r.Count != -1 && r.Finish.isValid()) {
            Date_Letztes->setDate(r.Finish.date());
        }
    } else {
        // Amount and unit are left as they were, since they are hidden behind an unticked box.
        Check_Wiederholen->setChecked(false);
        Check_Letztes->setChecked(false);
    }
    showCentred();
}

void TFormCalendar::Button_ZurueckClick() {
    showPage(1);
}

void TFormCalendar::Button_WeiterClick() {
    if (m_page == 1) {
        showPage(2);
        return;
    }
    finish();
}

void TFormCalendar::finish() {
    EventStore& store = m_view.store();
    const QDateTime selStart = m_view.selectionStart();
    const QDateTime selFinish = m_view.selectionFinish();
    // The description is stored with CR LF line breaks, as showChange expects.
    const QString description =
        Memo_Beschreibung->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CalendarEvent e;
    {
        // The change-mode removal and the post happen inside one EventStoreUpdate scope, which
        // ends before the history entry.
        EventStoreUpdate bracket(store);
        if (m_change) {
            RemoveSelectedForChange(m_view);
        }
        e.Start = selStart;
        e.Finish = selFinish;
        // For example, a selection from 03.05 00:00 to 04.05 00:00 becomes all-day, while 09:00 to
        // 10:00 does not; the year layout always gives all-day.
        e.AllDayEvent = m_view.isYearLayout() ||
                        (selStart.time() == QTime(0, 0) && selFinish.time() == QTime(0, 0));
        e.Caption = FirstLine(description);
        e.Message = description;
        e.State = -1;
        const int symbol = Combo_Symbol->currentIndex();
        // Inverse of showChange's mapping: combo index 3 gives FirstSymbol + 2.
        e.TaskIndex = symbol == 0 ? TaskKind::Appointment : TaskKind::FirstSymbol + symbol - 1;
        // Only the 24 RGB bits are kept, dropping alpha, which matches showChange reading the
        // value with fromRgb.
        e.LabelColor = Color_Farbe->color().rgb() & 0xFFFFFF;
        if (Check_Wiederholen->isChecked()) {
            Recurrence r;
            const int amount = Combo_Anzahl->currentIndex() + 1;
            switch (Combo_Einheit->currentIndex()) {
                // For yearly events, Periodicity carries the month and YearPeriodicity the
                // interval. For example, a start on 14.03 every 2 years gives Periodicity 3,
                // YearPeriodicity 2 and DayNumber 14.
                case 0:
                    r.kind = Recurrence::Kind::Yearly;
                    r.Periodicity = e.Start.date().month();
                    r.YearPeriodicity = amount;
                    r.DayNumber = e.Start.date().day();
                    r.dayType = Recurrence::DayType::Day;
                    break;
                case 1:
                    r.kind = Recurrence::Kind::Monthly;
                    r.Periodicity = amount;
                    r.DayNumber = e.Start.date().day();
                    r.dayType = Recurrence::DayType::Day;
                    break;
                default:
                    r.kind = Recurrence::Kind::Daily;
                    r.Periodicity = amount;
                    r.dayType = Recurrence::DayType::EveryDay;
                    break;
            }
            r.Start = e.Start;
            if (Check_Letztes->isChecked()) {
                r.Count = 0;
                // Ends at the last millisecond of the chosen day, so an occurrence on that day is
                // still included.
                r.Finish = QDateTime(Date_Letztes->date(), QTime(23, 59, 59, 999));
            } else {
                r.Count = -1;
            }
            e.RecurrenceInfo = r;
        }
        store.post(e);
    }
    // Written after the store scope closes; m_change still tells "geändert" from "erstellt".
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Termin"),
                          EventHistoryTitle(e.Start, e.Finish, e.AllDayEvent, e.Caption),
                          m_change ? QStringLiteral("geändert") : QStringLiteral("erstellt"));
    // Only when the box is ticked and a hand-over was set. The reminder is filled before
    // resetControls clears the controls, and the callback runs with the form already hidden and
    // reset.
    if (Check_Erinnerung->isChecked() && m_handOver) {
        CalendarReminder r;
        r.title = FirstLine(description);
        r.description = description;
        r.date = selStart.date();
        r.time = selStart.time().toString(QStringLiteral("HH:mm"));
        r.repeat = Check_Wiederholen->isChecked();
        r.amount = Combo_Anzahl->currentIndex() + 1;
        r.unit = Combo_Einheit->currentIndex();
        hide();
        resetControls();
        m_handOver(r);
        return;
    }
    hide();
    resetControls();
}

// Closing the window discards any unsaved input.
void TFormCalendar::closeEvent(QCloseEvent* event) {
    resetControls();
    QWidget::closeEvent(event);
}

}  // namespace mw
