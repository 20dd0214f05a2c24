#include "todo/ui/TFormTodo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "core/ui/ReportErrors.h"
#include "storage/Clock.h"
#include "storage/ValueText.h"
#include "todo/Deadline.h"
#include "todo/Todo.h"

namespace mw {

namespace {

// Name of the memo property that holds its current length limit. resetControls and showChange set
// it, and the LimitLength handler reads it on every change, so the limit can differ per task.
const char* const kDescriptionLimit = "descriptionLimit";

// The number is inserted as given, while the text is HTML-escaped because the label renders rich
// text.
QLabel* StepLabel(const QString& number, const QString& text, QWidget* parent) {
    return new QLabel(
        QStringLiteral("<span style=\"font-size:15pt; color:#1659ab\"><b>%1</b></span>"
                       "&nbsp;&nbsp;<b>%2</b>")
            .arg(number, text.toHtmlEscaped()),
        parent);
}

// Typing stops at the memo's limit (its property); a longer text that was
// filled in from a task stays whole.
void LimitLength(QPlainTextEdit* memo) {
    // setPlainText inside this handler fires textChanged again, but the cut text is then within
    // the limit, so the second call returns at once.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const int max = memo->property(kDescriptionLimit).toInt();
        const QString text = memo->toPlainText();
        if (text.size() <= max) {
            return;
        }
        // The cursor is read before setPlainText moves it, then clamped: with max 500 and a paste
        // that leaves the cursor at 520, the text is cut to 500 characters and the cursor is put
        // at 500.
        QTextCursor cursor = memo->textCursor();
        const int pos = std::min(cursor.position(), max);
        memo->setPlainText(text.left(max));
        cursor = memo->textCursor();
        cursor.setPosition(pos);
        memo->setTextCursor(cursor);
    });
}

// The memo works with "\n" while the stored text uses CR LF. ToMemo turns each CR LF into "\n",
// and FromMemo turns each "\n" back into CR LF.
QString ToMemo(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString FromMemo(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

}  // namespace

TFormTodo::TFormTodo(Todo& todo, QWidget* parent) : QDialog(parent), m_todo(todo) {
    setWindowTitle(QStringLiteral("ToDo-Liste"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The program lives in the tray: closing this window never ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildSidePanel());

    auto* right = new QVBoxLayout;
    right->setContentsMargins(12, 12, 12, 12);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPage1());
    m_pages->addWidget(buildPage2());
    right->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_c.Button_Zurueck = new QPushButton(QStringLiteral("Zurück"), this);
    m_c.Button_Zurueck->setObjectName(QStringLiteral("Button_Zurueck"));
    // Only "Weiter" is the default button, so Enter in the title field advances the wizard.
    m_c.Button_Zurueck->setAutoDefault(false);
    m_c.Button_Weiter = new QPushButton(QStringLiteral("Weiter"), this);
    m_c.Button_Weiter->setObjectName(QStringLiteral("Button_Weiter"));
    m_c.Button_Weiter->setDefault(true);
    for (QPushButton* b : {m_c.Button_Zurueck, m_c.Button_Weiter}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    outer->addLayout(right, 1);

    connect(m_c.Button_Weiter, &QPushButton::clicked, this, &TFormTodo::Button_WeiterClick);
    connect(m_c.Button_Zurueck, &QPushButton::clicked, this, &TFormTodo::Button_ZurueckClick);

    // Must run after all controls, m_pages and m_stepLabels exist, because it fills the controls
    // and calls showPage.
    resetControls();
    setFixedSize(600, 420);
}

TFormTodo::~TFormTodo() = default;

QWidget* TFormTodo::buildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Side"));
    panel->setFixedWidth(170);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kSideBlue);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 18, 10, 18);
    layout->setSpacing(10);
    auto* head = new QLabel(QStringLiteral("Aufgabe"), panel);
    QFont f = head->font();
    f.setPointSize(12);
    f.setBold(true);
    head->setFont(f);
    head->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleBlue.name()));
    layout->addWidget(head);
    const QStringList steps = {QStringLiteral("Titel"),     QStringLiteral("Beschreibung"),
                               QStringLiteral("Kategorie"), QStringLiteral("Priorität"),
                               QStringLiteral("Deadline"),  QStringLiteral("Fortschritt"),
                               QStringLiteral("Erinnerung")};
    // Seven step labels: indices 0 to 2 belong to page 1 and 3 to 6 to page 2, the split that
    // showPage highlights.
    for (int i = 0; i < steps.size(); ++i) {
        auto* label = new QLabel(QStringLiteral("%1  %2").arg(i + 1).arg(steps[i]), panel);
        label->setWordWrap(true);
        m_stepLabels.append(label);
        layout->addWidget(label);
    }
    layout->addStretch();
    return panel;
}

QWidget* TFormTodo::buildPage1() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QStringLiteral("1"), QStringLiteral("Titel"), page));
    m_c.Label_Titel = new QLabel(
        QStringLiteral("Bitte geben Sie einen maximal %1 Zeichen langen Aufgabentitel ein.")
            .arg(kTitleMax),
        page);
    m_c.Label_Titel->setWordWrap(true);
    layout->addWidget(m_c.Label_Titel);
    m_c.Edit_Titel = new QLineEdit(page);
    m_c.Edit_Titel->setObjectName(QStringLiteral("Edit_Titel"));
    m_c.Edit_Titel->setMaxLength(kTitleMax);
    layout->addWidget(m_c.Edit_Titel);
    layout->addSpacing(8);
    layout->addWidget(StepLabel(QStringLiteral("2"), QStringLiteral("Beschreibung"), page));
    m_c.Memo_Beschreibung = new QPlainTextEdit(page);
    m_c.Memo_Beschreibung->setObjectName(QStringLiteral("Memo_Beschreibung"));
    m_c.Memo_Beschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the memo instead of inserting a tab character.
    m_c.Memo_Beschreibung->setTabChangesFocus(true);
    // The limit property is set before LimitLength is connected, so the first change already finds
    // a valid limit.
    m_c.Memo_Beschreibung->setProperty(kDescriptionLimit, kDescriptionMax);
    LimitLength(m_c.Memo_Beschreibung);
    layout->addWidget(m_c.Memo_Beschreibung, 1);
    layout->addSpacing(8);
    layout->addWidget(StepLabel(QStringLiteral("3"), QStringLiteral("Kategorie"), page));
    m_c.ComboBox_Kategorie = new QComboBox(page);
    m_c.ComboBox_Kategorie->setObjectName(QStringLiteral("ComboBox_Kategorie"));
    m_c.ComboBox_Kategorie->setEditable(true);
    m_c.ComboBox_Kategorie->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(m_c.ComboBox_Kategorie);
    return page;
}

QWidget* TFormTodo::buildPage2() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(StepLabel(QStringLiteral("4"), QStringLiteral("Priorität"), page));
    m_c.ComboBox_Prioritaet = new QComboBox(page);
    m_c.ComboBox_Prioritaet->setObjectName(QStringLiteral("ComboBox_Prioritaet"));
    // Entries follow PriorityNames, lowest first, and are selected by text, not by index.
    m_c.ComboBox_Prioritaet->addItems(PriorityNames());
    layout->addWidget(m_c.ComboBox_Prioritaet);
    layout->addSpacing(8);

    layout->addWidget(StepLabel(QStringLiteral("5"), QStringLiteral("Deadline"), page));
    auto* deadline = new QHBoxLayout;
    m_c.CheckBox_Deadline = new QCheckBox(QStringLiteral("Deadline aktivieren:"), page);
    m_c.CheckBox_Deadline->setObjectName(QStringLiteral("CheckBox_Deadline"));
    m_c.DateEdit_Deadline = new QDateEdit(page);
    m_c.DateEdit_Deadline->setObjectName(QStringLiteral("DateEdit_Deadline"));
    m_c.DateEdit_Deadline->setCalendarPopup(true);
    m_c.DateEdit_Deadline->setDisplayFormat(ShortDateFormat());
    deadline->addWidget(m_c.CheckBox_Deadline);
    deadline->addWidget(m_c.DateEdit_Deadline);
    deadline->addStretch();
    layout->addLayout(deadline);
    layout->addSpacing(8);

    layout->addWidget(StepLabel(QStringLiteral("6"), QStringLiteral("Fortschritt"), page));
    m_c.TrackBar_Fortschritt = new QSlider(Qt::Horizontal, page);
    m_c.TrackBar_Fortschritt->setObjectName(QStringLiteral("TrackBar_Fortschritt"));
    m_c.TrackBar_Fortschritt->setRange(0, 100);
    m_c.TrackBar_Fortschritt->setTickInterval(10);
    m_c.TrackBar_Fortschritt->setTickPosition(QSlider::TicksBelow);
    m_c.TrackBar_Fortschritt->setSingleStep(1);
    m_c.TrackBar_Fortschritt->setPageStep(10);
    layout->addWidget(m_c.TrackBar_Fortschritt);
    // "0%", "50%" and "100%" under the first, middle and last tick: the two
    // outer labels are equally wide, so the middle one sits in the centre.
    auto* scale = new QHBoxLayout;
    auto* low = new QLabel(QStringLiteral("0%"), page);
    auto* middle = new QLabel(QStringLiteral("50%"), page);
    auto* high = new QLabel(QStringLiteral("100%"), page);
    // Both outer labels get the width of "100%" plus 4 pixels.
    const int outer = high->fontMetrics().horizontalAdvance(high->text()) + 4;
    low->setFixedWidth(outer);
    high->setFixedWidth(outer);
    high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    middle->setAlignment(Qt::AlignCenter);
    scale->addWidget(low);
    scale->addWidget(middle, 1);
    scale->addWidget(high);
    layout->addLayout(scale);
    // The hint shows the value.
    connect(m_c.TrackBar_Fortschritt, &QSlider::valueChanged, this, [this](int value) {
        m_c.TrackBar_Fortschritt->setToolTip(QStringLiteral("%1%").arg(value));
    });
    connect(m_c.TrackBar_Fortschritt, &QSlider::sliderMoved, this, [this](int value) {
        QSlider* slider = m_c.TrackBar_Fortschritt;
        // The tip follows the handle proportionally: value 50 on a 300-pixel slider puts it at x =
        // 150, in integer arithmetic.
        QToolTip::showText(slider->mapToGlobal(QPoint(slider->width() * value / 100, 0)),
                           QStringLiteral("%1%").arg(value), slider);
    });
    layout->addSpacing(8);

    layout->addWidget(StepLabel(QStringLiteral("7"), QStringLiteral("Erinnerung"), page));
    m_c.CheckBox_Erinnerung = new QCheckBox(QStringLiteral("Erinnerung erstellen"), page);
    m_c.CheckBox_Erinnerung->setObjectName(QStringLiteral("CheckBox_Erinnerung"));
    layout->addWidget(m_c.CheckBox_Erinnerung);
    layout->addStretch();
    return page;
}

// Restores the defaults of a new task. It also narrows the title and memo limits back to kTitleMax
// and kDescriptionMax, which showChange may have widened, and returns to page 1.
void TFormTodo::resetControls() {
    m_c.Edit_Titel->setMaxLength(kTitleMax);
    m_c.Edit_Titel->setText(QStringLiteral("unbenannt"));
    m_c.Memo_Beschreibung->setProperty(kDescriptionLimit, kDescriptionMax);
    m_c.Memo_Beschreibung->clear();
    m_c.ComboBox_Kategorie->setEditText(QString());
    m_c.ComboBox_Prioritaet->setCurrentText(kDefaultPriority);
    m_c.CheckBox_Deadline->setChecked(false);
    // Today's date comes from the session clock, not the system clock, so the default date follows
    // whatever clock the session provides.
    m_c.DateEdit_Deadline->setDate(m_todo.session().clock().now().date());
    m_c.TrackBar_Fortschritt->setValue(0);
    m_c.TrackBar_Fortschritt->setToolTip(QStringLiteral("0%"));
    m_c.CheckBox_Erinnerung->setChecked(false);
    m_todo.ToDo_Change = -1;
    m_seite = 1;
    showPage();
}

void TFormTodo::showPage() {
    m_pages->setCurrentIndex(m_seite - 1);
    m_c.Button_Zurueck->setVisible(m_seite > 1);
    m_c.Button_Weiter->setText(m_seite == 2 ? QStringLiteral("Fertig") : QStringLiteral("Weiter"));
    // The side panel marks the steps of the current page.
    for (int i = 0; i < m_stepLabels.size(); ++i) {
        // Page 1 highlights steps 1 to 3 and page 2 steps 4 to 7.
        const bool current = m_seite == 1 ? i < 3 : i >= 3;
        QFont f = m_stepLabels[i]->font();
        f.setBold(current);
        m_stepLabels[i]->setFont(f);
        m_stepLabels[i]->setStyleSheet(current ? QStringLiteral("color: %1;").arg(kTitleBlue.name())
                                               : QStringLiteral("color: rgb(90, 90, 90);"));
    }
}

void TFormTodo::showCentred() {
    QRect area;
    // The dialog is centred on the centre widget only when that widget is visible, otherwise on
    // the primary screen's available area. An already visible dialog is not moved.
    if (m_center && m_center->isVisible()) {
        area = m_center->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid() && !isVisible()) {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Every show starts on page 1 with the focus in the title, whatever page was open before.
    m_seite = 1;
    showPage();
    show();
    raise();
    activateWindow();
    m_c.Edit_Titel->setFocus();
}

void TFormTodo::fillCategories() {
    // clear() also empties the edit text of an editable combo, so the typed category is saved
    // first and written back afterwards.
    const QString text = m_c.ComboBox_Kategorie->currentText();
    m_c.ComboBox_Kategorie->clear();
    m_c.ComboBox_Kategorie->addItems(m_todo.categories());
    m_c.ComboBox_Kategorie->setEditText(text);
}

void TFormTodo::showNew() {
    fillCategories();
    showCentred();
}

void TFormTodo::showChange(int row) {
    // The categories are refreshed before the row check, so an invalid row returns without showing
    // the dialog.
    fillCategories();
    if (row < 0 || row >= m_todo.count()) {
        return;
    }
    const TodoTask& task = m_todo.at(row);
    const QString title = task.title();
    const QString description = ToMemo(task.description());
    // A longer text from the file stays whole; typing stops at the limits.
    m_c.Edit_Titel->setMaxLength(std::max<int>(kTitleMax, int(title.size())));
    m_c.Edit_Titel->setText(title);
    m_c.Memo_Beschreibung->setProperty(kDescriptionLimit,
                                       std::max<int>(kDescriptionMax, int(description.size())));
    m_c.Memo_Beschreibung->setPlainText(description);
    m_c.ComboBox_Kategorie->setEditText(task.category);
    // The default is set first so that a priority outside the five names shows "Normal".
    m_c.ComboBox_Prioritaet->setCurrentText(kDefaultPriority);
    if (PriorityNames().contains(task.priority)) {
        m_c.ComboBox_Prioritaet->setCurrentText(task.priority);
    }
    const QDate today = m_todo.session().clock().now().date();
    if (IsNoDeadline(task.deadline)) {
        m_c.CheckBox_Deadline->setChecked(false);
        m_c.DateEdit_Deadline->setDate(today);
    } else {
        const QDate date = DeadlineDate(task.deadline);
        m_c.CheckBox_Deadline->setChecked(true);
        // A deadline text that is no date still ticks the check box but shows today's date.
        m_c.DateEdit_Deadline->setDate(date.isValid() ? date : today);
    }
    m_c.TrackBar_Fortschritt->setValue(task.progress);
    m_todo.ToDo_Change = row;
    showCentred();
}

void TFormTodo::Button_WeiterClick() {
    // Page 1 goes to 2, and page 2 goes to 3, which finishes instead of showing a page.
    ++m_seite;
    if (m_seite >= 3) {
        finish();
        return;
    }
    showPage();
}

void TFormTodo::Button_ZurueckClick() {
    if (m_seite <= 1) {
        return;
    }
    --m_seite;
    showPage();
}

void TFormTodo::finish() {
    Todo::EditorInput input;
    input.title = m_c.Edit_Titel->text();
    input.description = FromMemo(m_c.Memo_Beschreibung->toPlainText());
    input.category = m_c.ComboBox_Kategorie->currentText();
    input.priority = m_c.ComboBox_Prioritaet->currentText();
    input.deadlineActive = m_c.CheckBox_Deadline->isChecked();
    input.date = m_c.DateEdit_Deadline->date();
    input.progress = m_c.TrackBar_Fortschritt->value();
    // Read before hide(), because hideEvent's reset unticks the check box.
    const bool remind = m_c.CheckBox_Erinnerung->isChecked();

    int row = -1;
    // ReportErrors returns whether the call completed; row is set only inside the call.
    const bool saved = ReportErrors(m_todo.session(), [&] { row = m_todo.finishEditor(input); });
    if (!saved) {
        // The list is as it was: the editor stays open with everything typed.
        m_seite = 2;
        showPage();
        return;
    }
    // Stored before the signal so that slots calling finishedRow() already see the new row.
    m_finishedRow = row;
    emit finished(row);
    // Closing resets the controls; the reminder wizard then gets the focus.
    hide();
    if (remind && m_handOver) {
        // The reminder is given the deadline control's date even when no deadline is active, and
        // the task title as its description.
        m_handOver(input.date, input.title);
    }
}

void TFormTodo::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A hide the window system starts (such as minimizing) is spontaneous and keeps the typed
    // values.
    if (event->spontaneous()) {
        return;
    }
    // Closing, by "Fertig" or by the close button, resets the editor.
    resetControls();
}

}  // namespace mw
