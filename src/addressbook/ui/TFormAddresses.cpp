/*
 * Implements the modal contact editor. Twelve line edits follow record order, so index i fills and
 * reads TAddressDataRec::field(i), and a combo box picks the target group. A caller runs
 * prepareNew or prepareEdit and then exec, and showNew and showEdit do both. "Fertig" checks the
 * name, has the book store the record through finishEditor and emits `stored` with the index it
 * returns. Hiding the dialog resets it, so each opening starts from the state its prepare call
 * sets.
 */
#include "addressbook/ui/TFormAddresses.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressGroups.h"
#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "core/ui/WizardParts.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// Object names in record order; entry i belongs to field(i).
const char* const kObjectNames[] = {"Edit_Name",  "Edit_Vorname",  "Edit_Strasse", "Edit_Haus",
                                    "Edit_Plz",   "Edit_Ort",      "Edit_Tel",     "Edit_Fax",
                                    "Edit_Mobil", "Edit_Internet", "Edit_Mail",    "Edit_Zusatz"};

}  // namespace

TFormAddresses::TFormAddresses(AddressBook& book, QWidget* parent) : QDialog(parent), m_book(book) {
    setWindowTitle(QStringLiteral("Adressbuch"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* right = WizardFrame(
        this, QStringLiteral("Adressen"),
        QStringLiteral("Verwalten Sie Ihre Adressen im virtuellen Adressbuch von Merkwerk."));
    // Twelve edits, one per record field, each limited to kFieldMax characters.
    for (int i = 0; i < 12; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kObjectNames[i]));
        edit->setMaxLength(kFieldMax);
        m_fields[std::size_t(i)] = edit;
    }

    right->addWidget(WizardStepLabel(QStringLiteral("1"), QStringLiteral("Name"), this));
    right->addWidget(
        new QLabel(QStringLiteral("Bitte geben Sie den Namen des Kontakts an."), this));
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    names->addWidget(m_fields[0], 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Vorname (optional)"), this), 1, 0);
    names->addWidget(m_fields[1], 1, 1);
    right->addLayout(names);

    right->addWidget(WizardStepLabel(QStringLiteral("2"), QStringLiteral("Kontaktdaten"), this));
    auto* hint = new QLabel(QStringLiteral("Bitte geben Sie weitere Kontaktdaten an (nicht "
                                           "benötigte Felder können leer bleiben)."),
                            this);
    hint->setWordWrap(true);
    right->addWidget(hint);
    auto* dataGrid = new QGridLayout;
    // Street and number, postal code and town side by side.
    dataGrid->addWidget(new QLabel(QStringLiteral("Straße"), this), 0, 0);
    dataGrid->addWidget(m_fields[2], 0, 1);
    dataGrid->addWidget(new QLabel(QStringLiteral("Nr."), this), 0, 2);
    dataGrid->addWidget(m_fields[3], 0, 3);
    dataGrid->addWidget(new QLabel(QStringLiteral("PLZ"), this), 1, 0);
    dataGrid->addWidget(m_fields[4], 1, 1);
    dataGrid->addWidget(new QLabel(QStringLiteral("Ort"), this), 1, 2);
    dataGrid->addWidget(m_fields[5], 1, 3);
    const QStringList labels = {QStringLiteral("Telefonnummer"),  QStringLiteral("Faxnummer"),
                                QStringLiteral("Mobilnummer"),    QStringLiteral("Internetadresse"),
                                QStringLiteral("E-Mail-Adresse"), QStringLiteral("Zusatzfeld")};
    for (int i = 0; i < labels.size(); ++i) {
        dataGrid->addWidget(new QLabel(labels[i], this), 2 + i, 0);
        // Telephone to Zusatz take fields 6 to 11, each spanning three grid columns below the
        // street and town rows.
        dataGrid->addWidget(m_fields[std::size_t(6 + i)], 2 + i, 1, 1, 3);
    }
    dataGrid->setColumnStretch(1, 3);
    dataGrid->setColumnStretch(3, 2);
    right->addLayout(dataGrid);

    right->addWidget(WizardStepLabel(QStringLiteral("3"), QStringLiteral("Registerkarte"), this));
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("Kontakt einordnen in Registerkarte:"), this));
    m_register = new QComboBox(this);
    m_register->setObjectName(QStringLiteral("ComboBox_Register"));
    m_register->addItems(AddressGroups());
    groupRow->addWidget(m_register);
    groupRow->addStretch();
    right->addLayout(groupRow);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_fertig = new QPushButton(QStringLiteral("Fertig"), this);
    m_fertig->setObjectName(QStringLiteral("Button_Fertig"));
    m_fertig->setDefault(true);
    m_fertig->setMinimumWidth(90);
    buttons->addWidget(m_fertig);
    right->addLayout(buttons);

    connect(m_fertig, &QPushButton::clicked, this, &TFormAddresses::Button_FertigClick);
    // Typing a name re-picks the group with GroupForEditorName, passing the current choice. An
    // empty name, as after clear(), leaves the box as it is.
    connect(m_fields[0], &QLineEdit::textChanged, this, [this](const QString& name) {
        if (name.isEmpty()) {
            return;
        }
        m_register->setCurrentText(GroupForEditorName(name, m_register->currentText()));
    });
    reset();
    setFixedSize(620, 520);
}

TFormAddresses::~TFormAddresses() = default;

void TFormAddresses::reset() {
    for (QLineEdit* edit : m_fields) {
        edit->clear();
    }
    m_register->setCurrentIndex(0);
    // -1 marks a new contact; prepareEdit stores the edited index here.
    m_edit = -1;
}

void TFormAddresses::prepareNew() {
    reset();
    // A new contact defaults to the group shown on the page.
    m_register->setCurrentText(m_book.currentGroup());
}

bool TFormAddresses::prepareEdit(int index) {
    // An out-of-range index returns false and leaves the dialog as it was.
    if (index < 0 || index >= m_book.count()) {
        return false;
    }
    reset();
    const TAddressDataRec& rec = m_book.at(index);
    for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
        m_fields[std::size_t(i)]->setText(rec.field(i));
    }
    // Filling the name moved the box; an edit starts at the current group.
    m_register->setCurrentText(m_book.currentGroup());
    m_edit = index;
    return true;
}

void TFormAddresses::showNew() {
    prepareNew();
    exec();
}

void TFormAddresses::showEdit(int index) {
    if (prepareEdit(index)) {
        exec();
    }
}

bool TFormAddresses::Button_FertigClick() {
    // An empty name shows a warning, moves focus to the name field and returns false, and the
    // dialog stays open.
    if (m_fields[0]->text().isEmpty()) {
        m_book.session().prompter().warning(QStringLiteral("Kontaktname"),
                                            QStringLiteral("Bitte geben Sie einen Kontaktnamen "
                                                           "ein!"));
        m_fields[0]->setFocus();
        return false;
    }
    TAddressDataRec rec;
    for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
        rec.field(i) = m_fields[std::size_t(i)]->text();
    }
    int index = -1;
    const bool ok = ReportErrors(m_book.session(), [&] {
        // m_edit is -1 for a new contact or the edited index. The book gets the record and the
        // chosen group's name and returns the index the contact now has.
        index = m_book.finishEditor(m_edit, rec, m_register->currentText());
    });
    if (!ok) {
        return false;  // the editor stays open with the input
    }
    // `stored` goes out before the dialog closes; AddressUi uses it to select the contact on the
    // page.
    emit stored(index);
    // When called without the dialog showing, it is reset directly, since no hide will do it.
    if (isVisible()) {
        accept();
    } else {
        reset();
    }
    return true;
}

void TFormAddresses::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each opening starts with the cursor in the name field.
    m_fields[0]->setFocus();
}

void TFormAddresses::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Accepting or closing the dialog clears the input and returns it to new-contact mode.
    reset();
}

}  // namespace mw
