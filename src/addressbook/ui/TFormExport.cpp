/*
 * Builds the modal export wizard: a target field with a save-file browser, a grid with one check
 * box, label and editable column name per CsvExportSettings column, and combo boxes for separator
 * and quoting. settings() and setSettings() convert between the controls and a CsvExportSettings
 * value. The constructor applies the defaults, and run() lays the stored export settings over them
 * before showing the dialog. On "Exportieren" the values are read back and checked with
 * FirstEmptyName, then written through WriteExportCsv and saved so the next run restores them.
 * Each name field has this dialog as event filter, which removes the red mark once the field loses
 * focus.
 */
#include "addressbook/ui/TFormExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "addressbook/AddressBook.h"
#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "core/ui/WizardParts.h"
#include "storage/Prompter.h"

namespace mw {

TFormExport::TFormExport(AddressBook& book, QWidget* parent) : QDialog(parent), m_book(book) {
    setWindowTitle(QStringLiteral("Adressen exportieren"));
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    // WizardFrame returns the layout that holds the steps; the widgets below are added to it in
    // on-screen order.
    auto* right =
        WizardFrame(this, QStringLiteral("Export"),
                    QStringLiteral("Exportieren Sie Ihr Adressbuch in das gängige CSV-Format."));

    right->addWidget(WizardStepLabel(QStringLiteral("1"), QStringLiteral("Zieldatei"), this));
    right->addWidget(
        new QLabel(QStringLiteral("Bitte geben Sie die Zieldatei des Exports an."), this));
    auto* targetRow = new QHBoxLayout;
    m_target = new QLineEdit(this);
    m_target->setObjectName(QStringLiteral("Edit_Zieldatei"));
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("…"));
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(browse);
    right->addLayout(targetRow);

    right->addWidget(WizardStepLabel(QStringLiteral("2"), QStringLiteral("Datenauswahl"), this));
    right->addWidget(new QLabel(QStringLiteral("Zu exportierende Felder:"), this));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral(" Feld"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(" Feldname (Export)"), this), 0, 2);
    // Grid row 0 holds the headings, so column i sits in grid row i + 1. Its check box and name
    // field are stored at index i, which lets settings() and setSettings() walk them in the same
    // order as RowLabels().
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        auto* check = new QCheckBox(this);
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Edit_Feldname%1").arg(i + 1));
        // The filter lets eventFilter see this field's FocusOut and clear the empty-name mark.
        name->installEventFilter(this);
        grid->addWidget(check, i + 1, 0);
        grid->addWidget(new QLabel(CsvExportSettings::RowLabels().at(i), this), i + 1, 1);
        grid->addWidget(name, i + 1, 2);
        m_checks[std::size_t(i)] = check;
        m_names[std::size_t(i)] = name;
    }
    grid->setColumnStretch(2, 1);
    right->addLayout(grid);

    right->addWidget(WizardStepLabel(QStringLiteral("3"), QStringLiteral("Einstellungen"), this));
    right->addWidget(
        new QLabel(QStringLiteral("Bitte legen Sie weitere Exporteinstellungen fest."), this));
    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Trennzeichen:"), this), 0, 0);
    m_separator = new QComboBox(this);
    m_separator->setObjectName(QStringLiteral("ComboBox_Separator"));
    // Only the index is stored (see settings()), so 0 means "Komma" and 1 "Semikolon"; reordering
    // these items changes the meaning of saved settings. The same holds for "Ja"/"Nein" below.
    m_separator->addItems({QStringLiteral("Komma"), QStringLiteral("Semikolon")});
    options->addWidget(m_separator, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Anführungszeichen nutzen:"), this), 1, 0);
    m_quotes = new QComboBox(this);
    m_quotes->setObjectName(QStringLiteral("ComboBox_Quotes"));
    m_quotes->addItems({QStringLiteral("Ja"), QStringLiteral("Nein")});
    options->addWidget(m_quotes, 1, 1);
    options->setColumnStretch(2, 1);
    right->addLayout(options);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_export = new QPushButton(QStringLiteral("Exportieren"), this);
    m_export->setObjectName(QStringLiteral("Button_Exportieren"));
    m_export->setDefault(true);
    bottom->addWidget(m_export);
    right->addLayout(bottom);

    connect(browse, &QToolButton::clicked, this, &TFormExport::chooseTarget);
    connect(m_export, &QPushButton::clicked, this, &TFormExport::Button_ExportierenClick);
    // The defaults fill the controls at construction, so they hold values even when loadSettings
    // finds no stored file.
    setSettings(CsvExportSettings::Defaults());
}

TFormExport::~TFormExport() = default;

void TFormExport::loadSettings() {
    // Starts from the current controls, so when LoadExportSettings returns false the controls are
    // rewritten with their own values and stay as they were.
    CsvExportSettings s = settings();
    if (LoadExportSettings(m_book.session().dataFile(kExportSettingsFileName), s)) {
        setSettings(s);
    }
}

CsvExportSettings TFormExport::settings() const {
    CsvExportSettings s;
    s.target = m_target->text();
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        s.checked[std::size_t(i)] = m_checks[std::size_t(i)]->isChecked();
        s.names[std::size_t(i)] = m_names[std::size_t(i)]->text();
    }
    s.separator = m_separator->currentIndex();
    s.quotes = m_quotes->currentIndex();
    return s;
}

void TFormExport::setSettings(const CsvExportSettings& s) {
    m_target->setText(s.target);
    for (int i = 0; i < CsvExportSettings::kColumns; ++i) {
        m_checks[std::size_t(i)]->setChecked(s.checked[std::size_t(i)]);
        m_names[std::size_t(i)]->setText(s.names[std::size_t(i)]);
    }
    m_separator->setCurrentIndex(s.separator);
    m_quotes->setCurrentIndex(s.quotes);
}

void TFormExport::run() {
    // The dialog is shown only when ReportErrors returns true; a load that throws is reported
    // there and the window stays closed.
    if (ReportErrors(m_book.session(), [this] { loadSettings(); })) {
        exec();
    }
}

void TFormExport::chooseTarget() {
    QFileDialog dialog(this, QStringLiteral("Zieldatei"), m_target->text(),
                       QStringLiteral("CSV-Dateien (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Übernehmen"));
    // A cancelled dialog or an empty selection leaves the target text unchanged.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        m_target->setText(dialog.selectedFiles().first());
    }
}

bool TFormExport::Button_ExportierenClick() {
    const CsvExportSettings s = settings();
    // A non-negative result is the index of the column to mark. For example, 3 colours m_names[3]
    // with MarkColor() and moves the focus there, and nothing is written. The colour stays until
    // the field loses focus.
    const int empty = FirstEmptyName(s);
    if (empty >= 0) {
        QLineEdit* field = m_names[std::size_t(empty)];
        QPalette pal = field->palette();
        pal.setColor(QPalette::Base, MarkColor());
        field->setPalette(pal);
        field->setFocus();
        return false;
    }
    // The steps run in order inside one lambda. If WriteExportCsv throws, neither the "Export" box
    // nor the settings save is reached, so the stored settings change only after a written file.
    const bool ok = ReportErrors(m_book.session(), [&] {
        WriteExportCsv(m_book.session().Current_Output, s);
        m_book.session().prompter().information(
            QStringLiteral("Export"),
            QStringLiteral("Das Adressbuch wurde erfolgreich exportiert!"));
        SaveExportSettings(m_book.session().dataFile(kExportSettingsFileName), s);
    });
    // accept() is skipped when the dialog is not on screen, so this method can also run on a
    // hidden dialog.
    if (ok && isVisible()) {
        accept();
    }
    return ok;
}

bool TFormExport::eventFilter(QObject* watched, QEvent* event) {
    // Resetting to a default QPalette drops the red Base colour set in Button_ExportierenClick.
    // The event is still passed to QDialog, so focus handling goes on as usual.
    if (event->type() == QEvent::FocusOut) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            field->setPalette(QPalette());
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mw
