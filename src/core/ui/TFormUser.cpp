/*
 * Builds and runs a modal dialog for creating or changing a user: a side panel, then three
 * numbered steps with name, password and repeat fields, and a read-only folder field. openNew and
 * openChange call prepare to set the mode tag and fill the fields, then run exec(). A mouse
 * release on the folder field goes through eventFilter to Edit_OrdnerClick, which asks the
 * replaceable folder chooser and writes back the chosen path with a trailing separator. "Fertig"
 * passes the tag, the four field texts and the old name to UserAdmin::Fertig and closes the dialog
 * only when that returns true. done() empties the name and password fields whenever the dialog
 * closes.
 */
#include "core/ui/TFormUser.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/UserAdmin.h"
#include "core/ui/AppFont.h"
#include "core/ui/Artwork.h"
#include "core/ui/HouseColors.h"
#include "core/ui/TFormMain.h"

namespace mw {

namespace {

// A round 24×24 badge with the step number; the radius of 12 is half the size, which makes it a
// circle.
QLabel* numberBadge(const QString& number, QWidget* parent) {
    auto* badge = new QLabel(number, parent);
    badge->setFixedSize(24, 24);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(AppFont(13, true));
    badge->setStyleSheet(
        QStringLiteral("color: white; background: rgb(57,163,249); border-radius: 12px;"));
    return badge;
}

QLabel* stepTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppFont(12, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kTitleBlue);
    label->setPalette(pal);
    return label;
}

QLabel* stepText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Both password fields get the same masking, so they look alike while being typed.
void maskWithStars(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

}  // namespace

TFormUser::TFormUser(UserAdmin& admin, QWidget* parent) : QDialog(parent), m_admin(admin) {
    setWindowTitle(QStringLiteral("Benutzer erstellen/ändern"));
    setWindowIcon(Artwork::programIcon());
    setFont(AppFont());
    setModal(true);
    // Default folder dialog, started at the field's current text; setFolderChooser can replace it,
    // and Edit_OrdnerClick does nothing if the chooser is empty.
    m_chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("Bitte wählen Sie einen Ausgabeordner."), start);
    };

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Side panel.
    auto* side = new QWidget(this);
    // The side column keeps a fixed width; the step area beside it takes the extra width (stretch
    // 1 when added to the outer layout).
    side->setFixedWidth(170);
    side->setAutoFillBackground(true);
    {
        QPalette pal = side->palette();
        pal.setColor(QPalette::Window, kSideBlue);
        side->setPalette(pal);
    }
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(12, 16, 12, 12);
    auto* picture = new QLabel(side);
    picture->setPixmap(Artwork::pagePicture(MainPage::Verwaltung)
                           .scaled(110, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    sideLayout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* sideTitle = stepTitle(QStringLiteral("Benutzer"), side);
    sideTitle->setFont(AppFont(15, true));
    sideTitle->setAlignment(Qt::AlignRight);
    sideLayout->addWidget(sideTitle);
    auto* sideText = stepText(QStringLiteral("Erstellen Sie neue Benutzer oder ändern Sie die "
                                             "Einstellungen bereits existierender Benutzer."),
                              side);
    sideText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    sideLayout->addWidget(sideText);
    sideLayout->addStretch(1);
    outer->addWidget(side);

    // The three steps.
    auto* main = new QWidget(this);
    auto* grid = new QGridLayout(main);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Each step takes two grid rows (badge with title, then text), plus a 10-pixel spacer row
    // before every step but the first. Traced: step 1 uses rows 0–1, the name field row 2; step 2
    // has spacer 3, rows 4–5, password 6, repeat 7; step 3 has spacer 8, rows 9–10, folder 11;
    // then stretch row 12 and buttons row 13.
    auto addStep = [&](const QString& number, const QString& title, const QString& text) {
        if (row > 0) {
            grid->setRowMinimumHeight(row++, 10);
        }
        grid->addWidget(numberBadge(number, main), row, 0, Qt::AlignTop);
        grid->addWidget(stepTitle(title, main), row++, 1, 1, 2);
        grid->addWidget(stepText(text, main), row++, 1, 1, 2);
    };

    addStep(
        QStringLiteral("1"), QStringLiteral("Benutzername"),
        QStringLiteral("Bitte geben Sie einen eindeutigen Benutzernamen an (maximal 25 Zeichen)."));
    m_name = new QLineEdit(main);
    m_name->setObjectName(QStringLiteral("Edit_Benutzername"));
    // The field enforces the 25-character limit that step 1's text announces.
    m_name->setMaxLength(25);
    grid->addWidget(m_name, row++, 1, 1, 2);

    addStep(QStringLiteral("2"), QStringLiteral("Passwort"),
            QStringLiteral("Bitte vergeben Sie ein Passwort, falls der Benutzeraccount "
                           "geschützt werden soll."));
    m_pass = new QLineEdit(main);
    m_pass->setObjectName(QStringLiteral("Edit_Passwort"));
    maskWithStars(m_pass);
    m_repeat = new QLineEdit(main);
    m_repeat->setObjectName(QStringLiteral("Edit_Wiederholung"));
    maskWithStars(m_repeat);
    grid->addWidget(new QLabel(QStringLiteral("Passwort:"), main), row, 1);
    grid->addWidget(m_pass, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Wiederholung:"), main), row, 1);
    grid->addWidget(m_repeat, row++, 2);

    addStep(QStringLiteral("3"), QStringLiteral("Ausgabeordner"),
            QStringLiteral("Bitte wählen Sie einen Ausgabeordner, in dem die Benutzerdaten "
                           "gespeichert werden sollen."));
    m_folder = new QLineEdit(main);
    m_folder->setObjectName(QStringLiteral("Edit_Ordner"));
    // Read-only, so the folder can only be set through the chooser; the event filter catches the
    // click instead.
    m_folder->setReadOnly(true);
    m_folder->setCursor(Qt::PointingHandCursor);
    m_folder->installEventFilter(this);
    grid->addWidget(m_folder, row++, 1, 1, 2);

    grid->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_fertig = new QPushButton(QStringLiteral("Fertig"), main);
    // As the default button, Enter in any field triggers "Fertig".
    m_fertig->setDefault(true);
    buttons->addWidget(m_fertig);
    grid->addLayout(buttons, row, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    outer->addWidget(main, 1);

    connect(m_fertig, &QPushButton::clicked, this, &TFormUser::Button_FertigClick);
    resize(520, 400);
}

// The mode goes into the tag Fertig receives. The old name is kept only in mode 1 and stays empty
// for a new user. The repeat field gets the same password, so both fields start out equal.
void TFormUser::prepare(int mode, const QString& name, const QString& pass, const QString& folder) {
    m_tag = mode;
    m_oldName = mode == 1 ? name : QString();
    m_name->setText(name);
    m_pass->setText(pass);
    m_repeat->setText(pass);
    m_folder->setText(folder);
    m_name->setFocus();
}

void TFormUser::openNew(const QString& folder) {
    prepare(0, QString(), QString(), folder);
    exec();
}

void TFormUser::openChange(const QString& name, const QString& pass, const QString& folder) {
    prepare(1, name, pass, folder);
    exec();
}

void TFormUser::setFolderChooser(std::function<QString(const QString&)> chooser) {
    m_chooseFolder = std::move(chooser);
}

void TFormUser::Edit_OrdnerClick() {
    if (!m_chooseFolder) {
        return;
    }
    // An empty result (a cancelled dialog) leaves the field as it was.
    QString chosen = m_chooseFolder(m_folder->text());
    if (chosen.isEmpty()) {
        return;
    }
    // Example on Windows: "C:/Daten" becomes "C:\Daten\"; a path that already ends in the
    // separator gets no second one.
    chosen = QDir::toNativeSeparators(chosen);
    if (!chosen.endsWith(QDir::separator())) {
        chosen += QDir::separator();
    }
    m_folder->setText(chosen);
}

// When Fertig returns false, the dialog stays open with everything still filled in, so the entries
// can be corrected.
void TFormUser::Button_FertigClick() {
    if (m_admin.Fertig(m_tag, m_name->text(), m_pass->text(), m_repeat->text(), m_folder->text(),
                       m_oldName)) {
        accept();
    }
}

// Runs on accept and on reject, so no name or password is left over for the next opening. The
// folder field is not cleared; prepare overwrites it anyway.
void TFormUser::done(int result) {
    QDialog::done(result);
    m_name->clear();
    m_pass->clear();
    m_repeat->clear();
}

bool TFormUser::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the release, so the read-only field does not handle it any further.
    if (watched == m_folder && event->type() == QEvent::MouseButtonRelease) {
        Edit_OrdnerClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mw
