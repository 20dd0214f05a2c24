/*
 * Builds the password safe's page: a login panel and a list panel in a stack, switched by the
 * safe's loggedInChanged signal. The page never changes entries itself. It forwards actions to the
 * safe, the entry editor, the generator and the secret clipboard, and it redraws the whole tree
 * from the safe's groups and entries on every changed signal. Each entry item carries its row in
 * the safe under a custom role, which selection, editing, deletion, copying and URL clicks read
 * back. Key and mouse presses in the list report activity to the safe for the automatic logout.
 * Column widths are written to the session's settings whenever a column is resized.
 */
#include "passwords/ui/PasswordsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "core/ui/WizardParts.h"
#include "passwords/PasswordColumns.h"
#include "passwords/SecretText.h"
#include "passwords/ui/SecretClipboard.h"
#include "passwords/ui/TFormGenerator.h"
#include "passwords/ui/TFormPasswords.h"
#include "platform/ShellOpener.h"

namespace mw {

namespace {

// The role under which an entry item stores its row in the safe. Group headers have no value under
// it, and that is how the code tells them apart from entries.
constexpr int kRoleRow = Qt::UserRole + 1;
const QColor kTitleBack(255, 251, 221);
const QColor kSecretBack(255, 252, 230);

QToolButton* ToolButton(const QString& name, const QString& text, const QString& hint,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setMinimumSize(28, 28);
    return b;
}

// Every masked prompt starts with an empty field, so no earlier answer is offered again.
QString DefaultAnswer() {
    return QString();
}

}  // namespace

QString PasswordsPage::CopiedUserText() {
    return QStringLiteral("Der Benutzername wurde in die Zwischenablage kopiert.");
}

QString PasswordsPage::CopiedPasswordText() {
    return QStringLiteral(
        "Das Passwort wurde in die Zwischenablage kopiert und wird nach 10 Sekunden daraus "
        "entfernt.");
}

// Only http and https addresses with a host pass. A bare word with no scheme, or any other scheme,
// is refused before anything is handed to the shell.
bool PasswordsPage::IsWebAddress(const QString& url) {
    // StrictMode makes a malformed address invalid instead of letting QUrl correct it.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

PasswordsPage::PasswordsPage(Passwoerter& safe, TFormPasswords& editor, TFormGenerator& generator,
                             SecretClipboard& clipboard, ShellOpener* shell, QWidget* parent)
    : QWidget(parent),
      m_safe(safe),
      m_editor(editor),
      m_generator(generator),
      m_clipboard(clipboard),
      m_shell(shell) {
    setObjectName(QStringLiteral("PasswordsPage"));
    // The prompts of changeMaster go through this box: the echo mode masks the secret, and a
    // cancelled dialog returns false with whatever getText gave back.
    m_inputBox = [this](const QString& caption, const QString& prompt, QString& answer) {
        bool ok = false;
        answer =
            QInputDialog::getText(this, caption, prompt, QLineEdit::Password, DefaultAnswer(), &ok);
        return ok;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_c.stack = new QStackedWidget(this);
    m_c.Panel_Login = buildLoginPanel();
    m_c.Panel_List = buildListPanel();
    m_c.stack->addWidget(m_c.Panel_Login);
    m_c.stack->addWidget(m_c.Panel_List);
    layout->addWidget(m_c.stack);

    // Any change in the safe rebuilds the tree. The editor's finished signal then selects the row
    // it hands over.
    connect(&m_safe, &Passwoerter::changed, this, &PasswordsPage::rebuild);
    connect(&m_safe, &Passwoerter::loggedInChanged, this, &PasswordsPage::loggedInChanged);
    connect(&m_editor, &TFormPasswords::finished, this, &PasswordsPage::selectRow);
    m_c.CheckBox_AutoLogout->setChecked(m_safe.session().settings().AutoLogout);
    // Whenever the session loads settings, the check box takes the AutoLogout value that was
    // loaded.
    connect(&m_safe.session(), &Session::settingsLoaded, this, [this] {
        m_c.CheckBox_AutoLogout->setChecked(m_safe.session().settings().AutoLogout);
    });
    // The first panel shown follows the safe's current state, because the safe may already be
    // logged in when the page is built.
    loggedInChanged(m_safe.loggedIn());
}

PasswordsPage::~PasswordsPage() {
    // Any text still in the login field is wiped when the page goes.
    clearLoginField();
}

QWidget* PasswordsPage::buildLoginPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Login"));
    auto* outer = new QVBoxLayout(panel);
    outer->addStretch();
    auto* box = new QWidget(panel);
    box->setFixedWidth(440);
    auto* v = new QVBoxLayout(box);
    m_c.Label_Passwoerter_Info = new QLabel(box);
    m_c.Label_Passwoerter_Info->setObjectName(QStringLiteral("Label_Passwoerter_Info"));
    m_c.Label_Passwoerter_Info->setWordWrap(true);
    // Room for three lines: the wrapped text's height is not known when the
    // centred box takes its size.
    m_c.Label_Passwoerter_Info->setMinimumHeight(
        3 * m_c.Label_Passwoerter_Info->fontMetrics().lineSpacing() + 4);
    v->addWidget(m_c.Label_Passwoerter_Info);
    auto* row = new QHBoxLayout;
    m_c.Edit_Passwoerter_Login = new QLineEdit(box);
    m_c.Edit_Passwoerter_Login->setObjectName(QStringLiteral("Edit_Passwoerter_Login"));
    row->addWidget(m_c.Edit_Passwoerter_Login, 1);
    m_c.Button_Passwoerter_Login = new QPushButton(QStringLiteral("Einloggen"), box);
    m_c.Button_Passwoerter_Login->setObjectName(QStringLiteral("Button_Passwoerter_Login"));
    m_c.Button_Passwoerter_Login->setDefault(true);
    row->addWidget(m_c.Button_Passwoerter_Login);
    v->addLayout(row);
    m_c.Label_Passwoerter_Change = WizardLinkLabel(QStringLiteral("Passwort ändern"), box);
    m_c.Label_Passwoerter_Change->setObjectName(QStringLiteral("Label_Passwoerter_Change"));
    v->addWidget(m_c.Label_Passwoerter_Change, 0, Qt::AlignRight);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch();

    connect(m_c.Edit_Passwoerter_Login, &QLineEdit::textChanged, this,
            &PasswordsPage::Edit_Passwoerter_LoginChange);
    // Return in the field logs in only while the button is enabled, which means only while the
    // field is not empty.
    connect(m_c.Edit_Passwoerter_Login, &QLineEdit::returnPressed, this, [this] {
        if (m_c.Button_Passwoerter_Login->isEnabled()) {
            Button_Passwoerter_LoginClick();
        }
    });
    connect(m_c.Button_Passwoerter_Login, &QPushButton::clicked, this,
            &PasswordsPage::Button_Passwoerter_LoginClick);
    connect(m_c.Label_Passwoerter_Change, &QLabel::linkActivated, this,
            &PasswordsPage::Label_Passwoerter_ChangeClick);
    // Run once so that the button starts disabled for the empty field.
    Edit_Passwoerter_LoginChange();
    return panel;
}

QWidget* PasswordsPage::buildListPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_List"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    m_c.Button_Add = ToolButton(QStringLiteral("Button_Add"), QStringLiteral("+"),
                                QStringLiteral("Eintrag hinzufügen"), panel);
    m_c.Button_Edit = ToolButton(QStringLiteral("Button_Edit"), QStringLiteral("✎"),
                                 QStringLiteral("Eintrag bearbeiten"), panel);
    m_c.Button_Delete = ToolButton(QStringLiteral("Button_Delete"), QStringLiteral("✕"),
                                   QStringLiteral("Eintrag löschen"), panel);
    m_c.Button_Generate = ToolButton(QStringLiteral("Button_Generate"), QStringLiteral("⚙"),
                                     QStringLiteral("Passwort generieren"), panel);
    m_c.Button_CopyUser =
        ToolButton(QStringLiteral("Button_CopyUser"), QStringLiteral("Benutzername"),
                   QStringLiteral("Benutzername in Zwischenablage kopieren"), panel);
    m_c.Button_CopyPassword =
        ToolButton(QStringLiteral("Button_CopyPassword"), QStringLiteral("Passwort"),
                   QStringLiteral("Passwort in Zwischenablage kopieren"), panel);
    for (QToolButton* b : {m_c.Button_Add, m_c.Button_Edit, m_c.Button_Delete, m_c.Button_Generate,
                           m_c.Button_CopyUser, m_c.Button_CopyPassword}) {
        bar->addWidget(b);
    }
    bar->addStretch();
    m_c.Label_Passwoerter_Logout = WizardLinkLabel(QStringLiteral("Ausloggen"), panel);
    m_c.Label_Passwoerter_Logout->setObjectName(QStringLiteral("Label_Passwoerter_Logout"));
    bar->addWidget(m_c.Label_Passwoerter_Logout);
    v->addLayout(bar);

    m_c.ListView_Passwoerter = new QTreeWidget(panel);
    QTreeWidget* list = m_c.ListView_Passwoerter;
    list->setObjectName(QStringLiteral("ListView_Passwoerter"));
    list->setColumnCount(PasswordColumns::kCount);
    list->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Beschreibung"),
                           QStringLiteral("URL"), QStringLiteral("Benutzername"),
                           QStringLiteral("Passwort")});
    list->setRootIsDecorated(true);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A minimum section size of 0 allows width 0, which is how the user name and password columns
    // are hidden.
    list->header()->setMinimumSectionSize(0);
    list->header()->setStretchLastSection(false);
    for (int c = 0; c < PasswordColumns::kCount; ++c) {
        // These widths apply until loggedInChanged loads the stored widths at login.
        list->setColumnWidth(c, PasswordColumns::kInitial[std::size_t(c)]);
    }
    // The filter is installed on the tree for key presses and on its viewport, which receives the
    // mouse presses over the items.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    v->addWidget(list, 1);

    m_c.CheckBox_AutoLogout =
        new QCheckBox(QStringLiteral("Automatisch ausloggen nach 5 Minuten Inaktivität"), panel);
    m_c.CheckBox_AutoLogout->setObjectName(QStringLiteral("CheckBox_AutoLogout"));
    v->addWidget(m_c.CheckBox_AutoLogout);

    m_menu = new QMenu(this);
    m_c.Menu_Add = m_menu->addAction(QStringLiteral("Eintrag hinzufügen"));
    m_c.Menu_Edit = m_menu->addAction(QStringLiteral("Eintrag bearbeiten"));
    m_c.Menu_Delete = m_menu->addAction(QStringLiteral("Eintrag löschen"));
    m_menu->addSeparator();
    QMenu* copy = m_menu->addMenu(QStringLiteral("In Zwischenable kopieren"));
    m_c.Menu_CopyUser = copy->addAction(QStringLiteral("Benutzername"));
    m_c.Menu_CopyPassword = copy->addAction(QStringLiteral("Passwort"));
    m_menu->addSeparator();
    m_c.Menu_HideUser = m_menu->addAction(QStringLiteral("Benutzername ausblenden"));
    m_c.Menu_HidePassword = m_menu->addAction(QStringLiteral("Passwort ausblenden"));
    // The check marks show whether a column is hidden; updateMenu sets them from the column widths
    // before each popup.
    m_c.Menu_HideUser->setCheckable(true);
    m_c.Menu_HidePassword->setCheckable(true);

    connect(m_c.Button_Add, &QToolButton::clicked, this, &PasswordsPage::addEntry);
    connect(m_c.Menu_Add, &QAction::triggered, this, &PasswordsPage::addEntry);
    connect(m_c.Button_Edit, &QToolButton::clicked, this, &PasswordsPage::editEntry);
    connect(m_c.Menu_Edit, &QAction::triggered, this, &PasswordsPage::editEntry);
    connect(m_c.Button_Delete, &QToolButton::clicked, this, &PasswordsPage::deleteEntry);
    connect(m_c.Menu_Delete, &QAction::triggered, this, &PasswordsPage::deleteEntry);
    connect(m_c.Button_Generate, &QToolButton::clicked, this, &PasswordsPage::generatePassword);
    connect(m_c.Button_CopyUser, &QToolButton::clicked, this, &PasswordsPage::copyUser);
    connect(m_c.Menu_CopyUser, &QAction::triggered, this, &PasswordsPage::copyUser);
    connect(m_c.Button_CopyPassword, &QToolButton::clicked, this, &PasswordsPage::copyPassword);
    connect(m_c.Menu_CopyPassword, &QAction::triggered, this, &PasswordsPage::copyPassword);
    connect(m_c.Menu_HideUser, &QAction::triggered, this,
            [this] { toggleColumn(PasswordColumns::User); });
    connect(m_c.Menu_HidePassword, &QAction::triggered, this,
            [this] { toggleColumn(PasswordColumns::Password); });
    connect(list, &QTreeWidget::itemClicked, this, &PasswordsPage::listClicked);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &PasswordsPage::updateButtons);
    // A double click on a group header has no row, so it opens nothing.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kRoleRow).isValid()) {
            editEntry();
        }
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // updateMenu runs first so the enabled states and check marks reflect the current
        // selection and widths.
        updateMenu();
        m_menu->popup(m_c.ListView_Passwoerter->viewport()->mapToGlobal(pos));
    });
    // Each resize, including a drag in progress, writes all five widths to the settings;
    // storeWidths skips this while applyStoredWidths is running.
    connect(list->header(), &QHeaderView::sectionResized, this, [this] { storeWidths(); });
    connect(m_c.Label_Passwoerter_Logout, &QLabel::linkActivated, this,
            &PasswordsPage::Label_Passwoerter_LogoutClick);
    connect(m_c.CheckBox_AutoLogout, &QCheckBox::clicked, this,
            &PasswordsPage::CheckBox_AutoLogoutClick);
    updateButtons();
    return panel;
}

// --- login panel ---

void PasswordsPage::prepare() {
    // Without a file, the first login creates it. The text then asks the user to choose a master
    // password, the change link is hidden and the field shows its text in plain view.
    const bool exists = m_safe.fileExists();
    m_c.Label_Passwoerter_Info->setText(
        exists ? QStringLiteral("Bitte geben Sie Ihr Masterpasswort ein, um Zugriff auf die "
                                "Zugangsdaten- und Passwortdatenbank zu erhalten.")
               : QStringLiteral("Bitte wählen Sie ein Masterpasswort, welches die Zugangsdaten- "
                                "und Passwortdatenbank vor Fremdzugriffen schützt."));
    m_c.Label_Passwoerter_Change->setVisible(exists);
    m_c.Edit_Passwoerter_Login->setEchoMode(exists ? QLineEdit::Password : QLineEdit::Normal);
    // The field takes focus only when the login panel is the one showing.
    if (m_c.stack->currentWidget() == m_c.Panel_Login) {
        m_c.Edit_Passwoerter_Login->setFocus();
    }
}

void PasswordsPage::Edit_Passwoerter_LoginChange() {
    m_c.Button_Passwoerter_Login->setEnabled(!m_c.Edit_Passwoerter_Login->text().isEmpty());
}

void PasswordsPage::clearLoginField() {
    // The text fetched from the field is wiped after the field has been emptied.
    QString typed = m_c.Edit_Passwoerter_Login->text();
    m_c.Edit_Passwoerter_Login->clear();
    WipeText(typed);
}

void PasswordsPage::Button_Passwoerter_LoginClick() {
    QString typed = m_c.Edit_Passwoerter_Login->text();
    if (typed.isEmpty()) {
        return;
    }
    bool in = false;
    // ReportErrors runs the login. in stays false unless login returned true, and the fetched text
    // is wiped in every case.
    ReportErrors(m_safe.session(), [&] { in = m_safe.login(typed); });
    WipeText(typed);
    // After a refused password the field keeps its text, so the user can correct it.
    if (in) {
        // The safe holds the master password from now on; the field forgets it.
        clearLoginField();
    }
}

void PasswordsPage::Label_Passwoerter_LogoutClick() {
    m_safe.logout();
}

void PasswordsPage::Label_Passwoerter_ChangeClick() {
    ReportErrors(m_safe.session(), [&] { m_safe.changeMaster(m_inputBox); });
    // Runs whether the change happened, was cancelled or failed, and refreshes the info text, the
    // link and the echo mode from the file's current state.
    prepare();
}

void PasswordsPage::CheckBox_AutoLogoutClick() {
    // The click signal arrives after the box has toggled, so isChecked already holds the new
    // choice.
    m_safe.autoLogoutClicked(m_c.CheckBox_AutoLogout->isChecked());
}

void PasswordsPage::loggedInChanged(bool loggedIn) {
    if (loggedIn) {
        m_c.stack->setCurrentWidget(m_c.Panel_List);
        // A title width of 0 or less counts as nothing stored, so the initial widths stay.
        if (m_safe.session().settings().ColumnWidth_PW1 > 0) {
            applyStoredWidths();
        }
        m_c.CheckBox_AutoLogout->setChecked(m_safe.session().settings().AutoLogout);
        m_c.ListView_Passwoerter->setFocus();
    } else {
        // On logout the tree items, which hold user names and passwords as text, are removed, the
        // login field is emptied and the entry editor is hidden.
        m_c.ListView_Passwoerter->clear();
        clearLoginField();
        m_c.stack->setCurrentWidget(m_c.Panel_Login);
        m_editor.hide();
        prepare();
    }
    updateButtons();
}

// --- the list ---

void PasswordsPage::rebuild() {
    QTreeWidget* list = m_c.ListView_Passwoerter;
    // The tree is always rebuilt from scratch; while logged out it stays empty.
    list->clear();
    if (!m_safe.loggedIn()) {
        return;
    }
    QHash<QString, QTreeWidgetItem*> groups;
    // Group headers are made in the safe's group order and are only enabled, not selectable, so a
    // selection can only land on an entry.
    for (const QString& name : m_safe.groups()) {
        auto* g = new QTreeWidgetItem(list, {name});
        g->setFlags(Qt::ItemIsEnabled);
        g->setFirstColumnSpanned(true);
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        g->setForeground(0, QColor(22, 89, 171));
        groups.insert(name, g);
    }
    for (int row = 0; row < m_safe.count(); ++row) {
        const AccessEntry& e = m_safe.at(row);
        // An entry whose group name is not among the safe's groups has no header and is left out
        // of the tree.
        QTreeWidgetItem* parent = groups.value(e.group);
        if (!parent) {
            continue;
        }
        auto* item =
            new QTreeWidgetItem(parent, {e.title, e.description, e.url, e.user, e.password});
        // The row indexes the safe's list as it was at this rebuild; every change emits changed
        // and rebuilds, so stored rows follow the safe's order.
        item->setData(0, kRoleRow, row);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setBackground(0, kTitleBack);
        QFont italic = item->font(1);
        italic.setItalic(true);
        item->setFont(1, italic);
        item->setBackground(1, Qt::white);
        QFont underlined = item->font(2);
        underlined.setUnderline(true);
        item->setFont(2, underlined);
        item->setForeground(2, Qt::blue);
        item->setBackground(2, Qt::white);
        for (int c : {int(PasswordColumns::User), int(PasswordColumns::Password)}) {
            item->setBackground(c, kSecretBack);
        }
        for (int c = 0; c < PasswordColumns::kCount; ++c) {
            // Column 2, the URL, keeps its blue link colour; every other column is drawn in black.
            if (c != 2) {
                item->setForeground(c, Qt::black);
            }
        }
    }
    for (QTreeWidgetItem* g : std::as_const(groups)) {
        g->setHidden(g->childCount() == 0);  // a group whose last entry went
        g->setExpanded(true);
    }
    updateButtons();
}

int PasswordsPage::selectedRow() const {
    const QList<QTreeWidgetItem*> items = m_c.ListView_Passwoerter->selectedItems();
    if (items.isEmpty()) {
        return -1;
    }
    const QVariant row = items.first()->data(0, kRoleRow);
    // A selected group header has no row, so it counts as no selection.
    return row.isValid() ? row.toInt() : -1;
}

void PasswordsPage::selectRow(int row) {
    QTreeWidget* list = m_c.ListView_Passwoerter;
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            // Only children of top-level groups are searched. A row that is not found leaves the
            // current item unchanged; for example, -1 matches nothing.
            if (group->child(i)->data(0, kRoleRow).toInt() == row) {
                list->setCurrentItem(group->child(i));
                return;
            }
        }
    }
}

void PasswordsPage::updateButtons() {
    // Edit, delete and both copy buttons need a logged-in safe and a selected entry; add and
    // generate stay enabled.
    const bool selected = m_safe.loggedIn() && selectedRow() >= 0;
    for (QToolButton* b :
         {m_c.Button_Edit, m_c.Button_Delete, m_c.Button_CopyUser, m_c.Button_CopyPassword}) {
        b->setEnabled(selected);
    }
}

void PasswordsPage::updateMenu() {
    const bool selected = selectedRow() >= 0;
    for (QAction* a : {m_c.Menu_Edit, m_c.Menu_Delete, m_c.Menu_CopyUser, m_c.Menu_CopyPassword}) {
        a->setEnabled(selected);
    }
    QTreeWidget* list = m_c.ListView_Passwoerter;
    // A column counts as hidden when its width is 0 or less.
    m_c.Menu_HideUser->setChecked(list->columnWidth(PasswordColumns::User) <= 0);
    m_c.Menu_HidePassword->setChecked(list->columnWidth(PasswordColumns::Password) <= 0);
}

void PasswordsPage::toggleColumn(int column) {
    QTreeWidget* list = m_c.ListView_Passwoerter;
    const bool hidden = list->columnWidth(column) <= 0;
    // A column shown again gets kShownWidth (100), not the width it had before it was hidden.
    list->setColumnWidth(column, hidden ? PasswordColumns::kShownWidth : 0);
    storeWidths();
}

void PasswordsPage::applyStoredWidths() {
    const PasswordColumns::Widths w = PasswordColumns::FromSettings(m_safe.session().settings());
    m_applyingWidths = true;  // the resize signals must not store half-applied widths
    for (int c = 0; c < PasswordColumns::kCount; ++c) {
        // A negative stored width becomes 0, which hides the column.
        m_c.ListView_Passwoerter->setColumnWidth(c, qMax(0, w[std::size_t(c)]));
    }
    m_applyingWidths = false;
}

void PasswordsPage::storeWidths() {
    if (m_applyingWidths) {
        return;
    }
    PasswordColumns::Widths w{};
    for (int c = 0; c < PasswordColumns::kCount; ++c) {
        w[std::size_t(c)] = m_c.ListView_Passwoerter->columnWidth(c);
    }
    // ToSettings moves the widths into the settings' numbering, where the URL column is PW5.
    PasswordColumns::ToSettings(m_safe.session().settings(), w);
}

void PasswordsPage::listClicked(QTreeWidgetItem* item, int column) {
    updateButtons();
    // Only a click in the URL column of an entry item opens anything. The row is checked against
    // the safe's current count before it is used.
    if (!item || column != PasswordColumns::Url || !item->data(0, kRoleRow).isValid()) {
        return;
    }
    const int row = item->data(0, kRoleRow).toInt();
    if (row < 0 || row >= m_safe.count()) {
        return;
    }
    const QString url = m_safe.at(row).url.trimmed();
    // The address opens only when it is non-empty, a web address, and a shell opener was given;
    // m_shell may be null.
    if (!url.isEmpty() && m_shell && IsWebAddress(url)) {
        m_shell->open(url);
    }
}

void PasswordsPage::addEntry() {
    if (m_safe.loggedIn()) {
        m_editor.showNew();
    }
}

void PasswordsPage::editEntry() {
    const int row = selectedRow();
    if (row >= 0) {
        m_editor.showChange(row);
    }
}

void PasswordsPage::deleteEntry() {
    const int row = selectedRow();
    if (row >= 0) {
        // deleteAsked asks for confirmation itself. Errors such as a failed save are reported
        // through ReportErrors.
        ReportErrors(m_safe.session(), [&] { m_safe.deleteAsked(row); });
    }
}

void PasswordsPage::copyUser() {
    const int row = selectedRow();
    if (row >= 0) {
        // The user name is copied with false and its message stays 5 seconds; the password copy
        // passes true, and its message lasts kClearAfterMs.
        m_clipboard.copy(m_safe.at(row).user, false);
        emit statusMessage(CopiedUserText(), 5000);
    }
}

void PasswordsPage::copyPassword() {
    const int row = selectedRow();
    if (row >= 0) {
        m_clipboard.copy(m_safe.at(row).password, true);
        emit statusMessage(CopiedPasswordText(), SecretClipboard::kClearAfterMs);
    }
}

void PasswordsPage::generatePassword() {
    m_generator.showGenerator();
}

bool PasswordsPage::eventFilter(QObject* watched, QEvent* event) {
    // Every key or mouse press on the tree or its viewport counts as activity, including the
    // presses this filter then consumes.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        m_safe.activity();
    }
    if (watched == m_c.ListView_Passwoerter && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete is consumed even with nothing selected; deleteEntry then does nothing.
        if (key->key() == Qt::Key_Delete) {
            deleteEntry();
            return true;
        }
        // Return or Enter opens the editor only while the edit button is enabled; otherwise the
        // key passes on to the tree.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_c.Button_Edit->isEnabled()) {
            editEntry();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
