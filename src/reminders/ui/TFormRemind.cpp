/*
 * A three-page wizard for creating or changing one reminder: title and description, then timing
 * and day selection, then the kind of signal and catching up. m_seite holds the current page, 1 to
 * 3; "Weiter" on page 3 calls finish, which validates and copies the controls into a TRemDataRec
 * (buildResult) and writes it into the ReminderList (store). The show functions fill in start
 * values; Edit_Erinnerung also puts the edited entry's ClassID into the list's
 * Erinnerungen_Change, which store uses to choose between updating and appending. A hide by the
 * program resets every control and clears that ClassID.
 */
#include "reminders/ui/TFormRemind.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "core/ui/ReportErrors.h"
#include "platform/SoundPlayer.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// The title is limited by the field's maximum length, the description through LimitLength;
// reminders loaded for editing are cut to these limits too.
constexpr int kTitleMax = 80;
constexpr int kDescMax = 500;
// Monday first: index i belongs to CheckBox_Tag[i] and r_DaysData.c_Days[i], and the names also
// form the checkboxes' object names.
const char* const kWeekdays[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                  "Freitag", "Samstag",  "Sonntag"};

// The label is rich text, so the step text is HTML-escaped; the number is inserted as it is.
QLabel* StepLabel(const QString& number, const QString& text, QWidget* parent) {
    auto* label =
        new QLabel(QStringLiteral("<span style=\"font-size:15pt; color:#1659ab\"><b>%1</b></span>"
                                  "&nbsp;&nbsp;<b>%2</b>")
                       .arg(number, text.toHtmlEscaped()),
                   parent);
    return label;
}

QLineEdit* TimeField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Two digits, a colon and two digits; the first digit may stay empty.
    edit->setInputMask(QStringLiteral("90:00"));
    edit->setFixedWidth(60);
    return edit;
}

// The text the user sees in a plain-text control of limited length.
void LimitLength(QPlainTextEdit* memo, int max) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, max] {
        const QString text = memo->toPlainText();
        if (text.size() <= max)
            return;
        QTextCursor cursor = memo->textCursor();
        const int pos = qMin(cursor.position(), max);
        memo->setPlainText(text.left(max));
        cursor = memo->textCursor();
        cursor.setPosition(pos);
        memo->setTextCursor(cursor);
    });
}

}  // namespace

// Accepts one- or two-digit hours and two-digit minutes with surrounding blanks: " 8:05 " gives
// 08:05, while "24:00", "8:5" and "08:60" fail. time is written only on success.
bool ParseHourMinute(const QString& text, QTime& time) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int n = m.captured(2).toInt();
    if (h > 23 || n > 59)
        return false;
    time = QTime(h, n);
    return true;
}

// The last item of the own-sound list; it is compared against everywhere to tell it apart from a
// real file path.
QString TFormRemind::chooseFileText() {
    return QStringLiteral("Datei auswählen...");
}

TFormRemind::TFormRemind(Session& session, ReminderList& list, SoundPlayer& sound,
                         QString mediaFolder, QStringList standardSounds, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_list(list),
      m_sound(sound),
      m_mediaFolder(std::move(mediaFolder)),
      m_standardSounds(std::move(standardSounds)) {
    setWindowTitle(QStringLiteral("Erinnerungen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 8));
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
    m_pages->addWidget(buildPage3());
    right->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_c.Button_Zurueck = new QPushButton(QStringLiteral("Zurück"), this);
    m_c.Button_Zurueck->setObjectName(QStringLiteral("Button_Zurueck"));
    // Only "Weiter" is the default, so Enter moves forward instead of backward.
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

    connect(m_c.Button_Weiter, &QPushButton::clicked, this, &TFormRemind::Button_WeiterClick);
    connect(m_c.Button_Zurueck, &QPushButton::clicked, this, &TFormRemind::Button_ZurueckClick);

    // Every control needs its start values before the first page is shown; resetControls also sets
    // m_seite to 1.
    resetControls();
    showPage();
    setFixedSize(640, 470);
}

TFormRemind::~TFormRemind() = default;

// The five step labels are kept in m_stepLabels in step order; showPage highlights the ones that
// belong to the current page.
QWidget* TFormRemind::buildSidePanel() {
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
    auto* head = new QLabel(QStringLiteral("Erinnerung"), panel);
    QFont f = head->font();
    f.setPointSize(12);
    f.setBold(true);
    head->setFont(f);
    head->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleBlue.name()));
    layout->addWidget(head);
    const QStringList steps = {QStringLiteral("Titel"), QStringLiteral("Beschreibung"),
                               QStringLiteral("Zeitpunkt"), QStringLiteral("Art"),
                               QStringLiteral("Erinnerung nachholen")};
    for (int i = 0; i < steps.size(); ++i) {
        auto* label = new QLabel(QStringLiteral("%1  %2").arg(i + 1).arg(steps[i]), panel);
        label->setWordWrap(true);
        m_stepLabels.append(label);
        layout->addWidget(label);
    }
    layout->addStretch();
    return panel;
}

QWidget* TFormRemind::buildPage1() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QStringLiteral("1"), QStringLiteral("Titel"), page));
    m_c.Edit_Titel = new QLineEdit(page);
    m_c.Edit_Titel->setObjectName(QStringLiteral("Edit_Titel"));
    m_c.Edit_Titel->setMaxLength(kTitleMax);
    layout->addWidget(m_c.Edit_Titel);
    layout->addSpacing(12);
    layout->addWidget(StepLabel(QStringLiteral("2"), QStringLiteral("Beschreibung"), page));
    m_c.Memo_Beschreibung = new QPlainTextEdit(page);
    m_c.Memo_Beschreibung->setObjectName(QStringLiteral("Memo_Beschreibung"));
    m_c.Memo_Beschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of putting a tab character into the description.
    m_c.Memo_Beschreibung->setTabChangesFocus(true);
    LimitLength(m_c.Memo_Beschreibung, kDescMax);
    layout->addWidget(m_c.Memo_Beschreibung, 1);
    return page;
}

QWidget* TFormRemind::buildPage2() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QStringLiteral("3"), QStringLiteral("Zeitpunkt"), page));

    // Fixed moment.
    m_c.RadioButton_Einmalig = new QRadioButton(QStringLiteral("Fester Zeitpunkt"), page);
    m_c.RadioButton_Einmalig->setObjectName(QStringLiteral("RadioButton_Einmalig"));
    layout->addWidget(m_c.RadioButton_Einmalig);
    auto* fixed = new QGridLayout;
    fixed->setContentsMargins(22, 0, 0, 0);
    m_c.DateEdit_Datum = new QDateEdit(page);
    m_c.DateEdit_Datum->setObjectName(QStringLiteral("DateEdit_Datum"));
    m_c.DateEdit_Datum->setCalendarPopup(true);
    m_c.DateEdit_Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_c.Edit_Zeit = TimeField(page);
    m_c.Edit_Zeit->setObjectName(QStringLiteral("Edit_Zeit"));
    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_c.DateEdit_Datum);
    row1->addWidget(m_c.Edit_Zeit);
    row1->addStretch();
    fixed->addLayout(row1, 0, 0);
    auto* row2 = new QHBoxLayout;
    m_c.CheckBox_Wiederholen = new QCheckBox(QStringLiteral("Erinnerung alle"), page);
    m_c.CheckBox_Wiederholen->setObjectName(QStringLiteral("CheckBox_Wiederholen"));
    m_c.ComboBox_Periode = new QComboBox(page);
    m_c.ComboBox_Periode->setObjectName(QStringLiteral("ComboBox_Periode"));
    // Items hold the periods 1 to 30, so a period is always its index + 1.
    for (int i = 1; i <= 30; ++i)
        m_c.ComboBox_Periode->addItem(QString::number(i));
    m_c.ComboBox_Einheit = new QComboBox(page);
    m_c.ComboBox_Einheit->setObjectName(QStringLiteral("ComboBox_Einheit"));
    m_c.ComboBox_Einheit->addItems(
        {QStringLiteral("Jahre"), QStringLiteral("Monate"), QStringLiteral("Tage")});
    row2->addWidget(m_c.CheckBox_Wiederholen);
    row2->addWidget(m_c.ComboBox_Periode);
    row2->addWidget(m_c.ComboBox_Einheit);
    row2->addWidget(new QLabel(QStringLiteral("wiederholen"), page));
    row2->addStretch();
    fixed->addLayout(row2, 1, 0);
    layout->addLayout(fixed);

    // Variable moment.
    m_c.RadioButton_Mehrmalig = new QRadioButton(QStringLiteral("Variabler Zeitpunkt"), page);
    m_c.RadioButton_Mehrmalig->setObjectName(QStringLiteral("RadioButton_Mehrmalig"));
    layout->addWidget(m_c.RadioButton_Mehrmalig);
    auto* kind = new QButtonGroup(page);
    kind->addButton(m_c.RadioButton_Einmalig);
    kind->addButton(m_c.RadioButton_Mehrmalig);

    auto* variable = new QGridLayout;
    variable->setContentsMargins(22, 0, 0, 0);
    m_c.CheckBox_Takt = new QCheckBox(QStringLiteral("Alle"), page);
    m_c.CheckBox_Takt->setObjectName(QStringLiteral("CheckBox_Takt"));
    m_c.Edit_Takt = new QLineEdit(page);
    m_c.Edit_Takt->setObjectName(QStringLiteral("Edit_Takt"));
    m_c.Edit_Takt->setFixedWidth(60);
    m_c.Edit_Takt->setMaxLength(9);
    variable->addWidget(m_c.CheckBox_Takt, 0, 0);
    variable->addWidget(m_c.Edit_Takt, 0, 1);
    variable->addWidget(new QLabel(QStringLiteral("Minuten erinnern."), page), 0, 2);
    m_c.CheckBox_Zeit = new QCheckBox(QStringLiteral("Immer um"), page);
    m_c.CheckBox_Zeit->setObjectName(QStringLiteral("CheckBox_Zeit"));
    m_c.Edit_MZeit = TimeField(page);
    m_c.Edit_MZeit->setObjectName(QStringLiteral("Edit_MZeit"));
    variable->addWidget(m_c.CheckBox_Zeit, 1, 0);
    variable->addWidget(m_c.Edit_MZeit, 1, 1);
    variable->addWidget(new QLabel(QStringLiteral("Uhr erinnern."), page), 1, 2);
    variable->setColumnStretch(3, 1);
    layout->addLayout(variable);

    // Day selection.
    layout->addSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Nur an folgenden Tagen erinnern:"), page));
    m_c.PageControl_Tage = new QTabWidget(page);
    m_c.PageControl_Tage->setObjectName(QStringLiteral("PageControl_Tage"));

    auto* weekPage = new QWidget;
    auto* weekGrid = new QGridLayout(weekPage);
    for (int i = 0; i < 7; ++i) {
        m_c.CheckBox_Tag[i] = new QCheckBox(QString::fromLatin1(kWeekdays[i]), weekPage);
        m_c.CheckBox_Tag[i]->setObjectName(QStringLiteral("CheckBox_") +
                                           QString::fromLatin1(kWeekdays[i]));
        // Four rows per column: Montag to Donnerstag fill column 0 and Freitag to Sonntag column
        // 1; e.g. i = 5 (Samstag) lands in row 1, column 1.
        weekGrid->addWidget(m_c.CheckBox_Tag[i], i % 4, i / 4);
    }
    weekGrid->setColumnStretch(2, 1);
    weekGrid->setRowStretch(4, 1);

    auto* monthPage = new QWidget;
    auto* monthLayout = new QVBoxLayout(monthPage);
    monthLayout->setContentsMargins(4, 4, 4, 4);
    m_c.CheckListBox_Tage = new QListWidget(monthPage);
    m_c.CheckListBox_Tage->setObjectName(QStringLiteral("CheckListBox_Tage"));
    m_c.CheckListBox_Tage->setFlow(QListView::TopToBottom);
    m_c.CheckListBox_Tage->setWrapping(true);
    m_c.CheckListBox_Tage->setResizeMode(QListView::Adjust);
    m_c.CheckListBox_Tage->setGridSize(QSize(52, 20));
    // Item d - 1 stands for day d of the month and maps to r_DaysData.m_Days[d - 1].
    for (int d = 1; d <= 31; ++d) {
        auto* item = new QListWidgetItem(QStringLiteral("%1.").arg(d), m_c.CheckListBox_Tage);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    monthLayout->addWidget(m_c.CheckListBox_Tage);

    m_c.PageControl_Tage->addTab(weekPage, QStringLiteral(".  Wochentage"));
    m_c.PageControl_Tage->addTab(monthPage, QStringLiteral(".  Monatstage"));
    // A radio button on each tab: the radio decides which selection applies.
    m_c.RadioButton_Week = new QRadioButton(m_c.PageControl_Tage->tabBar());
    m_c.RadioButton_Week->setObjectName(QStringLiteral("RadioButton_Week"));
    m_c.RadioButton_Month = new QRadioButton(m_c.PageControl_Tage->tabBar());
    m_c.RadioButton_Month->setObjectName(QStringLiteral("RadioButton_Month"));
    m_c.PageControl_Tage->tabBar()->setTabButton(0, QTabBar::LeftSide, m_c.RadioButton_Week);
    m_c.PageControl_Tage->tabBar()->setTabButton(1, QTabBar::LeftSide, m_c.RadioButton_Month);
    auto* days = new QButtonGroup(page);
    days->addButton(m_c.RadioButton_Week);
    days->addButton(m_c.RadioButton_Month);
    connect(m_c.PageControl_Tage, &QTabWidget::currentChanged, this, [this](int index) {
        (index == 0 ? m_c.RadioButton_Week : m_c.RadioButton_Month)->setChecked(true);
    });
    connect(m_c.RadioButton_Week, &QRadioButton::clicked, this,
            [this] { m_c.PageControl_Tage->setCurrentIndex(0); });
    connect(m_c.RadioButton_Month, &QRadioButton::clicked, this,
            [this] { m_c.PageControl_Tage->setCurrentIndex(1); });
    layout->addWidget(m_c.PageControl_Tage, 1);
    return page;
}

QWidget* TFormRemind::buildPage3() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QStringLiteral("4"), QStringLiteral("Art"), page));

    m_c.CheckBox_Akustisch = new QCheckBox(QStringLiteral("Akustisch"), page);
    m_c.CheckBox_Akustisch->setObjectName(QStringLiteral("CheckBox_Akustisch"));
    layout->addWidget(m_c.CheckBox_Akustisch);
    auto* sound = new QGridLayout;
    sound->setContentsMargins(22, 0, 0, 0);
    m_c.RadioButton_Standard = new QRadioButton(QStringLiteral("Standard-Sound abspielen:"), page);
    m_c.RadioButton_Standard->setObjectName(QStringLiteral("RadioButton_Standard"));
    m_c.ComboBox_Standard = new QComboBox(page);
    m_c.ComboBox_Standard->setObjectName(QStringLiteral("ComboBox_Standard"));
    m_c.ComboBox_Standard->addItems(m_standardSounds);
    m_c.ComboBox_Standard->setMinimumWidth(180);
    // Each "Play" link reacts only to an existing file; an empty or missing one is ignored
    // silently.
    m_c.Label_PlayStandard = new QLabel(QStringLiteral("<a href=\"play\">Play</a>"), page);
    m_c.Label_PlayStandard->setObjectName(QStringLiteral("Label_PlayStandard"));
    m_c.RadioButton_Individuell =
        new QRadioButton(QStringLiteral("Eigenen Sound abspielen:"), page);
    m_c.RadioButton_Individuell->setObjectName(QStringLiteral("RadioButton_Individuell"));
    m_c.ComboBox_Individuell = new QComboBox(page);
    m_c.ComboBox_Individuell->setObjectName(QStringLiteral("ComboBox_Individuell"));
    m_c.ComboBox_Individuell->addItem(chooseFileText());
    m_c.ComboBox_Individuell->setMinimumWidth(180);
    m_c.Label_PlayIndividuell = new QLabel(QStringLiteral("<a href=\"play\">Play</a>"), page);
    m_c.Label_PlayIndividuell->setObjectName(QStringLiteral("Label_PlayIndividuell"));
    sound->addWidget(m_c.RadioButton_Standard, 0, 0);
    sound->addWidget(m_c.ComboBox_Standard, 0, 1);
    sound->addWidget(m_c.Label_PlayStandard, 0, 2);
    sound->addWidget(m_c.RadioButton_Individuell, 1, 0);
    sound->addWidget(m_c.ComboBox_Individuell, 1, 1);
    sound->addWidget(m_c.Label_PlayIndividuell, 1, 2);
    m_c.CheckBox_Dauer = new QCheckBox(QStringLiteral("Wiedergabedauer (in Sekunden):"), page);
    m_c.CheckBox_Dauer->setObjectName(QStringLiteral("CheckBox_Dauer"));
    m_c.SpinEdit_Dauer = new QSpinBox(page);
    m_c.SpinEdit_Dauer->setObjectName(QStringLiteral("SpinEdit_Dauer"));
    m_c.SpinEdit_Dauer->setRange(1, 300);
    sound->setColumnStretch(3, 1);
    layout->addLayout(sound);
    auto* duration = new QHBoxLayout;
    duration->setContentsMargins(22, 0, 0, 0);
    duration->addWidget(m_c.CheckBox_Dauer);
    duration->addWidget(m_c.SpinEdit_Dauer);
    duration->addStretch();
    layout->addLayout(duration);
    auto* soundGroup = new QButtonGroup(page);
    soundGroup->addButton(m_c.RadioButton_Standard);
    soundGroup->addButton(m_c.RadioButton_Individuell);

    m_c.CheckBox_Visuell = new QCheckBox(QStringLiteral("Visuell"), page);
    m_c.CheckBox_Visuell->setObjectName(QStringLiteral("CheckBox_Visuell"));
    layout->addWidget(m_c.CheckBox_Visuell);
    auto* visual = new QVBoxLayout;
    visual->setContentsMargins(22, 0, 0, 0);
    m_c.CheckBox_Fenster = new QCheckBox(QStringLiteral("Erinnerungsfenster anzeigen"), page);
    m_c.CheckBox_Fenster->setObjectName(QStringLiteral("CheckBox_Fenster"));
    m_c.CheckBox_Tray = new QCheckBox(QStringLiteral("Symbol im System-Tray blinkend"), page);
    m_c.CheckBox_Tray->setObjectName(QStringLiteral("CheckBox_Tray"));
    visual->addWidget(m_c.CheckBox_Fenster);
    visual->addWidget(m_c.CheckBox_Tray);
    layout->addLayout(visual);

    layout->addSpacing(12);
    layout->addWidget(StepLabel(QStringLiteral("5"), QStringLiteral("Erinnerung nachholen"), page));
    m_c.CheckBox_Nachholen =
        new QCheckBox(QStringLiteral("Erinnerung nachholen (falls erforderlich)"), page);
    m_c.CheckBox_Nachholen->setObjectName(QStringLiteral("CheckBox_Nachholen"));
    layout->addWidget(m_c.CheckBox_Nachholen);
    layout->addStretch();

    connect(m_c.Label_PlayStandard, &QLabel::linkActivated, this, [this] {
        const QString name = m_c.ComboBox_Standard->currentText();
        // The name is appended directly to m_mediaFolder, so that folder text must already end
        // with a path separator.
        const QString path = m_mediaFolder + name;
        if (!name.isEmpty() && QFileInfo(path).isFile())
            m_sound.play(path, false);
    });
    connect(m_c.Label_PlayIndividuell, &QLabel::linkActivated, this, [this] {
        const QString path = m_c.ComboBox_Individuell->currentText();
        if (path != chooseFileText() && !path.isEmpty() && QFileInfo(path).isFile())
            m_sound.play(path, false);
    });
    // activated also fires when the same item is chosen again, so picking the selector item
    // reopens the file dialog every time.
    connect(m_c.ComboBox_Individuell, &QComboBox::activated, this,
            &TFormRemind::onFileListActivated);
    // m_fileIndex remembers the last real file shown, so that a cancelled dialog can return to it.
    connect(m_c.ComboBox_Individuell, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && m_c.ComboBox_Individuell->itemText(index) != chooseFileText())
            m_fileIndex = index;
    });
    return page;
}

// Opens the file dialog only for the selector item; choosing a real file needs nothing more.
void TFormRemind::onFileListActivated(int index) {
    QComboBox* list = m_c.ComboBox_Individuell;
    if (list->itemText(index) != chooseFileText())
        return;
    QFileDialog dialog(this, QStringLiteral("Soundfile laden"));
    dialog.setNameFilter(QStringLiteral("RIFF WAVE-Dateien (*.wav)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        addSoundFile(dialog.selectedFiles().first());
        return;
    }
    // Cancelled: the list shows what it showed before.
    list->setCurrentIndex(m_fileIndex >= 0 && m_fileIndex < list->count() - 1 ? m_fileIndex : -1);
}

// Inserting at the top keeps the selector item last; the new file becomes the selection and the
// remembered index.
void TFormRemind::addSoundFile(const QString& path) {
    QComboBox* list = m_c.ComboBox_Individuell;
    list->insertItem(0, path);
    list->setCurrentIndex(0);
    m_fileIndex = 0;
}

// Only the own-sound selection is cleared; files added earlier stay in the list for later
// reminders.
void TFormRemind::resetControls() {
    m_c.Edit_Titel->setText(QStringLiteral("unbenannt"));
    m_c.Memo_Beschreibung->clear();
    m_c.RadioButton_Einmalig->setChecked(true);
    m_c.DateEdit_Datum->setDate(m_session.clock().now().date());
    m_c.Edit_Zeit->setText(QStringLiteral("08:00"));
    m_c.CheckBox_Wiederholen->setChecked(false);
    m_c.ComboBox_Periode->setCurrentIndex(0);
    m_c.ComboBox_Einheit->setCurrentIndex(0);
    m_c.CheckBox_Takt->setChecked(false);
    m_c.Edit_Takt->setText(QStringLiteral("10"));
    m_c.CheckBox_Zeit->setChecked(false);
    m_c.Edit_MZeit->setText(QStringLiteral("08:00"));
    m_c.PageControl_Tage->setCurrentIndex(0);
    m_c.RadioButton_Week->setChecked(true);
    for (QCheckBox* day : m_c.CheckBox_Tag)
        day->setChecked(true);
    for (int d = 0; d < 31; ++d)
        m_c.CheckListBox_Tage->item(d)->setCheckState(Qt::Unchecked);
    m_c.CheckBox_Akustisch->setChecked(false);
    m_c.RadioButton_Standard->setChecked(true);
    // -1 leaves the box empty when no standard sounds were passed in.
    m_c.ComboBox_Standard->setCurrentIndex(m_standardSounds.isEmpty() ? -1 : 0);
    m_c.ComboBox_Individuell->setCurrentIndex(-1);
    m_fileIndex = -1;
    m_c.CheckBox_Dauer->setChecked(false);
    m_c.SpinEdit_Dauer->setValue(5);
    m_c.CheckBox_Visuell->setChecked(true);
    m_c.CheckBox_Fenster->setChecked(true);
    m_c.CheckBox_Tray->setChecked(false);
    m_c.CheckBox_Nachholen->setChecked(true);
    m_seite = 1;
    showPage();
}

// Needs m_seite between 1 and 3. Page 1 covers steps 1 and 2, page 2 step 3, page 3 steps 4 and 5;
// e.g. m_seite 3 highlights labels 3 and 4 ("Art", "Erinnerung nachholen").
void TFormRemind::showPage() {
    m_pages->setCurrentIndex(m_seite - 1);
    m_c.Button_Zurueck->setVisible(m_seite > 1);
    m_c.Button_Weiter->setText(m_seite == 3 ? QStringLiteral("Fertig") : QStringLiteral("Weiter"));
    // The side panel marks the steps of the current page.
    static const int firstStep[] = {0, 2, 3};
    static const int stepCount[] = {2, 1, 2};
    for (int i = 0; i < m_stepLabels.size(); ++i) {
        const int page = m_seite - 1;
        const bool current = i >= firstStep[page] && i < firstStep[page] + stepCount[page];
        QFont f = m_stepLabels[i]->font();
        f.setBold(current);
        m_stepLabels[i]->setFont(f);
        m_stepLabels[i]->setStyleSheet(current ? QStringLiteral("color: %1;").arg(kTitleBlue.name())
                                               : QStringLiteral("color: rgb(90, 90, 90);"));
    }
}

// Unlike the notification window, this one takes the focus, and typing starts in the title.
void TFormRemind::showCentred() {
    QRect area;
    if (m_center && m_center->isVisible())
        area = m_center->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid() && !isVisible())
        move(area.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
    m_c.Edit_Titel->setFocus();
}

// Leaves the controls as they are; each caller decides what to reset or fill in beforehand.
void TFormRemind::showNew() {
    m_seite = 1;
    showPage();
    showCentred();
}

// Resets first, so that any field the record leaves out keeps its default.
void TFormRemind::Edit_Erinnerung(const QString& title, const TRemDataRec& rec) {
    resetControls();
    m_c.Edit_Titel->setText(title.left(kTitleMax));
    m_c.Memo_Beschreibung->setPlainText(rec.c_Desc.join(QLatin1Char('\n')));
    (rec.r_Mehrmalig ? m_c.RadioButton_Mehrmalig : m_c.RadioButton_Einmalig)->setChecked(true);
    if (rec.e_Datum.isValid())
        m_c.DateEdit_Datum->setDate(rec.e_Datum);
    m_c.Edit_Zeit->setText(rec.e_Zeit.toString(QStringLiteral("HH:mm")));
    // If several repeat flags are set, year wins over month and month over day.
    if (rec.e_Jahr || rec.e_Monat || rec.e_Tag) {
        m_c.CheckBox_Wiederholen->setChecked(true);
        m_c.ComboBox_Einheit->setCurrentIndex(rec.e_Jahr ? 0 : rec.e_Monat ? 1 : 2);
    }
    // E.g. a stored period of 0 becomes 1, which is index 0.
    m_c.ComboBox_Periode->setCurrentIndex(qBound(1, rec.e_Periode, 30) - 1);
    m_c.Edit_Takt->setText(QString::number(rec.m_Takt));
    m_c.CheckBox_Takt->setChecked(rec.m_TypTakt);
    m_c.CheckBox_Zeit->setChecked(rec.m_TypZeit);
    m_c.Edit_MZeit->setText(rec.m_Zeit.toString(QStringLiteral("HH:mm")));
    // Both radios are set directly because the tab's change signal does not fire when the index
    // stays the same.
    m_c.PageControl_Tage->setCurrentIndex(rec.r_Month ? 1 : 0);
    m_c.RadioButton_Week->setChecked(!rec.r_Month);
    m_c.RadioButton_Month->setChecked(rec.r_Month);
    for (int i = 0; i < 7; ++i)
        m_c.CheckBox_Tag[i]->setChecked(rec.r_DaysData.c_Days[i]);
    for (int d = 0; d < 31; ++d)
        m_c.CheckListBox_Tage->item(d)->setCheckState(rec.r_DaysData.m_Days[d] ? Qt::Checked
                                                                               : Qt::Unchecked);
    m_c.CheckBox_Akustisch->setChecked(rec.c_Akustisch);
    (rec.r_Individuell ? m_c.RadioButton_Individuell : m_c.RadioButton_Standard)->setChecked(true);
    // A sound name not found in the list gives -1, which leaves the box empty.
    m_c.ComboBox_Standard->setCurrentIndex(m_standardSounds.indexOf(rec.s_Standard));
    if (!rec.s_Individuell.isEmpty()) {
        // A file already in the list is selected where it stands; any other one is added at the
        // top.
        const int at = m_c.ComboBox_Individuell->findText(rec.s_Individuell);
        if (at >= 0 && rec.s_Individuell != chooseFileText()) {
            m_c.ComboBox_Individuell->setCurrentIndex(at);
            m_fileIndex = at;
        } else {
            addSoundFile(rec.s_Individuell);
        }
    }
    m_c.CheckBox_Dauer->setChecked(rec.c_Dauer);
    m_c.SpinEdit_Dauer->setValue(qBound(1, rec.s_Dauer, 300));
    m_c.CheckBox_Visuell->setChecked(rec.c_Visuell);
    m_c.CheckBox_Fenster->setChecked(rec.v_Fenster);
    m_c.CheckBox_Tray->setChecked(rec.v_Tray);
    m_c.CheckBox_Nachholen->setChecked(rec.e_Nachholen);

    // Set last, after resetControls, so that store updates this entry instead of creating a new
    // one.
    m_list.Erinnerungen_Change = rec.c_ClassID;
    showNew();
}

// Keeps whatever the other fields held before; only the date and the fixed time are replaced.
void TFormRemind::showForMoment(const QDateTime& moment) {
    m_c.Edit_Titel->selectAll();
    m_c.DateEdit_Datum->setDate(moment.date());
    m_c.Edit_Zeit->setText(moment.time().toString(QStringLiteral("HH:mm")));
    showNew();
    // Selected again after showing, so typing replaces the old title.
    m_c.Edit_Titel->selectAll();
}

// Like showForMoment, it does not reset the other fields first.
void TFormRemind::showForTask(const QDate& date, const QString& description) {
    m_c.Memo_Beschreibung->setPlainText(description);
    m_c.DateEdit_Datum->setDate(date);
    showNew();
    m_c.Edit_Titel->selectAll();
}

void TFormRemind::showForEvent(const EventValues& values) {
    // A reminder being edited must not be replaced by the event's reminder.
    resetControls();
    m_list.Erinnerungen_Change.clear();
    if (!values.title.isEmpty())
        m_c.Edit_Titel->setText(values.title.left(kTitleMax));
    // Event texts keep "\r\n" line breaks; the memo keeps plain ones.
    m_c.Memo_Beschreibung->setPlainText(
        QString(values.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (values.date.isValid())
        m_c.DateEdit_Datum->setDate(values.date);
    QTime time;
    // An unreadable event time leaves the default "08:00" set by resetControls.
    if (ParseHourMinute(values.time, time))
        m_c.Edit_Zeit->setText(time.toString(QStringLiteral("HH:mm")));
    m_c.CheckBox_Wiederholen->setChecked(values.repeat);
    if (values.repeat) {
        // Out-of-range values are clamped, e.g. an amount of 45 becomes 30 and a unit of 7 becomes
        // 2 ("Tage").
        m_c.ComboBox_Periode->setCurrentIndex(qBound(1, values.amount, 30) - 1);
        m_c.ComboBox_Einheit->setCurrentIndex(qBound(0, values.unit, 2));
    }
    showNew();
    m_c.Edit_Titel->selectAll();
}

// On page 3 m_seite becomes 4, and finish handles the end; it sets m_seite back to 3 when
// validation fails.
void TFormRemind::Button_WeiterClick() {
    ++m_seite;
    if (m_seite >= 4) {
        finish();
        return;
    }
    showPage();
}

void TFormRemind::Button_ZurueckClick() {
    if (m_seite <= 1)
        return;
    --m_seite;
    showPage();
}

// Only the first problem found is reported. Both times are checked whatever kind is chosen,
// because both are stored; the minutes are checked only when "Alle" is ticked.
bool TFormRemind::buildResult(Result& result) {
    QTime fixedTime;
    QTime variableTime;
    bool minutesOk = false;
    int minutes = m_c.Edit_Takt->text().trimmed().toInt(&minutesOk);
    const bool everyMinutes = m_c.CheckBox_Takt->isChecked();
    QString problem;
    if (!ParseHourMinute(m_c.Edit_Zeit->text(), fixedTime))
        problem = QStringLiteral(
            "Die Uhrzeit des festen Zeitpunkts ist ungültig.\r"
            "Bitte geben Sie sie als Stunden und Minuten an (z. B. 08:00).");
    else if (everyMinutes && (!minutesOk || minutes < 1))
        problem = QStringLiteral(
            "Die Anzahl der Minuten ist ungültig.\r"
            "Bitte geben Sie eine ganze Zahl ab 1 an.");
    else if (!ParseHourMinute(m_c.Edit_MZeit->text(), variableTime))
        problem = QStringLiteral(
            "Die Uhrzeit des variablen Zeitpunkts ist ungültig.\r"
            "Bitte geben Sie sie als Stunden und Minuten an (z. B. 08:00).");
    if (!problem.isEmpty()) {
        m_session.prompter().warning(QStringLiteral("Merkwerk"), problem);
        return false;
    }

    TRemDataRec& r = result.record;
    result.title = m_c.Edit_Titel->text();
    // Left empty here; store puts in the edited entry's ClassID or a new one.
    r.c_ClassID.clear();
    const QString desc = m_c.Memo_Beschreibung->toPlainText();
    // An empty memo gives an empty list instead of one empty line; "a\nb" gives two lines.
    r.c_Desc = desc.isEmpty() ? QStringList() : desc.split(QLatin1Char('\n'));
    r.r_Einmalig = m_c.RadioButton_Einmalig->isChecked();
    r.r_Mehrmalig = !r.r_Einmalig;
    r.e_Datum = m_c.DateEdit_Datum->date();
    r.e_Zeit = fixedTime;
    const bool repeat = m_c.CheckBox_Wiederholen->isChecked();
    const int unit = m_c.ComboBox_Einheit->currentIndex();
    // At most one of the three flags is set, and none at all without "Erinnerung alle".
    r.e_Jahr = repeat && unit == 0;
    r.e_Monat = repeat && unit == 1;
    r.e_Tag = repeat && unit == 2;
    r.e_Periode = m_c.ComboBox_Periode->currentIndex() + 1;
    r.m_TypTakt = m_c.CheckBox_Takt->isChecked();
    r.m_TypZeit = m_c.CheckBox_Zeit->isChecked();
    // Without "Alle ... Minuten erinnern." the field is not used: a text that
    // is no number keeps the field's start value.
    r.m_Takt = minutesOk ? minutes : 10;
    r.m_Zeit = variableTime;
    r.r_Month = m_c.RadioButton_Month->isChecked();
    r.r_Week = !r.r_Month;
    for (int i = 0; i < 7; ++i)
        r.r_DaysData.c_Days[i] = m_c.CheckBox_Tag[i]->isChecked();
    for (int d = 0; d < 31; ++d)
        r.r_DaysData.m_Days[d] = m_c.CheckListBox_Tage->item(d)->checkState() == Qt::Checked;
    r.c_Akustisch = m_c.CheckBox_Akustisch->isChecked();
    r.c_Visuell = m_c.CheckBox_Visuell->isChecked();
    r.r_Standard = m_c.RadioButton_Standard->isChecked();
    r.r_Individuell = !r.r_Standard;
    r.s_Standard = m_c.ComboBox_Standard->currentText();
    const QString file = m_c.ComboBox_Individuell->currentText();
    // The selector item is stored as an empty path, never as its label.
    r.s_Individuell = file == chooseFileText() ? QString() : file;
    r.c_Dauer = m_c.CheckBox_Dauer->isChecked();
    r.s_Dauer = m_c.SpinEdit_Dauer->value();
    r.v_Fenster = m_c.CheckBox_Fenster->isChecked();
    r.v_Tray = m_c.CheckBox_Tray->isChecked();
    r.e_Nachholen = m_c.CheckBox_Nachholen->isChecked();
    return true;
}

// When validation fails, the wizard goes back to page 3 and keeps all entries. When saving fails,
// the window stays open.
void TFormRemind::finish() {
    Result result;
    if (!buildResult(result)) {
        m_seite = 3;
        showPage();
        return;
    }
    if (!store(result))
        return;
    hide();
    resetControls();
    m_list.Erinnerungen_Change.clear();
}

// The due time is computed from the controls' record and the clock's current time before the
// ClassID is assigned.
bool TFormRemind::store(const Result& result) {
    const QDateTime now = m_session.clock().now();
    TRemDataRec rec = result.record;
    const QDateTime due = FirstDue(rec, now);

    // The entry being edited, or a new one when it was deleted meanwhile.
    ReminderEntry* entry = nullptr;
    if (!m_list.Erinnerungen_Change.isEmpty()) {
        entry = m_list.find(m_list.Erinnerungen_Change);
        // If the edited entry was deleted in the meantime, the reminder is added as a new entry
        // instead.
        if (!entry)
            m_list.Erinnerungen_Change.clear();
    }
    const bool editing = entry != nullptr;
    rec.c_ClassID = editing ? m_list.Erinnerungen_Change : NewClassID();
    // The change and the sort run inside applyAndSave; ReportErrors returns false when that
    // failed. Erinnerungen_Change is then kept, so a further "Fertig" targets the same entry.
    const bool saved = ReportErrors(m_session, [&] {
        m_list.applyAndSave([&] {
            if (editing) {
                entry->title = result.title;
                entry->setRecord(rec);
                entry->setNextDue(due);
            } else {
                m_list.append(result.title, rec, due);
            }
            m_list.sort();
        });
    });
    if (!saved)
        return false;
    m_list.Erinnerungen_Change.clear();
    // Records in the history whether the reminder was created ("erstellt") or changed
    // ("geändert").
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Erinnerung"), result.title,
                          editing ? QStringLiteral("geändert") : QStringLiteral("erstellt"));
    return true;
}

// Hides caused by the window system, such as minimizing, keep the entries; hides by the program
// reset them.
void TFormRemind::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Closing, by "Fertig" or by the close button, resets the wizard.
    resetControls();
    m_list.Erinnerungen_Change.clear();
}

}  // namespace mw
