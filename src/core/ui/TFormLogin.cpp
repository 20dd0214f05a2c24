/*
 * A modal login dialog that is reused for several requests. exec() fills it from a LoginRequest
 * (caption, button text, names, preselection, password state) and keeps an accept callback. The
 * Anmelden button passes the name and password to that callback and closes the dialog only when
 * the callback agrees. Choosing a name enables the password field only for protected users. done()
 * puts the empty default state back after every close.
 */
#include "core/ui/TFormLogin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/AppFont.h"
#include "core/ui/Artwork.h"

namespace mw {

namespace {
const QString kCaption = QStringLiteral("Benutzeranmeldung");
const QString kButton = QStringLiteral("Anmelden");
}  // namespace

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent) {
    setFont(AppFont());
    setWindowIcon(Artwork::programIcon());
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(10);

    // A slim band with the program's picture on top.
    auto* band = new QLabel(this);
    band->setPixmap(Artwork::headerPicture(340));
    band->setFixedHeight(60);
    // A minimum width of 1 lets the band shrink below its picture's width inside the fixed-width
    // dialog.
    band->setMinimumWidth(1);
    layout->addWidget(band);

    auto* form = new QFormLayout;
    form->setContentsMargins(16, 4, 16, 4);
    form->setHorizontalSpacing(12);
    m_users = new QComboBox(this);
    m_users->setObjectName(QStringLiteral("ComboBox_Benutzer"));
    // Not editable, so only listed names can be chosen.
    m_users->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit_Passwort"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    form->addRow(QStringLiteral("Benutzer"), m_users);
    form->addRow(QStringLiteral("Passwort"), m_password);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch(1);
    m_login = new QPushButton(kButton, this);
    m_login->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_login, &QPushButton::clicked, this, &TFormLogin::Button_AnmeldenClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_users, &QComboBox::activated, this, &TFormLogin::nameChosen);

    setFixedWidth(340);
    resetWindow();
}

void TFormLogin::setProtectionQuery(std::function<bool(const QString&)> isProtected) {
    m_isProtected = std::move(isProtected);
}

bool TFormLogin::exec(const LoginRequest& request, const Accept& accept) {
    m_tag = int(request.mode);
    m_accept = accept;
    setWindowTitle(request.caption.isEmpty() ? kCaption : request.caption);
    m_login->setText(request.buttonText.isEmpty() ? kButton : request.buttonText);
    m_users->clear();
    m_users->addItems(request.names);
    // A preselected name that is missing from the list gives index -1, an empty choice, and
    // Anmelden then does nothing until a name is picked.
    m_users->setCurrentIndex(int(request.names.indexOf(request.preselected)));
    m_password->clear();
    m_password->setEnabled(request.passwordEnabled);
    if (m_password->isEnabled()) {
        m_password->setFocus();
    } else {
        m_users->setFocus();
    }
    const bool accepted = QDialog::exec() == QDialog::Accepted;
    // The callback is dropped once the dialog has closed, so a later click outside exec() is
    // ignored by the check in Button_AnmeldenClick.
    m_accept = nullptr;
    return accepted;
}

void TFormLogin::nameChosen() {
    const QString name = m_users->currentText();
    // Without a protection query, or for an empty name, the field stays disabled.
    m_password->setEnabled(m_isProtected && !name.isEmpty() && m_isProtected(name));
}

void TFormLogin::Button_AnmeldenClick() {
    if (m_users->currentIndex() < 0 || !m_accept) {
        return;  // no user chosen: nothing happens
    }
    // A rejected name or password leaves the dialog open for another try.
    if (m_accept(m_users->currentText(), m_password->text())) {
        accept();
    }
}

// Runs for every close (Anmelden, Abbrechen, Escape). Only an accepted close resets the tag to 0,
// and the reset afterwards clears the names and the typed password.
void TFormLogin::done(int result) {
    if (result == QDialog::Accepted) {
        m_tag = 0;
    }
    QDialog::done(result);
    resetWindow();
}

void TFormLogin::resetWindow() {
    setWindowTitle(kCaption);
    m_login->setText(kButton);
    m_users->clear();
    m_password->clear();
    m_password->setEnabled(false);
}

}  // namespace mw
