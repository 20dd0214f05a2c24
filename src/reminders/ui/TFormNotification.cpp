/*
 * Holds up to three fired reminders as tabs and turns the user's follow-up choice for each into
 * signals. A reminder enters through freeSlot and fillSlot and is shown with showOnTop. A slot
 * counts as seen once its tab is the current one while the window is visible; showEvent, the tab
 * change handler and fillSlot all set that flag. "OK" applies only seen slots, emitting
 * deleteRequested or snoozeRequested. If unseen slots remain, the window stays open on the first
 * of them; otherwise the standard choice goes into the Session, and the window is hidden, emptied
 * and reported through closed.
 */
#include "reminders/ui/TFormNotification.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// Doubles each '&' so the tab shows it literally instead of taking it as a mnemonic marker, e.g.
// "A&B" becomes "A&&B"; slotTitle undoes this.
QString TabText(const QString& title) {
    QString text = title;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

// Minutes per delay unit: "Minuten", "Stunden", "Tagen".
constexpr qint64 kUnitMinutes[] = {1, 60, 1440};

}  // namespace

TFormNotification::TFormNotification(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setWindowTitle(QStringLiteral("Erinnerung(en)"));
    // Tool-window frame, always on top, without a close command.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Popping up over other programs must not pull the keyboard focus away from what the user is
    // typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The program lives in the tray: closing this window never ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setUsesScrollButtons(false);
    layout->addWidget(m_tabs);
    for (int i = 0; i < kSlots; ++i)
        buildSlot(i);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_ok->setMinimumWidth(90);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TFormNotification::Button_OKClick);

    // The isVisible check keeps tab changes made while the window is hidden, such as emptySlot
    // hiding a tab, from marking a slot as seen.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (isVisible())
            markCurrentSeen();
    });

    // Tabs 2 and 3 start hidden; tab 1 only shows once a reminder is in it.
    for (int i = 0; i < kSlots; ++i)
        emptySlot(i);
    resize(480, 340);
}

TFormNotification::~TFormNotification() = default;

// Tabs are added in slot order, so a tab's index always equals its slot index; the rest of the
// class relies on this.
void TFormNotification::buildSlot(int index) {
    Slot& s = m_slots[index];
    s.page = new QWidget(m_tabs);
    s.page->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
    auto* grid = new QGridLayout(s.page);

    s.caption = new QLabel(s.page);
    s.caption->setObjectName(QStringLiteral("Label_Caption%1").arg(index + 1));
    s.caption->setTextFormat(Qt::PlainText);
    QFont bold = s.caption->font();
    bold.setBold(true);
    s.caption->setFont(bold);
    grid->addWidget(s.caption, 0, 0, 1, 3);

    s.memo = new QPlainTextEdit(s.page);
    s.memo->setObjectName(QStringLiteral("Memo_Beschreibung%1").arg(index + 1));
    s.memo->setReadOnly(true);
    s.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->addWidget(s.memo, 1, 0, 1, 3);

    auto* question = new QLabel(QStringLiteral("Wie möchten Sie fortfahren?"), s.page);
    grid->addWidget(question, 2, 0, 1, 3);

    s.procedure = new QComboBox(s.page);
    s.procedure->setObjectName(QStringLiteral("ComboBox_Verfahren%1").arg(index + 1));
    s.procedure->addItems({QStringLiteral("Erinnerung beibehalten"),
                           QStringLiteral("Erinnerung löschen"),
                           QStringLiteral("Nochmals erinnern in...")});
    grid->addWidget(s.procedure, 3, 0);

    s.amount = new QLineEdit(s.page);
    s.amount->setObjectName(QStringLiteral("Edit_Wert%1").arg(index + 1));
    s.amount->setMaxLength(80);
    s.amount->setFixedWidth(50);
    s.amount->setAlignment(Qt::AlignRight);
    // Sends the field's key presses to eventFilter, which lets only digits and editing keys
    // through.
    s.amount->installEventFilter(this);
    grid->addWidget(s.amount, 3, 1);

    s.unit = new QComboBox(s.page);
    s.unit->setObjectName(QStringLiteral("ComboBox_Einheit%1").arg(index + 1));
    s.unit->addItems(
        {QStringLiteral("Minuten"), QStringLiteral("Stunden"), QStringLiteral("Tagen")});
    grid->addWidget(s.unit, 3, 2);

    s.standard = new QCheckBox(QStringLiteral("Als Standard-Verfahren verwenden"), s.page);
    s.standard->setObjectName(QStringLiteral("CheckBox_Standard%1").arg(index + 1));
    grid->addWidget(s.standard, 4, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // Choosing "Nochmals erinnern in..." (index 2) enables the amount and unit fields; the other
    // two choices disable them.
    connect(s.procedure, &QComboBox::currentIndexChanged, this,
            [this, index] { applyEnableRule(index); });
    m_tabs->addTab(s.page, QString());
}

void TFormNotification::applyEnableRule(int slot) {
    Slot& s = m_slots[slot];
    const bool later = s.procedure->currentIndex() == 2;
    s.amount->setEnabled(later);
    s.unit->setEnabled(later);
}

// Clearing the caption is what makes freeSlot report the slot as free again; hiding the tab alone
// does not.
void TFormNotification::emptySlot(int slot) {
    Slot& s = m_slots[slot];
    m_tabs->setTabVisible(slot, false);
    m_tabs->setTabText(slot, QString());
    s.caption->clear();
    s.classId.clear();
    s.memo->clear();
    s.seen = false;
}

// Free is judged by the caption text alone, not by whether the tab is visible.
int TFormNotification::freeSlot() const {
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i].caption->text().isEmpty())
            return i;
    }
    return -1;
}

// Resets the seen flag, because a slot reused for a new reminder has not been read yet.
void TFormNotification::fillSlot(int slot, const QString& title, const QString& firingText,
                                 const QString& classId, const QStringList& description) {
    Slot& s = m_slots[slot];
    s.seen = false;
    m_tabs->setTabText(slot, TabText(title));
    s.caption->setText(firingText);
    s.classId = classId;
    s.memo->setPlainText(description.join(QLatin1Char('\n')));
    m_tabs->setTabVisible(slot, true);
    // Standard values from the Session are clamped to the three choices, e.g. a StandardItem of 5
    // becomes 2.
    s.procedure->setCurrentIndex(qBound(0, m_session.StandardItem, 2));
    s.amount->setText(QString::number(m_session.StandardValue));
    s.unit->setCurrentIndex(qBound(0, m_session.StandardUnit, 2));
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same, and the fields would then keep the wrong enabled state.
    applyEnableRule(slot);
    // Showing the tab may have made it the active one of the open window.
    if (isVisible())
        markCurrentSeen();
}

// Centres the window only when it is hidden, so an open window stays where the user moved it. It
// is centred on m_center's frame when that widget is visible, otherwise on the primary screen's
// available area; e.g. a centre of (960,540) and size 480x340 give a top-left corner of (720,370).
void TFormNotification::showOnTop() {
    if (!isVisible()) {
        QRect area;
        if (m_center && m_center->isVisible())
            area = m_center->frameGeometry();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        if (area.isValid())
            move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

// The visibility check skips a current index that points at a tab hidden by emptySlot.
void TFormNotification::markCurrentSeen() {
    const int current = m_tabs->currentIndex();
    if (current >= 0 && m_tabs->isTabVisible(current))
        m_slots[current].seen = true;
}

void TFormNotification::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    markCurrentSeen();
}

bool TFormNotification::slotVisible(int slot) const {
    return m_tabs->isTabVisible(slot);
}
bool TFormNotification::slotSeen(int slot) const {
    return m_slots[slot].seen;
}
QString TFormNotification::slotCaption(int slot) const {
    return m_slots[slot].caption->text();
}
QString TFormNotification::slotClassId(int slot) const {
    return m_slots[slot].classId;
}
QString TFormNotification::slotTitle(int slot) const {
    QString text = m_tabs->tabText(slot);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}
QLabel* TFormNotification::captionLabel(int slot) const {
    return m_slots[slot].caption;
}
QPlainTextEdit* TFormNotification::descriptionMemo(int slot) const {
    return m_slots[slot].memo;
}
QComboBox* TFormNotification::procedureBox(int slot) const {
    return m_slots[slot].procedure;
}
QLineEdit* TFormNotification::amountEdit(int slot) const {
    return m_slots[slot].amount;
}
QComboBox* TFormNotification::unitBox(int slot) const {
    return m_slots[slot].unit;
}
QCheckBox* TFormNotification::standardBox(int slot) const {
    return m_slots[slot].standard;
}

// Works in three passes: validation, signals, then either moving on to the next unseen slot or
// closing.
void TFormNotification::Button_OKClick() {
    // The slots whose choice is applied now: shown and seen.
    std::array<bool, kSlots> apply{};
    for (int i = 0; i < kSlots; ++i)
        apply[i] = slotVisible(i) && m_slots[i].seen;

    // A delay needs an amount; nothing is applied while one is missing.
    std::array<qint64, kSlots> delay{};
    // Every delay is checked before any signal is emitted, so a bad entry in one slot leaves all
    // slots unapplied.
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[i];
        if (!apply[i] || s.procedure->currentIndex() != 2)
            continue;
        bool ok = false;
        const qint64 amount = s.amount->text().trimmed().toLongLong(&ok);
        // At most 100 years ahead: the moment must stay a valid date.
        const qint64 minutes = amount * kUnitMinutes[qBound(0, s.unit->currentIndex(), 2)];
        // Example: 36500 "Tagen" gives 52,560,000 minutes and passes; 36501 gives 52,561,440 and
        // is refused. Negative text that got in by pasting is refused here as well.
        if (!ok || amount < 0 || amount > 52560000 || minutes > 52560000) {
            // Brings the failing slot to the front so the message refers to a field the user can
            // see.
            m_tabs->setCurrentIndex(i);
            m_session.prompter().error(
                QStringLiteral("Merkwerk"),
                QStringLiteral("Bitte geben Sie eine ganze Zahl an, nach der erneut "
                               "erinnert werden soll."));
            s.amount->setFocus();
            return;
        }
        delay[i] = minutes;
    }

    // Choice 0, "Erinnerung beibehalten", emits nothing; the reminder just leaves the window.
    for (int i = 0; i < kSlots; ++i) {
        if (!apply[i])
            continue;
        const QString id = m_slots[i].classId;
        switch (m_slots[i].procedure->currentIndex()) {
            case 1:
                emit deleteRequested(id);
                break;
            case 2:
                emit snoozeRequested(id, delay[i]);
                break;
            default:
                break;
        }
    }

    // Looks for the first shown slot whose reminder the user has not had in front yet.
    int target = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (slotVisible(i) && !m_slots[i].seen) {
            target = i;
            break;
        }
    }
    // The window stays open and the standard choice is not stored until no unseen slot is left.
    if (target >= 0) {
        // The target comes to the front first, so that hiding the other slots
        // never shows a further unseen slot in passing (which would count as seen).
        m_tabs->setCurrentIndex(target);
        markCurrentSeen();
        for (int i = 0; i < kSlots; ++i) {
            if (i != target && slotVisible(i) && m_slots[i].seen)
                emptySlot(i);
        }
        return;
    }

    // All three slots are searched, including ones emptied by an earlier "OK", because emptySlot
    // leaves the checkbox as it is; the first checked one wins.
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[i];
        if (s.standard->isChecked()) {
            m_session.StandardItem = s.procedure->currentIndex();
            bool ok = false;
            const int value = s.amount->text().trimmed().toInt(&ok);
            // An amount that is no number keeps the previous StandardValue, while item and unit
            // are stored anyway.
            if (ok)
                m_session.StandardValue = value;
            m_session.StandardUnit = s.unit->currentIndex();
            break;
        }
    }
    emit trayResetRequested();
    closeWindow();
}

// m_closing is true only while hide() runs; closeEvent accepts any close it sees in that time.
void TFormNotification::closeWindow() {
    m_closing = true;
    hide();
    m_closing = false;
    resetSlots();
    emit closed();
}

// The fields are disabled explicitly because setCurrentIndex(0) emits no change signal when the
// choice is already 0.
void TFormNotification::resetSlots() {
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[i];
        emptySlot(i);
        s.procedure->setCurrentIndex(0);
        s.standard->setChecked(false);
        s.amount->setText(QStringLiteral("5"));
        s.unit->setCurrentIndex(0);
        s.amount->setEnabled(false);
        s.unit->setEnabled(false);
    }
}

// Empty on purpose: QDialog would otherwise hide the window on Escape and skip the "OK" handling.
void TFormNotification::reject() {
    // Escape does not close the window: "OK" is the only way out.
}

// A close by the program resets the slots without emitting closed, so nothing is saved.
void TFormNotification::closeEvent(QCloseEvent* event) {
    // The user's close command (title bar, Alt+F4) is refused: "OK" is the
    // way out. A close by the program itself (the application ending) is
    // accepted; it must not save, since the reminder list may already have
    // been emptied by the sign-out.
    if (m_closing) {
        event->accept();
        return;
    }
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
    resetSlots();
}

// Returns true when the key may reach the field. Ctrl+V passes only when the whole clipboard text
// reads as an integer, e.g. "12" but not "12a".
bool TFormNotification::amountKeyAllowed(QKeyEvent* key) const {
    const QString text = key->text();
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_V) {
            bool ok = false;
            QGuiApplication::clipboard()->text().toLongLong(&ok);
            return ok;
        }
        // Other Ctrl keys that type a character are dropped; movement keys pass.
        return text.isEmpty();
    }
    if (text.isEmpty())
        return true;  // keys without a character: arrows, Home, End, Tab...
    const QChar c = text.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    // These keys produce control characters as text (Backspace gives "\b"), so the digit test
    // above does not cover them.
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
            return true;
        default:
            return false;
    }
}

// Returning true swallows the key; only the three amount fields are filtered, everything else goes
// to QDialog.
bool TFormNotification::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (const Slot& s : m_slots) {
            if (watched == s.amount)
                return !amountKeyAllowed(static_cast<QKeyEvent*>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mw
