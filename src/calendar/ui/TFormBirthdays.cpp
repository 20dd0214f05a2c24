/*
 * Runs the window that creates or changes a birthday or anniversary as a yearly, all-day event on
 * the day and month of the view's selection start. showNew or showChange sets m_change and shows
 * the window. Button_FertigClick builds the event and posts it to the view's store, first removing
 * the selected event when changing. It then writes a history entry and, if asked, passes a
 * reminder on through m_handOver. The controls go back to their defaults after each finished entry
 * and on close, and an event filter limits what the year field accepts.
 */
#include "calendar/ui/TFormBirthdays.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "calendar/EventStore.h"
#include "calendar/ui/CalendarView.h"
#include "calendar/ui/ColorChoice.h"
#include "calendar/ui/EditorParts.h"
#include "calendar/ui/EventTexts.h"
#include "core/Session.h"
#include "core/ui/WizardParts.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/ValueText.h"

namespace mw {

TFormBirthdays::TFormBirthdays(Session& session, CalendarView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_view(view) {
    setWindowTitle(QStringLiteral("Geburts-/Jahrestage"));
    auto* right = WizardFrame(
        this, QStringLiteral("Geburts- und Jahrestage"),
        QStringLiteral("Speichern Sie Geburts- und Jahrestage, die Sie optional mit einer "
                       "Erinnerung verknüpfen können."));
    AddStep(right, QStringLiteral("1"), QStringLiteral("Beschreibung"),
            QStringLiteral("Bitte geben Sie eine Beschreibung des Geburts-/Jahrestages an "
                           "(maximal 500 Zeichen)."));
    Memo_Beschreibung = new QPlainTextEdit(this);
    // Typing or pasting past 500 characters cuts the text back. The setPlainText inside raises
    // textChanged again, which then finds at most 500 characters and stops.
    connect(Memo_Beschreibung, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo_Beschreibung->toPlainText();
        if (text.size() > 500) {
            Memo_Beschreibung->setPlainText(text.left(500));
        }
    });
    right->addWidget(Memo_Beschreibung, 1);
    auto* yearRow = new QHBoxLayout;
    Check_Jahr = new QCheckBox(QStringLiteral("Geburts-/Ursprungsjahr:"), this);
    Edit_Jahr = new QLineEdit(this);
    Edit_Jahr->setMaxLength(100);
    Edit_Jahr->setMaximumWidth(90);
    // Sends this field's key presses through eventFilter before the field sees them.
    Edit_Jahr->installEventFilter(this);
    yearRow->addWidget(Check_Jahr);
    yearRow->addWidget(Edit_Jahr);
    yearRow->addStretch();
    right->addLayout(yearRow);
    AddStep(right, QStringLiteral("2"), QStringLiteral("Farbe"),
            QStringLiteral("Bitte wählen Sie eine Farbe, die Sie dem Geburts-/Jahrestag im "
                           "Kalender zuweisen möchten."));
    Color_Farbe = new ColorChoice(this);
    right->addWidget(Color_Farbe);
    AddStep(right, QStringLiteral("3"), QStringLiteral("Erinnerung"),
            QStringLiteral("Bitte aktivieren Sie die Checkbox, wenn Sie dem Geburts-/Jahrestag "
                           "eine Erinnerung zuweisen möchten."));
    Check_Erinnerung = new QCheckBox(QStringLiteral("Erinnerung erstellen"), this);
    right->addWidget(Check_Erinnerung);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Fertig = new QPushButton(QStringLiteral("Fertig"), this);
    Button_Fertig->setMinimumWidth(90);
    buttons->addWidget(Button_Fertig);
    right->addLayout(buttons);
    connect(Button_Fertig, &QPushButton::clicked, this, &TFormBirthdays::Button_FertigClick);
    // Called last because it touches every control created above.
    resetControls();
    resize(600, 420);
}

TFormBirthdays::~TFormBirthdays() = default;

void TFormBirthdays::resetControls() {
    Memo_Beschreibung->clear();
    Check_Jahr->setChecked(false);
    // The year field starts at the current year of the session clock. Check_Jahr starts unchecked,
    // so the year counts only once the user ticks it.
    Edit_Jahr->setText(QString::number(m_session.clock().now().date().year()));
    Color_Farbe->setColor(Qt::white);
    Check_Erinnerung->setChecked(false);
}

static void ShowCentred(QWidget* w, QWidget* focus) {
    // Only a hidden window is moved to the centre of the primary screen's free area; an open one
    // keeps its place and is just raised and activated. Without a primary screen the position
    // stays as it is.
    if (!w->isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
        }
    }
    w->show();
    w->raise();
    w->activateWindow();
    focus->setFocus();
}

void TFormBirthdays::showNew() {
    // Relies on the controls having been reset by the constructor, by a finished entry or by a
    // close.
    m_change = false;
    ShowCentred(this, Memo_Beschreibung);
}

void TFormBirthdays::showChange(const CalendarEvent& event) {
    m_change = true;
    Memo_Beschreibung->setPlainText(event.Caption);
    // With no origin year stored, Check_Jahr and the year field keep their current values.
    if (event.TaskComplete != 0) {
        Edit_Jahr->setText(QString::number(event.TaskComplete));
        Check_Jahr->setChecked(true);
    }
    // LabelColor holds only red, green and blue, and fromRgb makes the colour opaque.
    Color_Farbe->setColor(QColor::fromRgb(QRgb(event.LabelColor)));
    ShowCentred(this, Memo_Beschreibung);
}

void TFormBirthdays::Button_FertigClick() {
    // The selection start supplies day and month; without an origin year it is also the event's
    // date.
    const QDate selDate = m_view.selectionStart().date();
    const QString description =
        Memo_Beschreibung->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    int origin = 0;
    QDate start = selDate;
    if (Check_Jahr->isChecked()) {
        bool ok = false;
        origin = Edit_Jahr->text().trimmed().toInt(&ok);
        start = QDate(origin, selDate.month(), selDate.day());
        // A year that is no number, or a date that does not exist in that
        // year (29 February), makes no event: the user corrects the year.
        if (!ok || origin <= 0 || !start.isValid()) {
            m_session.prompter().warning(
                QStringLiteral("Merkwerk"),
                QStringLiteral("Bitte geben Sie ein gültiges Geburts-/Ursprungsjahr an."));
            Edit_Jahr->setFocus();
            return;
        }
    }
    // Declared outside the block so the history entry below can still read its caption.
    CalendarEvent e;
    {
        // The removal of the selected event and the post both happen while this EventStoreUpdate
        // exists. It ends at the closing brace, before the history entry is written.
        EventStoreUpdate bracket(m_view.store());
        if (m_change) {
            RemoveSelectedForChange(m_view);
        }
        // Start and finish are the same midnight, which is the all-day form EventHistoryTitle
        // counts as one day.
        e.Start = e.Finish = QDateTime(start, QTime(0, 0));
        e.AllDayEvent = true;
        e.Caption = description;
        e.State = -1;
        e.TaskIndex = TaskKind::Birthday;
        e.TaskComplete = origin;
        // The mask drops the alpha byte of the 0xAARRGGBB value and keeps red, green and blue.
        e.LabelColor = Color_Farbe->color().rgb() & 0xFFFFFF;
        Recurrence r;
        // Repeats every year on the start's day and month: a start on day 14 of month 3 gives
        // DayNumber 14 and Periodicity 3.
        r.kind = Recurrence::Kind::Yearly;
        r.DayNumber = start.day();
        r.Periodicity = start.month();
        r.YearPeriodicity = 1;
        r.dayType = Recurrence::DayType::Day;
        r.Count = -1;
        // Only an event with an origin year gets a recurrence start, set at the origin date.
        if (origin != 0) {
            r.Start = QDateTime(start, QTime(0, 0));
        }
        e.RecurrenceInfo = r;
        m_view.store().post(e);
    }
    // The history title uses the selection start, not the origin-year date. It is logged as
    // changed or created according to m_change.
    m_session.Add_Verlauf(
        m_session.nowText(), QStringLiteral("Jahrestag"),
        DateTimeToText(m_view.selectionStart()) + QStringLiteral(", ") + e.Caption,
        m_change ? QStringLiteral("geändert") : QStringLiteral("erstellt"));
    // Without an m_handOver callback, the reminder box has no effect. The reminder uses the
    // selected date at midnight and repeats.
    if (Check_Erinnerung->isChecked() && m_handOver) {
        CalendarReminder rem;
        rem.title = FirstLine(description);
        rem.description = description;
        rem.date = selDate;
        rem.time = QStringLiteral("00:00");
        rem.repeat = true;
        rem.amount = 1;
        rem.unit = 0;
        // The window is hidden and reset before the handover, so whatever m_handOver does finds it
        // closed and blank. The description was already copied into rem.
        hide();
        resetControls();
        m_handOver(rem);
        return;
    }
    hide();
    resetControls();
}

bool TFormBirthdays::YearKeyAccepted(int key, Qt::KeyboardModifiers modifiers,
                                     const QString& clipboardText) {
    // With Control held, only Ctrl+V passes, and only when the trimmed clipboard text parses as a
    // 64-bit integer. A signed value such as "-12" passes here, and Button_FertigClick's origin
    // check then refuses it. Ctrl+A, Ctrl+C and other combinations are dropped.
    if (modifiers & Qt::ControlModifier) {
        if (key != Qt::Key_V) {
            return false;
        }
        bool ok = false;
        clipboardText.trimmed().toLongLong(&ok);
        return ok && !clipboardText.trimmed().isEmpty();
    }
    // Without Control, only digits and the listed editing keys pass; letters, arrows and other
    // keys are dropped.
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
            return true;
        default:
            return key >= Qt::Key_0 && key <= Qt::Key_9;
    }
}

bool TFormBirthdays::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_Jahr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The clipboard is read only while Control is held, since only Ctrl+V needs it.
        const QString clip = (key->modifiers() & Qt::ControlModifier)
                                 ? QApplication::clipboard()->text()
                                 : QString();
        if (!YearKeyAccepted(key->key(), key->modifiers(), clip)) {
            // Returning true swallows the key, so the field never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormBirthdays::closeEvent(QCloseEvent* event) {
    // Closing throws the entry away. m_change is left as it is, because the next showNew or
    // showChange sets it.
    resetControls();
    QWidget::closeEvent(event);
}

}  // namespace mw
