/*
 * Builds and drives the modal editor for one entry of the password safe. The constructor lays out
 * the three steps; showNew and showChange load an empty or stored row through openRow, and
 * Button_FertigClick checks the fields and hands them to the safe's finishEditor. m_editRow tells
 * finishEditor which row is changed (-1 for a new one), and m_waitingForGenerator ties a click on
 * the generate button to the generator's later closed signal. showEvent and hideEvent bracket each
 * visible period with setEditorOpen on the safe, and every hide runs reset, so entered secrets
 * leave the fields however the window is closed.
 */
#include "passwords/ui/TFormPasswords.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "core/ui/WizardParts.h"
#include "passwords/Passwoerter.h"
#include "passwords/SecretText.h"
#include "passwords/ui/TFormGenerator.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// Empties a field holding a secret; its old text is overwritten first.
void WipeField(QLineEdit* edit) {
    // The text is taken out and the widget emptied before WipeText works on the taken text.
    QString text = edit->text();
    edit->clear();
    WipeText(text);
}

}  // namespace

TFormPasswords::TFormPasswords(Passwoerter& safe, TFormGenerator& generator, QWidget* parent)
    : QDialog(parent), m_safe(safe), m_generator(generator) {
    setWindowTitle(QStringLiteral("Passwortdatenbank"));
    // A fixed-size dialog with only a title and a close button, matching the setFixedSize at the
    // end of the constructor.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Closing this window must not end the application, even when it is the last visible window.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* right = WizardFrame(
        this, QStringLiteral("Passwörter"),
        QStringLiteral("Verwalten Sie Zugangsdaten und Passwörter in der Passwortdatenbank von "
                       "Merkwerk."));
    // Makes a named, length-limited field; a QLineEdit truncates any text longer than the limit,
    // including text loaded by openRow, so a stored 120-character title shows as its first 100
    // characters.
    auto line = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        return e;
    };
    // Adds a wrapping hint text to the right-hand column.
    auto text = [this, right](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        right->addWidget(l);
    };

    right->addWidget(WizardStepLabel(QStringLiteral("1"), QStringLiteral("Titel"), this));
    text(QStringLiteral("Bitte vergeben Sie einen max. 100 Zeichen langen Titel."));
    m_c.Edit_Title = line("Edit_Title", kTitleMax);
    right->addWidget(m_c.Edit_Title);
    text(QStringLiteral("Beschreibung (optional; max. 250 Zeichen)"));
    m_c.Edit_Description = line("Edit_Description", kDescriptionMax);
    right->addWidget(m_c.Edit_Description);
    text(QStringLiteral("URL (optional)"));
    m_c.Edit_URL = line("Edit_URL", kUrlMax);
    // The URL field looks like a link through both the style sheet and an underlined font.
    m_c.Edit_URL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    QFont urlFont = m_c.Edit_URL->font();
    urlFont.setUnderline(true);
    m_c.Edit_URL->setFont(urlFont);
    right->addWidget(m_c.Edit_URL);
    right->addSpacing(8);

    right->addWidget(WizardStepLabel(QStringLiteral("2"), QStringLiteral("Zugangsdaten"), this));
    text(QStringLiteral("Bitte geben Sie Benutzername und Passwort ein."));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Benutzername"), this), 0, 0);
    m_c.Edit_Username = line("Edit_Username", kUserMax);
    // The user name spans columns 1 and 2, so it is as wide as the password field plus the
    // generate button.
    grid->addWidget(m_c.Edit_Username, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Passwort"), this), 1, 0);
    m_c.Edit_Password = line("Edit_Password", kPasswordMax);
    grid->addWidget(m_c.Edit_Password, 1, 1);
    m_c.Button_Generate = new QToolButton(this);
    m_c.Button_Generate->setObjectName(QStringLiteral("Button_Generate"));
    m_c.Button_Generate->setText(QStringLiteral("…"));
    m_c.Button_Generate->setToolTip(QStringLiteral("Passwort generieren"));
    grid->addWidget(m_c.Button_Generate, 1, 2);
    grid->setColumnStretch(1, 1);
    right->addLayout(grid);
    right->addSpacing(8);

    right->addWidget(
        WizardStepLabel(QStringLiteral("3"), QStringLiteral("Gruppe (optional)"), this));
    m_c.ComboBox_Group = new QComboBox(this);
    m_c.ComboBox_Group->setObjectName(QStringLiteral("ComboBox_Group"));
    // The user may type a new group name; NoInsert keeps it out of the list, and
    // Button_FertigClick reads it through currentText.
    m_c.ComboBox_Group->setEditable(true);
    m_c.ComboBox_Group->setInsertPolicy(QComboBox::NoInsert);
    right->addWidget(m_c.ComboBox_Group);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_c.Button_Fertig = new QPushButton(QStringLiteral("Fertig"), this);
    m_c.Button_Fertig->setObjectName(QStringLiteral("Button_Fertig"));
    m_c.Button_Fertig->setDefault(true);
    m_c.Button_Fertig->setMinimumWidth(90);
    buttons->addWidget(m_c.Button_Fertig);
    right->addLayout(buttons);

    // The click discards the row Button_FertigClick returns; listeners get it through the finished
    // signal.
    connect(m_c.Button_Fertig, &QPushButton::clicked, this, [this] { Button_FertigClick(); });
    connect(m_c.Button_Generate, &QToolButton::clicked, this,
            &TFormPasswords::Button_GenerateClick);
    // The generator emits closed for every close, so only a close that follows this editor's
    // generate button is taken. Whatever Password then holds, even empty, replaces the old
    // password, which is wiped first.
    connect(&m_generator, &TFormGenerator::closed, this, [this] {
        if (m_waitingForGenerator) {
            m_waitingForGenerator = false;
            WipeField(m_c.Edit_Password);
            m_c.Edit_Password->setText(m_generator.Password);
        }
    });
    // Puts the fields into their empty state before the first show.
    reset();
    setFixedSize(600, 460);
}

TFormPasswords::~TFormPasswords() = default;

void TFormPasswords::showNew() {
    openRow(-1);
}

// A row outside 0..count-1 opens nothing.
void TFormPasswords::showChange(int row) {
    if (row < 0 || row >= m_safe.count()) {
        return;
    }
    openRow(row);
}

void TFormPasswords::openRow(int row) {
    // reset runs first: it empties the group list, so repeated opens do not add the groups twice,
    // and it sets m_editRow to -1, which the next line then overrides.
    reset();
    m_editRow = row;
    m_c.ComboBox_Group->addItems(m_safe.groupNamesInUse());
    if (row >= 0) {
        const AccessEntry& e = m_safe.at(row);
        m_c.Edit_Title->setText(e.title);
        m_c.Edit_Description->setText(e.description);
        m_c.Edit_URL->setText(e.url);
        m_c.Edit_Username->setText(e.user);
        m_c.Edit_Password->setText(e.password);
        m_c.ComboBox_Group->setEditText(e.group);
    } else {
        // Adding items to the empty editable combo selects the first group; a new entry must start
        // with no group.
        m_c.ComboBox_Group->setEditText(QString());
    }
    // Centres over m_center when one is set, else over the primary screen, and only when the
    // editor is not yet visible, so an open editor stays where the user moved it.
    QRect area;
    if (m_center) {
        area = m_center->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid() && !isVisible()) {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void TFormPasswords::showEvent(QShowEvent* event) {
    // Selecting the title lets typing replace the default title at once.
    m_safe.setEditorOpen(true);
    QDialog::showEvent(event);
    m_c.Edit_Title->selectAll();
    m_c.Edit_Title->setFocus();
}

void TFormPasswords::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Any way of closing (Fertig, the close button, Escape) empties the fields before the safe is
    // told the editor is closed.
    reset();
    m_safe.setEditorOpen(false);
}

void TFormPasswords::reset() {
    // The default title, so the title check passes unless the user clears it.
    m_c.Edit_Title->setText(QStringLiteral("unbenannt"));
    WipeField(m_c.Edit_Description);
    WipeField(m_c.Edit_URL);
    WipeField(m_c.Edit_Username);
    WipeField(m_c.Edit_Password);
    // Clearing the list alone would keep typed text in the editable combo.
    m_c.ComboBox_Group->clear();
    m_c.ComboBox_Group->setEditText(QString());
    m_editRow = -1;
}

void TFormPasswords::Button_GenerateClick() {
    // The flag is set before the non-blocking generator opens, so its closed signal finds it.
    m_waitingForGenerator = true;
    m_generator.showGenerator();
}

// Checks title, user name and password in that order; the first empty one shows a warning and
// keeps the editor open with its values.
int TFormPasswords::Button_FertigClick() {
    Prompter& prompter = m_safe.session().prompter();
    if (m_c.Edit_Title->text().isEmpty()) {
        prompter.warning(QStringLiteral("Titel"),
                         QStringLiteral("Bitte geben Sie einen Titel ein!"));
        return -1;
    }
    if (m_c.Edit_Username->text().isEmpty()) {
        prompter.warning(QStringLiteral("Benutzername"),
                         QStringLiteral("Bitte geben Sie einen Benutzernamen ein!"));
        return -1;
    }
    if (m_c.Edit_Password->text().isEmpty()) {
        prompter.warning(QStringLiteral("Passwort"),
                         QStringLiteral("Bitte geben Sie ein Passwort ein!"));
        return -1;
    }
    Passwoerter::EditorInput input{m_c.Edit_Title->text(),    m_c.Edit_Description->text(),
                                   m_c.Edit_URL->text(),      m_c.Edit_Username->text(),
                                   m_c.Edit_Password->text(), m_c.ComboBox_Group->currentText()};
    int row = -1;
    // When ReportErrors reports a failure, row stays -1.
    const bool ok =
        ReportErrors(m_safe.session(), [&] { row = m_safe.finishEditor(input, m_editRow); });
    // The copies of user name and password are wiped whether or not saving worked; on failure the
    // fields keep their values.
    WipeText(input.password);
    WipeText(input.user);
    if (!ok) {
        return -1;  // not saved: the editor stays open with the values
    }
    // hide runs hideEvent, which resets the fields and m_editRow, so slots on finished see
    // editRow() as -1 and must use the emitted row.
    hide();
    emit finished(row);
    return row;
}

}  // namespace mw
