/*
 * The program's main window and its tray icon. buildWindow() assembles a header band, a navigation
 * bar of MenuLabels, a side column describing the current page, and a QStackedWidget with one
 * PagePanel per MainPage whose stack index equals the page value. switchPage() keeps the bar
 * colours, side column and stack in step. buildTray() adds the tray icon, its animated pictures
 * and a context menu that the header band also opens. The window is tied to the Session:
 * applySettings() restores page, placement and visibility when settings load, collectSettings()
 * writes them back before saving, and closing only hides the window unless May_Close has been set.
 */
#include "core/ui/TFormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

#include "core/Session.h"
#include "core/ui/AppFont.h"
#include "core/ui/Artwork.h"
#include "core/ui/HistoryPage.h"
#include "core/ui/HouseColors.h"
#include "core/ui/MenuLabel.h"
#include "core/ui/PagePanel.h"

namespace mw {

namespace {

// Bar label colours: one for the current page's label, one for any label under the pointer.
const QColor kCurrentLabel(254, 234, 120);
const QColor kHoverLabel(254, 244, 192);

struct PageInfo {
    MainPage page;
    const char* title;
    const char* description;
};

// Titles and descriptions, in the order of the MainPage values.
const std::array<PageInfo, kMainPageCount> kPages{{
    {MainPage::Erinnerungen, "Erinnerungen",
     "Diese Seite enthält einen Überblick über die von Ihnen gespeicherten Erinnerungen."},
    {MainPage::Notizen, "Notizen",
     "Diese Seite enthält einen Überblick über die von Ihnen gespeicherten Notizen."},
    {MainPage::Ideen, "Ideen",
     "Diese Seite enthält einen Überblick über die von Ihnen gespeicherten Ideen."},
    {MainPage::Kalender, "Kalender",
     "Diese Seite zeigt den internen Kalender an und ermöglicht die Erstellung von Terminen."},
    {MainPage::Verlauf, "Verlauf",
     "Diese Seite enthält einen Überblick über die Historie Ihrer Einstellungen."},
    {MainPage::Passwoerter, "Passwörter",
     "Diese Seite ermöglicht die Verwaltung von Zugangsdaten und Passwörtern."},
    {MainPage::Verwaltung, "Verwaltung",
     "Diese Seite zeigt die Programmverwaltung an und ermöglicht die Erstellung von "
     "Datensicherungen."},
    {MainPage::Adressbuch, "Adressbuch",
     "Diese Seite enthält einen Überblick über Ihre von Merkwerk verwalteten Adressen."},
    {MainPage::ToDo, "ToDo",
     "Diese Seite zeigt Ihre ToDo-Liste an und ermöglicht die Bearbeitung der Einträge."},
    {MainPage::Update, "Update",
     "Diese Seite ermöglicht die Aktualisierung der installierten Version über das "
     "Internet."},
}};

// The navigation bar from left to right; the last one sits at the right edge.
const std::array<MainPage, 9> kNavOrder{
    MainPage::Erinnerungen, MainPage::Notizen, MainPage::Ideen,
    MainPage::Kalender,     MainPage::ToDo,    MainPage::Adressbuch,
    MainPage::Passwoerter,  MainPage::Verlauf, MainPage::Verwaltung};

// "Menü anzeigen" of the tray menu, with a separator before the last one.
const std::array<MainPage, 9>& trayMenuOrder() {
    // The tray submenu uses the bar's order, so both list the same nine pages.
    return kNavOrder;
}

void fillBackground(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

}  // namespace

// Widgets and tray state of the window, created by buildWindow() and buildTray().
struct TFormMain::Ui {
    QWidget* header = nullptr;
    QLabel* Label_Version = nullptr;
    // Indexed by page value. The Update page has no bar label, so its entry stays null, and every
    // loop over the labels checks for null.
    std::array<MenuLabel*, kMainPageCount> menuLabels{};
    QLabel* Image_Page = nullptr;
    QLabel* Label_Title = nullptr;
    QLabel* Label_Description = nullptr;
    MenuLabel* Label_Update = nullptr;
    MenuLabel* Label_Hilfe = nullptr;
    QStackedWidget* pages = nullptr;
    std::array<PagePanel*, kMainPageCount> panels{};
    QLabel* statusPanel0 = nullptr;
    QLabel* statusPanel1 = nullptr;

    QSystemTrayIcon* tray = nullptr;
    QMenu* trayMenu = nullptr;
    QAction* mNotizblock = nullptr;
    QAction* mNotizenAusblenden = nullptr;
    QTimer* trayTimer = nullptr;
    // The tooltip text, kept here because CoolTrayIcon_MainClick() compares it with the idle hint.
    QString trayHint;
    // Index into trayIcons of the picture now shown; 0 is the resting picture.
    int trayPicture = 0;
    std::array<QIcon, Artwork::kTrayPictureCount> trayIcons;
};

QString TFormMain::versionText() {
    return Session::versionText();
}

QString TFormMain::idleTrayHint() {
    return QStringLiteral("Merkwerk ") + versionText();
}

// The page's value indexes kPages directly, so it must lie in 0..kMainPageCount-1.
QString TFormMain::pageTitle(MainPage page) {
    return QString::fromUtf8(kPages[int(page)].title);
}

QString TFormMain::pageDescription(MainPage page) {
    return QString::fromUtf8(kPages[int(page)].description);
}

// Settings store pages as these codes: values 0..5 give codes 1..6 and values 6..9 give 8..11, so
// no page is stored as 7.
int TFormMain::pageCode(MainPage page) {
    static const int codes[kMainPageCount] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    return codes[int(page)];
}

// Code 7 is read back as Kalender, although pageCode never produces it. Any other code outside the
// table returns false and leaves page unchanged. For example, code 8 gives the page with value 6.
bool TFormMain::pageFromCode(int code, MainPage& page) {
    if (code == 7) {
        page = MainPage::Kalender;
        return true;
    }
    for (int i = 0; i < kMainPageCount; ++i) {
        if (pageCode(MainPage(i)) == code) {
            page = MainPage(i);
            return true;
        }
    }
    return false;
}

// Applied when the session has loaded its settings. An unknown page code keeps the current page,
// and placement is applied only when one was stored.
void TFormMain::applySettings() {
    const Settings& s = m_session.settings();
    MainPage page;
    if (pageFromCode(s.Page, page)) {
        switchPage(page);
    }
    if (s.PlacementStored) {
        // Maximized and minimized states are cleared first so that move and resize set the normal
        // geometry; maximizing again comes afterwards.
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        // The stored size is the outer one, frame included.
        const QSize outer(qMax(s.Width, kMinimumOuter.width()),
                          qMax(s.Height, kMinimumOuter.height()));
        QRect placed(QPoint(s.Left, s.Top), outer);
        // A place on no screen (a monitor since removed) centres the window.
        bool onScreen = false;
        // The stored rectangle counts as visible if it touches the available area of any screen.
        for (const QScreen* screen : QGuiApplication::screens()) {
            onScreen = onScreen || screen->availableGeometry().intersects(placed);
        }
        if (!onScreen && QGuiApplication::primaryScreen()) {
            placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        }
        move(placed.topLeft());
        // The stored outer size minus the frame gives the client size: 750x550 with a 16x38 frame
        // resizes to 734x512.
        resize(placed.size() - frameExtra());
        if (s.Maximized) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    // Visibility comes last, so a window stored as hidden is placed but not shown.
    if (s.MainWindowOpen) {
        showMainWindow();
    } else {
        hide();
    }
}

// Runs when the session is about to save settings; it is the inverse of applySettings().
void TFormMain::collectSettings() {
    Settings& s = m_session.settings();
    s.MainWindowOpen = isVisible();
    s.Page = pageCode(currentPage());
    s.Maximized = isMaximized();
    // A maximized window stores its normal geometry, so restoring it gives back the size it had
    // before maximizing.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    // An invalid rectangle leaves the stored placement as it was.
    if (normal.isValid()) {
        // Left and top are the outer corner (pos()); width and height the
        // outer size, frame included.
        s.Left = normal.left();
        s.Top = normal.top();
        // Example: a 734x512 client at pos (100,80) with a 16x38 frame is stored as 100, 80, 750,
        // 550.
        s.Width = normal.width() + frameExtra().width();
        s.Height = normal.height() + frameExtra().height();
        s.PlacementStored = true;
    }
}

TFormMain::TFormMain(Session& session, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_ui(new Ui) {
    // The default opener hands a local file to the desktop; setShellOpen() can replace it.
    m_shellOpen = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    buildWindow();
    buildTray();
    // The history page is the only content set here; the other pages show their picture until a
    // module fills them.
    setPageContent(MainPage::Verlauf, new HistoryPage(session));

    connect(&session, &Session::settingsLoaded, this, &TFormMain::applySettings);
    connect(&session, &Session::aboutToSaveSettings, this, &TFormMain::collectSettings);
    connect(&session, &Session::userPanelChanged, this, &TFormMain::setUserPanel);
    // The tray icon is created hidden and shown only after the session has loaded its data.
    connect(&session, &Session::dataLoaded, this, [this] { m_ui->tray->show(); });

    // Until the first switch the window shows the reminders page.
    m_ui->pages->setCurrentIndex(int(MainPage::Erinnerungen));
    m_ui->Label_Title->setText(pageTitle(MainPage::Erinnerungen));
    m_ui->Label_Description->setText(pageDescription(MainPage::Erinnerungen));
    m_ui->Image_Page->setPixmap(Artwork::pagePicture(MainPage::Erinnerungen));
    for (MenuLabel* label : m_ui->menuLabels) {
        if (label) {
            label->setColor(Qt::white);
        }
    }
    m_ui->menuLabels[int(MainPage::Erinnerungen)]->setColor(kCurrentLabel);
    // Seeds the colour a hovered label returns to, as switchPage() does.
    m_menuColorFont = kCurrentLabel;
}

TFormMain::~TFormMain() = default;

QSize TFormMain::frameExtra() const {
    // Until the window manager has framed the window (and where none frames
    // it) the frame the sizes were designed with stands in.
    const QSize extra = frameGeometry().size() - size();
    // The fallback applies only when neither side has grown, e.g. before the window is framed.
    // With the designed sizes it is 750x550 minus 734x512, i.e. 16x38.
    if (extra.width() <= 0 && extra.height() <= 0)
        return kMinimumOuter - kFirstClient;
    // expandedTo clamps a negative side to 0.
    return extra.expandedTo(QSize(0, 0));
}

void TFormMain::keepOuterMinimum() {
    // The window is never smaller than 750 x 550 with its frame.
    const QSize minimum = kMinimumOuter - frameExtra();
    // Setting the minimum only when it changes stops a Resize it may cause from setting it again.
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}

bool TFormMain::event(QEvent* event) {
    // The base class handles the event first. The minimum is checked again afterwards because the
    // frame size can change when the window is shown, moved, resized or changes state.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            keepOuterMinimum();
            break;
        default:
            break;
    }
    return handled;
}

void TFormMain::buildWindow() {
    setWindowTitle(QStringLiteral("Merkwerk"));
    setWindowIcon(Artwork::programIcon());
    setFont(AppFont());
    fillBackground(this, Qt::white);
    // The client area is 734 x 512 at first.
    keepOuterMinimum();
    // Before framing, keepOuterMinimum() sets kMinimumOuter minus the fallback frame, which equals
    // kFirstClient, so this first size sits exactly at the minimum.
    resize(kFirstClient);

    auto* central = new QWidget(this);
    fillBackground(central, Qt::white);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header band with the product picture and the version.
    m_ui->header = new QWidget(central);
    m_ui->header->setFixedHeight(60);
    m_ui->header->setAutoFillBackground(true);
    {
        QPalette pal = m_ui->header->palette();
        pal.setBrush(QPalette::Window, QBrush(Artwork::headerPicture(2560)));
        m_ui->header->setPalette(pal);
    }
    auto* headerLayout = new QHBoxLayout(m_ui->header);
    headerLayout->setContentsMargins(0, 0, 14, 6);
    headerLayout->addStretch(1);
    m_ui->Label_Version = new QLabel(versionText(), m_ui->header);
    m_ui->Label_Version->setObjectName(QStringLiteral("Label_Version"));
    m_ui->Label_Version->setFont(AppFont(12, true));
    {
        QPalette pal = m_ui->Label_Version->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
        m_ui->Label_Version->setPalette(pal);
    }
    headerLayout->addWidget(m_ui->Label_Version, 0, Qt::AlignRight | Qt::AlignBottom);
    outer->addWidget(m_ui->header);

    // Navigation bar.
    auto* nav = new QWidget(central);
    nav->setObjectName(QStringLiteral("Panel_Menu"));
    nav->setFixedHeight(20);
    fillBackground(nav, kNavBlue);
    auto* navLayout = new QHBoxLayout(nav);
    navLayout->setContentsMargins(10, 0, 10, 0);
    navLayout->setSpacing(16);
    for (MainPage page : kNavOrder) {
        // The stretch before Verwaltung pushes it, the last entry, to the right edge of the bar.
        if (page == MainPage::Verwaltung) {
            navLayout->addStretch(1);
        }
        auto* label = new MenuLabel(pageTitle(page), nav);
        label->setFont(AppFont(11, true));
        label->setColor(Qt::white);
        m_ui->menuLabels[int(page)] = label;
        navLayout->addWidget(label);
        // Each lambda captures its own page or label, so one set of handlers serves every bar
        // label.
        connect(label, &MenuLabel::clicked, this, [this, page] { switchPage(page); });
        connect(label, &MenuLabel::entered, this, [this, label] { menuLabelEntered(label); });
        connect(label, &MenuLabel::left, this, [this, label] { menuLabelLeft(label); });
    }
    outer->addWidget(nav);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // Side column: picture, title, description, links.
    auto* side = new QWidget(central);
    side->setObjectName(QStringLiteral("Panel_Side"));
    side->setFixedWidth(188);
    fillBackground(side, kSideBlue);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(12, 14, 12, 12);
    sideLayout->setSpacing(8);
    m_ui->Image_Page = new QLabel(side);
    m_ui->Image_Page->setFixedSize(160, 160);
    sideLayout->addWidget(m_ui->Image_Page, 0, Qt::AlignHCenter);
    m_ui->Label_Title = new QLabel(side);
    m_ui->Label_Title->setFixedHeight(19);
    m_ui->Label_Title->setFont(AppFont(15, true));
    m_ui->Label_Title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QPalette pal = m_ui->Label_Title->palette();
        pal.setColor(QPalette::WindowText, kTitleBlue);
        m_ui->Label_Title->setPalette(pal);
    }
    sideLayout->addWidget(m_ui->Label_Title);
    m_ui->Label_Description = new QLabel(side);
    m_ui->Label_Description->setWordWrap(true);
    m_ui->Label_Description->setAlignment(Qt::AlignRight | Qt::AlignTop);
    sideLayout->addWidget(m_ui->Label_Description);
    sideLayout->addStretch(1);
    m_ui->Label_Update = new MenuLabel(QStringLiteral("Auf Update prüfen"), side);
    m_ui->Label_Hilfe = new MenuLabel(QStringLiteral("Hilfe anzeigen"), side);
    for (MenuLabel* link : {m_ui->Label_Update, m_ui->Label_Hilfe}) {
        QFont f = AppFont();
        f.setUnderline(true);
        link->setFont(f);
        link->setColor(kTitleBlue);
        link->setAlignment(Qt::AlignRight);
        sideLayout->addWidget(link);
    }
    connect(m_ui->Label_Update, &MenuLabel::clicked, this, &TFormMain::Label_UpdateClick);
    connect(m_ui->Label_Hilfe, &MenuLabel::clicked, this, &TFormMain::Label_HilfeClick);
    body->addWidget(side);

    // The ten pages.
    m_ui->pages = new QStackedWidget(central);
    // Panels are added in page-value order, so the stack index equals the MainPage value that
    // currentPage() and switchPage() convert to and from.
    for (int i = 0; i < kMainPageCount; ++i) {
        auto* panel = new PagePanel(Artwork::pagePicture(MainPage(i)), m_ui->pages);
        m_ui->panels[i] = panel;
        m_ui->pages->addWidget(panel);
    }
    body->addWidget(m_ui->pages, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    // Status bar: an empty panel and the signed-in user.
    m_ui->statusPanel0 = new QLabel(this);
    m_ui->statusPanel0->setFixedWidth(190);
    m_ui->statusPanel1 = new QLabel(this);
    m_ui->statusPanel1->setFixedWidth(250);
    m_ui->statusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both panels get the same sunken frame; the left one stays empty, and setUserPanel() writes
    // the right one.
    for (QLabel* panel : {m_ui->statusPanel0, m_ui->statusPanel1}) {
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        statusBar()->addWidget(panel);
    }
    statusBar()->setSizeGripEnabled(true);
    fillBackground(statusBar(), QColor(240, 244, 250));

    // F1 anywhere in the window opens the help.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // With the window context, F1 works while any widget of this window has focus.
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &TFormMain::Label_HilfeClick);

    // Centred on the screen until the settings place the window.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void TFormMain::buildTray() {
    // All tray pictures are made once, so each timer tick only swaps icons.
    for (int i = 0; i < Artwork::kTrayPictureCount; ++i) {
        m_ui->trayIcons[i] = Artwork::trayIcon(i);
    }
    m_ui->tray = new QSystemTrayIcon(this);
    m_ui->tray->setIcon(m_ui->trayIcons[0]);
    setTrayHint(idleTrayHint());

    m_ui->trayTimer = new QTimer(this);
    // Every 500 ms the timer shows the next tray picture.
    m_ui->trayTimer->setInterval(500);
    connect(m_ui->trayTimer, &QTimer::timeout, this, &TFormMain::Timer_TrayTimer);

    auto* menu = new QMenu(this);
    menu->setFont(AppFont());
    m_ui->trayMenu = menu;
    QAction* show = menu->addAction(QStringLiteral("Hauptfenster anzeigen"));
    QFont bold = menu->font();
    bold.setBold(true);
    show->setFont(bold);
    connect(show, &QAction::triggered, this, &TFormMain::CoolTrayIcon_MainClick);

    QMenu* pages = menu->addMenu(QStringLiteral("Menü anzeigen"));
    for (MainPage page : trayMenuOrder()) {
        if (page == MainPage::Verwaltung) {
            pages->addSeparator();
        }
        QAction* a = pages->addAction(pageTitle(page));
        // The window is shown before switching, so the page appears in front.
        connect(a, &QAction::triggered, this, [this, page] {
            showMainWindow();
            switchPage(page);
        });
    }

    QMenu* wizards = menu->addMenu(QStringLiteral("Assistent anzeigen"));
    // Only these four pages have wizards; the entries reuse their page titles and just emit
    // wizardRequested.
    const std::array<std::pair<Wizard, MainPage>, 4> wizardOrder{{
        {Wizard::Erinnerungen, MainPage::Erinnerungen},
        {Wizard::Notizen, MainPage::Notizen},
        {Wizard::ToDo, MainPage::ToDo},
        {Wizard::Adressbuch, MainPage::Adressbuch},
    }};
    for (const auto& entry : wizardOrder) {
        const Wizard wizard = entry.first;
        QAction* a = wizards->addAction(pageTitle(entry.second));
        connect(a, &QAction::triggered, this, [this, wizard] { emit wizardRequested(wizard); });
    }
    menu->addSeparator();
    QAction* fast = menu->addAction(QStringLiteral("Erinnerung erstellen"));
    // The cursor position at the time of the click goes with the request.
    connect(fast, &QAction::triggered, this, [this] { emit fastRemindRequested(QCursor::pos()); });
    menu->addSeparator();
    m_ui->mNotizblock = menu->addAction(QStringLiteral("Notizblock"));
    m_ui->mNotizblock->setCheckable(true);
    // Notizblock starts checked and Notizen ausblenden unchecked; both emit the new checked state
    // on each toggle.
    m_ui->mNotizblock->setChecked(true);
    connect(m_ui->mNotizblock, &QAction::triggered, this,
            [this](bool checked) { emit notepadToggled(checked); });
    m_ui->mNotizenAusblenden = menu->addAction(QStringLiteral("Notizen ausblenden"));
    m_ui->mNotizenAusblenden->setCheckable(true);
    connect(m_ui->mNotizenAusblenden, &QAction::triggered, this,
            [this](bool checked) { emit hideNotesToggled(checked); });
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("Programm beenden"));
    connect(quit, &QAction::triggered, this, &TFormMain::mBeendenClick);
    m_ui->tray->setContextMenu(menu);

    // The same menu on the header band, so that a desktop without a tray
    // still reaches every entry ("Programm beenden" among them).
    m_ui->header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_ui->trayMenu->popup(m_ui->header->mapToGlobal(pos)); });

    // A single or double click on the tray icon opens the window like the bold first menu entry;
    // other activations, such as the context menu, are left to Qt.
    connect(m_ui->tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    CoolTrayIcon_MainClick();
                }
            });
}

// The panel takes ownership and deletes any content it had.
void TFormMain::setPageContent(MainPage page, QWidget* content) {
    m_ui->panels[int(page)]->setContent(content);
}

QWidget* TFormMain::pageContent(MainPage page) const {
    return m_ui->panels[int(page)]->content();
}

MainPage TFormMain::currentPage() const {
    return MainPage(m_ui->pages->currentIndex());
}

// Every bar label goes white, then the new page's label (absent for Update) gets the current
// colour, which is also stored as the colour a hovered label returns to. The stack switches last,
// and pageShown is emitted.
void TFormMain::switchPage(MainPage page) {
    m_ui->Label_Title->setText(pageTitle(page));
    m_ui->Label_Description->setText(pageDescription(page));
    m_ui->Image_Page->setPixmap(Artwork::pagePicture(page));
    for (MenuLabel* label : m_ui->menuLabels) {
        if (label) {
            label->setColor(Qt::white);
        }
    }
    if (MenuLabel* current = m_ui->menuLabels[int(page)]) {
        current->setColor(kCurrentLabel);
        m_menuColorFont = kCurrentLabel;
    }
    m_ui->pages->setCurrentIndex(int(page));
    emit pageShown(page);
}

void TFormMain::showMainWindow() {
    // A minimized window is restored first, so that showing, raising and activating bring it up.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void TFormMain::CoolTrayIcon_MainClick() {
    showMainWindow();
    // A hint other than the idle one, as set by startTrayAnimation(), opens the Verlauf page.
    // Either way, the tray then goes back to the idle hint and picture.
    if (trayHint() != idleTrayHint()) {
        switchPage(MainPage::Verlauf);
    }
    resetTray();
}

void TFormMain::startTrayAnimation(const QString& hint) {
    setTrayHint(hint);
    // Calling this again while the animation runs only changes the hint; the picture sequence
    // continues.
    if (!m_ui->trayTimer->isActive()) {
        m_ui->trayTimer->start();
    }
}

void TFormMain::stopTrayAnimation() {
    m_ui->trayTimer->stop();
    // Stopping also returns to picture 0, so no frame of the animation is left showing.
    m_ui->trayPicture = 0;
    m_ui->tray->setIcon(m_ui->trayIcons[0]);
}

void TFormMain::resetTray() {
    setTrayHint(idleTrayHint());
    stopTrayAnimation();
}

void TFormMain::setTrayHint(const QString& hint) {
    m_ui->trayHint = hint;
    m_ui->tray->setToolTip(hint);
}

QString TFormMain::trayHint() const {
    return m_ui->trayHint;
}

QSystemTrayIcon* TFormMain::trayIcon() const {
    return m_ui->tray;
}

QMenu* TFormMain::trayMenu() const {
    return m_ui->trayMenu;
}

QWidget* TFormMain::headerBand() const {
    return m_ui->header;
}

bool TFormMain::trayAnimating() const {
    return m_ui->trayTimer->isActive();
}

int TFormMain::trayPictureIndex() const {
    return m_ui->trayPicture;
}

void TFormMain::Timer_TrayTimer() {
    // The index wraps: with N pictures, N-1 is followed by 0.
    m_ui->trayPicture = (m_ui->trayPicture + 1) % Artwork::kTrayPictureCount;
    m_ui->tray->setIcon(m_ui->trayIcons[m_ui->trayPicture]);
}

void TFormMain::showBalloon(const QString& title, const QString& text, int msecs) {
    m_ui->tray->showMessage(title, text, QSystemTrayIcon::Information, msecs);
}

QAction* TFormMain::notepadAction() const {
    return m_ui->mNotizblock;
}

QAction* TFormMain::hideNotesAction() const {
    return m_ui->mNotizenAusblenden;
}

void TFormMain::setUserPanel(const QString& text) {
    m_ui->statusPanel1->setText(text);
}

QString TFormMain::userPanelText() const {
    return m_ui->statusPanel1->text();
}

MenuLabel* TFormMain::menuLabel(MainPage page) const {
    return m_ui->menuLabels[int(page)];
}

QString TFormMain::sideTitle() const {
    return m_ui->Label_Title->text();
}

QString TFormMain::sideDescription() const {
    return m_ui->Label_Description->text();
}

// The label's colour before hovering is saved so that leaving restores it. switchPage() overwrites
// the saved colour, so a label clicked while hovered keeps the current colour when the pointer
// leaves.
void TFormMain::menuLabelEntered(MenuLabel* label) {
    m_menuColorFont = label->color();
    label->setColor(kHoverLabel);
}

void TFormMain::menuLabelLeft(MenuLabel* label) {
    label->setColor(m_menuColorFont);
}

void TFormMain::Label_HilfeClick() {
    const QString path = m_session.Exe_Path + QStringLiteral("merkwerk.pdf");
    // The path is Exe_Path with merkwerk.pdf appended. The file is opened only if it exists and an
    // opener is set, and the opener's result is ignored.
    if (QFileInfo(path).isFile() && m_shellOpen) {
        m_shellOpen(path);
    }
}

void TFormMain::setShellOpen(std::function<bool(const QString&)> open) {
    m_shellOpen = std::move(open);
}

void TFormMain::mBeendenClick() {
    // Setting May_Close first lets closeEvent() accept this close instead of hiding the window.
    m_session.May_Close = true;
    close();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // Without May_Close, closing from the title bar only hides the window, and the tray icon
    // remains.
    if (!m_session.May_Close) {
        event->ignore();
        hide();
        return;
    }
    event->accept();
    // Only an accepted close emits quitRequested.
    emit quitRequested();
}

}  // namespace mw
