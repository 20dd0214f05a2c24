/*
 * Runs the notepad window: four plain-text fields over a masked background image, a close button
 * and a single-shot save timer. Typing restarts the timer through fieldChanged. Its timeout, the
 * close button, a tray toggle and the end of a mouse press all lead to Save_Clipboard, which
 * copies the fields, the shown state and the position into the Notizblock and writes it. Fields
 * are filled with m_loading set, so the text changes this causes do not schedule a save. m_unsaved
 * records a failed write, so the error is prompted once and sign-out writes again.
 */
#include "notes/ui/TFormClipboard.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "core/Session.h"
#include "notes/Notizblock.h"
#include "notes/ui/NoteArtwork.h"
#include "notes/ui/NoteGeometry.h"
#include "platform/DesktopWindow.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Top y of each field. Every field is 41 high at x 27, so field 1 ends at 103 and field 2 starts
// 33 pixels lower.
constexpr int kFieldTops[4] = {62, 136, 210, 283};

}  // namespace

TFormClipboard::TFormClipboard(Notizblock& notepad, Session& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint),
      m_data(notepad),
      m_session(session) {
    setWindowTitle(QStringLiteral("Notizblock"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(NoteArtwork::kNotepadSize);
    m_background = NoteArtwork::notepadBackground();
    // The mask cut from the key colour makes the window take the shape of the picture.
    setMask(NoteArtwork::mask(m_background, NoteArtwork::kNotepadKey));

    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("Memo_Notiz%1").arg(i + 1));
        edit->setGeometry(27, kFieldTops[i], 199, 41);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setFont(font);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->document()->setDocumentMargin(2);
        edit->setStyleSheet(QStringLiteral(
            "QPlainTextEdit { background: rgb(252,252,252); color: rgb(73,73,73); border: none; }"
            "QScrollBar:vertical { width: 11px; background: rgb(240,236,228); margin: 0; }"
            "QScrollBar::handle:vertical { background: rgb(196,186,166); min-height: 10px;"
            " border-radius: 3px; margin: 1px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
        // setPlainText and clear() emit textChanged too; fieldChanged ignores those while
        // m_loading is set.
        connect(edit, &QPlainTextEdit::textChanged, this, &TFormClipboard::fieldChanged);
        m_fields[std::size_t(i)] = edit;
    }

    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    m_close->setGeometry(218, 17, 19, 19);
    m_close->setToolTip(QStringLiteral("Notizblock schließen"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; border: none; background: transparent; }"
        "QToolButton:hover { background: rgba(255,255,255,60); border-radius: 3px; }"));
    connect(m_close, &QToolButton::clicked, this, &TFormClipboard::Button_SchliessenClick);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_Save"));
    // Single shot plus the restart in fieldChanged delays the save until 3 seconds after the last
    // change.
    m_timer->setSingleShot(true);
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &TFormClipboard::Timer_SaveTimer);
}

TFormClipboard::~TFormClipboard() = default;

void TFormClipboard::setTrayAction(QAction* action) {
    m_tray = action;
    // m_tray is a QPointer, so a deleted action reads null here and in setShown.
    if (m_tray)
        m_tray->setChecked(m_shown);
}

void TFormClipboard::setShown(bool shown) {
    m_shown = shown;
    if (m_tray)
        m_tray->setChecked(shown);
    setVisible(shown);
    if (shown)
        lower();  // also where no window manager keeps it below
}

void TFormClipboard::fieldChanged() {
    if (m_loading)
        return;
    // Restarting moves the deadline: changes at 0 s and 2 s give one save at 5 s.
    m_timer->stop();
    m_timer->start();
}

void TFormClipboard::Load_Clipboard(const QRect& defaultArea) {
    // A save still pending from before the load is dropped, so it cannot later write fields that
    // are being replaced.
    m_timer->stop();
    m_loading = true;
    for (QPlainTextEdit* f : m_fields)
        f->clear();
    const LoadOutcome outcome = m_data.Load_Clipboard();
    // No notepad file yet: the window is centred and shown, and the position is kept in m_data for
    // the next save.
    if (outcome == LoadOutcome::Missing) {
        QRect area = defaultArea;
        if (!area.isValid()) {
            QScreen* s = QGuiApplication::primaryScreen();
            // The fallback area is used when there is neither a valid default area nor a primary
            // screen.
            area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        }
        // With the fallback area and the 251 x 375 notepad, the centre (511, 383) minus (125, 187)
        // puts the window at (386, 196).
        move(area.center() - QPoint(width() / 2, height() / 2));
        m_data.Left = x();
        m_data.Top = y();
        m_loading = false;
        setShown(true);
        return;
    }
    move(m_data.Left, m_data.Top);
    for (int i = 0; i < 4; ++i)
        m_fields[std::size_t(i)]->setPlainText(m_data.Notiz[std::size_t(i)]);
    m_loading = false;
    setShown(m_data.Shown);
}

void TFormClipboard::load() {
    // Without a default-area callback, an invalid QRect is passed, so the primary screen is used.
    Load_Clipboard(m_defaultArea ? m_defaultArea() : QRect());
}

void TFormClipboard::signOut() {
    // Typing that is not saved yet belongs to the user who signs out.
    if (m_timer->isActive() || m_unsaved)
        Timer_SaveTimer();
}

void TFormClipboard::Save_Clipboard() {
    m_timer->stop();  // this save covers the pending one
    for (int i = 0; i < 4; ++i)
        m_data.Notiz[std::size_t(i)] = m_fields[std::size_t(i)]->toPlainText();
    m_data.Shown = m_shown;
    m_data.Left = x();
    m_data.Top = y();
    // The texts stay in the fields when the file cannot be written; the next
    // save (at the latest the sign-out) writes them. A failing disk is shown
    // once, not at every pause in typing.
    try {
        m_data.Save_Clipboard();
        m_unsaved = false;
    } catch (const SaveError& e) {
        // Only the first failure of a run prompts; m_unsaved stays set until a write succeeds.
        if (!m_unsaved)
            m_session.prompter().error(QStringLiteral("Merkwerk"), e.message());
        m_unsaved = true;
    }
}

void TFormClipboard::clearAll() {
    m_timer->stop();
    // The emptied fields are not a change to save: the timer is stopped, the failed-save flag is
    // reset and m_loading blocks the save that clear() would trigger.
    m_unsaved = false;
    m_loading = true;
    for (QPlainTextEdit* f : m_fields)
        f->clear();
    m_loading = false;
    // hide() rather than setShown(false), so m_shown and the tray check keep their values.
    hide();
}

void TFormClipboard::Timer_SaveTimer() {
    m_timer->stop();
    Save_Clipboard();
}

void TFormClipboard::trayToggled(bool checked) {
    // Ticking refills the fields from m_data, the texts last loaded or saved, replacing what the
    // fields hold.
    if (checked) {
        setShown(true);
        m_loading = true;
        for (int i = 0; i < 4; ++i)
            m_fields[std::size_t(i)]->setPlainText(m_data.Notiz[std::size_t(i)]);
        m_loading = false;
    } else {
        setShown(false);
    }
    // Both branches save, so the new shown state is written at once.
    Save_Clipboard();
}

void TFormClipboard::Button_SchliessenClick() {
    setShown(false);
    Save_Clipboard();
}

void TFormClipboard::closeEvent(QCloseEvent* event) {
    // A close request of the window manager does what the close button does:
    // hidden, unticked in the tray menu and saved so. The program's own close
    // at its end only hides the window: the notepad was saved at sign-out and
    // comes back as it was at the next start.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_shown)
        Button_SchliessenClick();
}

void TFormClipboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}

void TFormClipboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The dynamic property makes taskbar hiding and keep-below run only on the first show of this
    // window.
    if (!property("mw_placed").toBool()) {
        setProperty("mw_placed", true);
        DesktopWindow::instance().hideFromTaskbar(this);
        DesktopWindow::instance().keepBelow(this, true);
    }
}

void TFormClipboard::mousePressEvent(QMouseEvent* event) {
    event->accept();
    m_pressed = true;
    // Any button sets m_pressed, so a release after any press saves. Only the left button moves
    // the window.
    m_dragging = event->button() == Qt::LeftButton;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TFormClipboard::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_dragging)
        return;
    NoteGeometry::DragTo(*this, event->globalPosition().toPoint(), m_dragOffset);
}

void TFormClipboard::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    m_dragging = false;
    // This also saves after a plain click that did not move the window.
    Save_Clipboard();
}

}  // namespace mw
