/*
 * Runs a modal password generator dialog. The user picks the allowed characters, a length within
 * the generator's limits and a display mode. Button_GenerierenClick then draws a password from the
 * random source and shows it, puts it on the secret clipboard with delayed clearing, or does both.
 * Step 3 and the result panel take turns: generating hides step 3 and shows the result, and hiding
 * the dialog swaps them back and empties the result field. The last password stays in Password
 * until the next opening, the next generation or destruction wipes it.
 */
#include "passwords/ui/TFormGenerator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/WizardParts.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/SecretText.h"
#include "passwords/ui/SecretClipboard.h"
#include "storage/Prompter.h"

namespace mw {

namespace {
// Button_GenerierenClick compares the combo box's current text with these strings to decide on
// copying and showing, so the items and the comparisons must use the same texts.
const QString kShowOnly = QStringLiteral("Passwort nur anzeigen");
const QString kCopyOnly = QStringLiteral("Passwort nur in Zwischenablage kopieren");
const QString kShowAndCopy = QStringLiteral("Passwort anzeigen und in Zwischenablage kopieren");
}  // namespace

TFormGenerator::TFormGenerator(Prompter& prompter, SecretClipboard& clipboard, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_clipboard(clipboard),
      m_random(std::make_unique<OsRandomSource>()) {
    setWindowTitle(QStringLiteral("Passwortgenerator"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The dialog is modal, and closing it does not count toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* right = WizardFrame(
        this, QStringLiteral("Generator"),
        QStringLiteral("Der Passwortgenerator erstellt ein zufälliges Passwort nach Ihren "
                       "Vorgaben."));

    right->addWidget(
        WizardStepLabel(QStringLiteral("1"), QStringLiteral("Erlaubte Zeichen"), this));
    auto* l1 = new QLabel(
        QStringLiteral(
            "Bitte legen Sie Zeichen fest, die im neuen Passwort enthalten sein dürfen."),
        this);
    l1->setWordWrap(true);
    right->addWidget(l1);
    m_c.Edit_Chars = new QLineEdit(PasswordGenerator::defaultChars(), this);
    m_c.Edit_Chars->setObjectName(QStringLiteral("Edit_Chars"));
    right->addWidget(m_c.Edit_Chars);
    right->addSpacing(8);

    right->addWidget(WizardStepLabel(QStringLiteral("2"), QStringLiteral("Optionen"), this));
    auto* l2 =
        new QLabel(QStringLiteral("Bitte legen Sie Optionen zur Passwortgenerierung fest."), this);
    l2->setWordWrap(true);
    right->addWidget(l2);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Passwortlänge"), this), 0, 0);
    m_c.SpinEdit_Length = new QSpinBox(this);
    m_c.SpinEdit_Length->setObjectName(QStringLiteral("SpinEdit_Length"));
    // The spin box keeps the length within the generator's allowed range and starts at its
    // default.
    m_c.SpinEdit_Length->setRange(PasswordGenerator::kMinLength, PasswordGenerator::kMaxLength);
    m_c.SpinEdit_Length->setValue(PasswordGenerator::kDefaultLength);
    grid->addWidget(m_c.SpinEdit_Length, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Passwortanzeige"), this), 1, 0);
    m_c.ComboBox_Show = new QComboBox(this);
    m_c.ComboBox_Show->setObjectName(QStringLiteral("ComboBox_Show"));
    m_c.ComboBox_Show->addItems({kShowOnly, kCopyOnly, kShowAndCopy});
    grid->addWidget(m_c.ComboBox_Show, 1, 1);
    grid->setColumnStretch(1, 1);
    right->addLayout(grid);
    right->addSpacing(8);

    // Step 3, replaced by the result once a password is generated.
    m_c.Panel_Step3 = new QWidget(this);
    auto* s3 = new QVBoxLayout(m_c.Panel_Step3);
    s3->setContentsMargins(0, 0, 0, 0);
    s3->addWidget(WizardStepLabel(QStringLiteral("3"), QStringLiteral("Passwort generieren"),
                                  m_c.Panel_Step3));
    auto* l3 = new QLabel(QStringLiteral("Bitte klicken Sie die Schaltfläche an, um das Passwort "
                                         "nach Ihren Vorgaben zu generieren."),
                          m_c.Panel_Step3);
    l3->setWordWrap(true);
    s3->addWidget(l3);
    m_c.Button_Generieren = new QPushButton(QStringLiteral("Generieren"), m_c.Panel_Step3);
    m_c.Button_Generieren->setObjectName(QStringLiteral("Button_Generieren"));
    // Not auto-default, so Enter goes to Fertig, the default button, even while Generieren has
    // focus.
    m_c.Button_Generieren->setAutoDefault(false);
    s3->addWidget(m_c.Button_Generieren, 0, Qt::AlignLeft);
    right->addWidget(m_c.Panel_Step3);

    m_c.Panel_Result = new QWidget(this);
    auto* r = new QVBoxLayout(m_c.Panel_Result);
    r->setContentsMargins(0, 0, 0, 0);
    m_c.Label_Result = new QLabel(m_c.Panel_Result);
    m_c.Label_Result->setObjectName(QStringLiteral("Label_Result"));
    m_c.Label_Result->setWordWrap(true);
    r->addWidget(m_c.Label_Result);
    m_c.Edit_Result = new QLineEdit(m_c.Panel_Result);
    m_c.Edit_Result->setObjectName(QStringLiteral("Edit_Result"));
    m_c.Edit_Result->setReadOnly(true);
    r->addWidget(m_c.Edit_Result);
    m_c.Label_Neu = WizardLinkLabel(QStringLiteral("Neues Passwort generieren"), m_c.Panel_Result);
    m_c.Label_Neu->setObjectName(QStringLiteral("Label_Neu"));
    r->addWidget(m_c.Label_Neu);
    // Hidden at the start; Button_GenerierenClick shows it in place of step 3, and hideEvent hides
    // it again.
    m_c.Panel_Result->hide();
    right->addWidget(m_c.Panel_Result);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_c.Button_Fertig = new QPushButton(QStringLiteral("Fertig"), this);
    m_c.Button_Fertig->setObjectName(QStringLiteral("Button_Fertig"));
    m_c.Button_Fertig->setMinimumWidth(90);
    m_c.Button_Fertig->setDefault(true);
    buttons->addWidget(m_c.Button_Fertig);
    right->addLayout(buttons);

    connect(m_c.Button_Generieren, &QPushButton::clicked, this,
            &TFormGenerator::Button_GenerierenClick);
    // The link "Neues Passwort generieren" runs the same handler and generates again with the
    // current settings.
    connect(m_c.Label_Neu, &QLabel::linkActivated, this, &TFormGenerator::Button_GenerierenClick);
    connect(m_c.Button_Fertig, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(600, 420);
}

TFormGenerator::~TFormGenerator() {
    // The last generated password is wiped when the dialog is destroyed.
    WipeText(Password);
}

void TFormGenerator::setRandomSource(std::unique_ptr<RandomSource> random) {
    // Ownership passes to the dialog, which uses this source for every later generation.
    m_random = std::move(random);
}

void TFormGenerator::showGenerator() {
    // raise and activateWindow bring an already open dialog to the front instead of leaving it
    // behind other windows.
    show();
    raise();
    activateWindow();
}

void TFormGenerator::showEvent(QShowEvent* event) {
    // Each opening wipes the previous password and selects the whole character set, so typing
    // replaces it.
    WipeText(Password);
    m_c.Edit_Chars->selectAll();
    m_c.Edit_Chars->setFocus();
    QDialog::showEvent(event);
}

void TFormGenerator::hideEvent(QHideEvent* event) {
    // Closing empties the shown password and brings step 3 back.
    m_c.Edit_Result->clear();
    m_c.Panel_Result->hide();
    m_c.Panel_Step3->show();
    QDialog::hideEvent(event);
    // closed is emitted on every hide, after the base handling, including the hide caused by
    // Fertig's accept.
    emit closed();
}

void TFormGenerator::Button_GenerierenClick() {
    const QString chars = m_c.Edit_Chars->text();
    // Unusable characters only produce a warning; the previous password and the result panel stay
    // as they were.
    if (!PasswordGenerator::charsUsable(chars)) {
        m_prompter.warning(QStringLiteral("Zeichen"),
                           QStringLiteral("Bitte legen Sie verwendbare Zeichen fest!"));
        return;
    }
    WipeText(Password);
    Password = PasswordGenerator::generate(chars, m_c.SpinEdit_Length->value(), *m_random);
    const QString mode = m_c.ComboBox_Show->currentText();
    // For example, "Passwort nur anzeigen" gives copy false and show true, and the copy-only text
    // gives copy true and show false. The third text gives both true because it equals neither.
    const bool copy = mode != kShowOnly;
    const bool show = mode != kCopyOnly;
    if (copy) {
        // Passing true starts the clearing timer, so the password leaves the clipboard after
        // SecretClipboard's delay if it is still there.
        m_clipboard.copy(Password, true);
    }
    m_c.Label_Result->setText(show ? QStringLiteral("Ihr Passwort lautet:")
                                   : QStringLiteral("Ihr Passwort wurde in die Zwischenablage "
                                                    "kopiert."));
    // In copy-only mode the field is emptied and hidden, so the password appears nowhere in the
    // dialog.
    m_c.Edit_Result->setText(show ? Password : QString());
    m_c.Edit_Result->setVisible(show);
    m_c.Panel_Step3->hide();
    m_c.Panel_Result->show();
}

}  // namespace mw
