/*
 * A small always-on-top window that creates a one-time reminder due a number of minutes from now.
 * showAt places it beside the pointer; since the window frame is known only after showing,
 * moveEvent and resizeEvent correct the position once the frame appears, and hideEvent remembers
 * the frame size for the next showing. Button_UebernehmenClick builds the full record, adds it to
 * the list and saves, and hides the window only when that succeeded.
 */
#include "reminders/ui/TFormFastRemind.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "reminders/ReminderList.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"

namespace mw {

TFormFastRemind::TFormFastRemind(Session& session, ReminderList& list, QString firstStandardSound,
                                 QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_list(list),
      m_firstSound(std::move(firstStandardSound)) {
    setWindowTitle(QStringLiteral("Erinnerung erstellen"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    // The program lives in the tray: closing this window never ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Titel (opt.):"), this), 0, 0);
    m_title = new QLineEdit(QStringLiteral("unbenannt"), this);
    m_title->setObjectName(QStringLiteral("Edit_Titel"));
    m_title->setMaxLength(80);
    m_title->setMinimumWidth(180);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("In Minuten:"), this), 1, 0);
    m_minutes = new QSpinBox(this);
    m_minutes->setObjectName(QStringLiteral("SpinEdit_Minuten"));
    m_minutes->setRange(1, 300);
    m_minutes->setValue(5);
    grid->addWidget(m_minutes, 1, 1, Qt::AlignLeft);
    m_accept = new QPushButton(QStringLiteral("Übernehmen"), this);
    m_accept->setObjectName(QStringLiteral("Button_Uebernehmen"));
    m_accept->setDefault(true);
    grid->addWidget(m_accept, 2, 1, Qt::AlignRight);
    connect(m_accept, &QPushButton::clicked, this, &TFormFastRemind::Button_UebernehmenClick);
    adjustSize();
}

TFormFastRemind::~TFormFastRemind() = default;

// The window goes above and to the left of the pointer and flips to the pointer's side on an axis
// where that would put the edge below 1: pointer (300, 400) with size 200x100 gives (100, 300);
// pointer (150, 50) gives left -50 and top -50, so (150, 50).
QPoint TFormFastRemind::placeAt(const QPoint& pointer, const QSize& size) {
    int left = pointer.x() - size.width();
    if (left < 1)
        left = pointer.x();
    int top = pointer.y() - size.height();
    if (top < 1)
        top = pointer.y();
    return {left, top};
}

void TFormFastRemind::showAt(const QPoint& pointer) {
    // The window manager's frame (title bar, borders) belongs to the window's
    // outer size. It is known only while the window is shown: place with the
    // frame last seen, and again once the frame of this showing is known.
    m_pointer = pointer;
    m_placePending = true;
    // The first placement uses the frame seen at the last hide; placeWithFrame then corrects it if
    // this showing's frame is already known.
    move(placeAt(pointer, size() + m_frameExtra));
    show();
    raise();
    activateWindow();
    m_title->setFocus();
    placeWithFrame();
}

void TFormFastRemind::placeWithFrame() {
    if (!m_placePending || !isVisible())
        return;
    const QRect outer = frameGeometry();
    if (outer.size() == size())
        return;  // no frame yet (or none at all)
    // Pending is cleared before the move, so the moveEvent that move() causes returns at once.
    m_placePending = false;
    m_frameExtra = outer.size() - size();
    const QPoint target = placeAt(m_pointer, outer.size());
    if (outer.topLeft() != target)
        move(target);
}

void TFormFastRemind::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    placeWithFrame();
}

void TFormFastRemind::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeWithFrame();
}

void TFormFastRemind::hideEvent(QHideEvent* event) {
    const QSize outer = frameGeometry().size();
    // Keeps the frame only when there is one, so a frameless hide does not erase the last known
    // frame.
    if (outer != size())
        m_frameExtra = outer - size();
    m_placePending = false;
    QDialog::hideEvent(event);
}

void TFormFastRemind::Button_UebernehmenClick() {
    const QDateTime now = m_session.clock().now();
    // Input is not reset between showings: the last title and minutes stay for the next one.
    const int minutes = m_minutes->value();
    const QString title = m_title->text();
    QDateTime due = AddWallSeconds(now, qint64(minutes) * 60);
    // Milliseconds are dropped: 10:00:00.750 plus 5 minutes becomes 10:05:00.
    due.setTime(QTime(due.time().hour(), due.time().minute(), due.time().second()));

    TRemDataRec rec = NewRemDataRec(now.date());
    rec.c_ClassID = NewClassID();
    rec.c_Desc = QStringList{title};
    rec.r_Einmalig = true;
    rec.r_Mehrmalig = false;
    rec.e_Datum = due.date();
    rec.e_Zeit = due.time();
    rec.m_Zeit = due.time();
    // the whole moment in all three values
    rec.e_DatumTime = due.time();
    rec.e_ZeitDate = due.date();
    rec.m_ZeitDate = due.date();
    rec.e_Jahr = rec.e_Monat = rec.e_Tag = false;
    rec.e_Periode = 1;
    rec.m_TypTakt = false;
    rec.m_Takt = 10;
    rec.m_TypZeit = false;
    rec.r_Week = true;
    rec.r_Month = false;
    rec.r_DaysData = TDaysData{};
    rec.c_Akustisch = true;
    rec.c_Visuell = true;
    rec.r_Standard = true;
    rec.r_Individuell = false;
    // Empty when no standard sound was found at start.
    rec.s_Standard = m_firstSound;
    rec.s_Individuell.clear();
    rec.c_Dauer = false;
    rec.s_Dauer = 5;
    rec.v_Fenster = true;
    // Unlike the record defaults, the quick reminder also plays a sound and blinks the tray.
    rec.v_Tray = true;
    rec.e_Nachholen = true;

    const bool saved = ReportErrors(m_session, [&] {
        m_list.applyAndSave([&] {
            // due becomes the new entry's next due moment, and the list is sorted again.
            m_list.append(title, rec, due);
            m_list.sort();
        });
    });
    if (!saved)
        return;  // the window stays open with the user's input
    m_list.Erinnerungen_Change.clear();
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Erinnerung"), title,
                          QStringLiteral("erstellt"));
    hide();
}

}  // namespace mw
