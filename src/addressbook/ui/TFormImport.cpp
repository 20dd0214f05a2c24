/*
 * Builds the modal import wizard. run() asks for a CSV file, and prepare() reads it with
 * ReadCsvSource and splits its header through GetLegendInfo into column names and m_info.
 * prepare() then builds one row per column, each with a combo box of ImportTargets preselected by
 * AutoTarget. Button_ImportierenClick collects the chosen target indexes in row order and hands
 * them to ImportContacts together with the source and the register choice, updating a progress
 * label while the import runs. The rows are rebuilt for each file and deleted when the dialog
 * hides, so m_boxes and m_rowWidgets describe only the current file.
 */
#include "addressbook/ui/TFormImport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "addressbook/AddressBook.h"
#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "core/ui/WizardParts.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// For example, a counter of 12 gives "… (Datensatz: 12)".
QString ProgressText(int counter) {
    return QStringLiteral("Adressen werden importiert, bitte warten... (Datensatz: ") +
           QString::number(counter) + QLatin1Char(')');
}

}  // namespace

TFormImport::TFormImport(AddressBook& book, QWidget* parent) : QDialog(parent), m_book(book) {
    setWindowTitle(QStringLiteral("Adressen importieren"));
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* right = WizardFrame(
        this, QStringLiteral("Import"),
        QStringLiteral("Importieren Sie Adressen aus einer CSV-Datei in Ihr Adressbuch."));
    right->addWidget(WizardStepLabel(QStringLiteral("1"), QStringLiteral("Feldzuweisung"), this));
    auto* text1 = new QLabel(QStringLiteral("Bitte weisen Sie den aus der CSV-Datei importierten "
                                            "Daten Zielfelder im Adressbuch von Merkwerk zu."),
                             this);
    text1->setWordWrap(true);
    right->addWidget(text1);
    auto* headings = new QHBoxLayout;
    headings->addWidget(new QLabel(QStringLiteral(" Feld in CSV-Datei"), this), 1);
    headings->addWidget(new QLabel(QStringLiteral(" Feld in Merkwerk"), this), 1);
    right->addLayout(headings);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* rowsWidget = new QWidget(scroll);
    m_rows = new QVBoxLayout(rowsWidget);
    m_rows->setSpacing(0);
    m_rows->setContentsMargins(2, 2, 2, 2);
    // The trailing stretch keeps the rows at the top; prepare inserts each row just before it.
    m_rows->addStretch();
    scroll->setWidget(rowsWidget);
    right->addWidget(scroll, 1);

    right->addWidget(WizardStepLabel(QStringLiteral("2"), QStringLiteral("Registerkarte"), this));
    auto* text2 = new QLabel(QStringLiteral("Bitte legen Sie fest, anhand welches Feldes die "
                                            "importierten Kontakte alphabetisch eingeordnet "
                                            "werden sollen."),
                             this);
    text2->setWordWrap(true);
    right->addWidget(text2);
    auto* registerRow = new QHBoxLayout;
    registerRow->addWidget(new QLabel(QStringLiteral("Relevantes Feld:"), this));
    m_register = new QComboBox(this);
    m_register->setObjectName(QStringLiteral("ComboBox_Register"));
    // The register box omits the first entry of ImportTargets, so its index is one less than the
    // matching target index; the import adds 1 back.
    m_register->addItems(ImportTargets().mid(1));
    registerRow->addWidget(m_register);
    registerRow->addStretch();
    right->addLayout(registerRow);

    auto* bottom = new QHBoxLayout;
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("Label_Fortschritt"));
    m_progress->hide();
    bottom->addWidget(m_progress, 1);
    m_import = new QPushButton(QStringLiteral("Importieren"), this);
    m_import->setObjectName(QStringLiteral("Button_Importieren"));
    m_import->setDefault(true);
    bottom->addWidget(m_import);
    right->addLayout(bottom);
    connect(m_import, &QPushButton::clicked, this, &TFormImport::Button_ImportierenClick);
    resize(620, 480);
}

TFormImport::~TFormImport() = default;

void TFormImport::clearRows() {
    // Deleting a row widget also deletes its label and combo box as children, so m_boxes only
    // needs clearing here.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_boxes.clear();
}

bool TFormImport::prepare(const QString& path) {
    // Cleared first, so a file that fails to read or parse leaves no rows from an earlier file.
    clearRows();
    m_source = ReadCsvSource(path);
    QStringList columns;
    if (!GetLegendInfo(m_source.header, columns, m_info)) {
        m_book.session().prompter().warning(QStringLiteral("Import"), ImportUnknownFormatText());
        return false;
    }
    for (int i = 0; i < columns.size(); ++i) {
        // The row is created without a parent; inserting it into m_rows places it under
        // rowsWidget.
        auto* row = new QWidget;
        row->setFixedHeight(22);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(columns[i], row);
        QFont f = name->font();
        f.setBold(true);
        name->setFont(f);
        auto* box = new QComboBox(row);
        box->addItems(ImportTargets());
        box->setCurrentIndex(AutoTarget(columns[i]));
        h->addWidget(name, 1);
        h->addWidget(box, 1);
        // count() - 1 is the position of the trailing stretch, so each new row lands after the
        // previous ones and above the stretch.
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets.append(row);
        m_boxes.append(box);
    }
    // Resets the state a previous import left behind.
    m_progress->hide();
    m_import->setEnabled(true);
    return true;
}

void TFormImport::run(QWidget* dialogParent) {
    const QString path =
        QFileDialog::getOpenFileName(dialogParent, QStringLiteral("Adressen importieren (CSV)"),
                                     QString(), QStringLiteral("CSV-Dateien (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    bool ready = false;
    // ready stays false when prepare throws, so a failed read is reported and the dialog is not
    // shown.
    ReportErrors(m_book.session(), [&] { ready = prepare(path); });
    if (ready) {
        exec();
    }
}

void TFormImport::Button_ImportierenClick() {
    // The button is disabled against a second click. repaint() paints the label at once because
    // the import runs synchronously in this call.
    m_import->setEnabled(false);
    m_progress->setText(ProgressText(0));
    m_progress->show();
    m_progress->repaint();
    QList<int> mapping;
    // One entry per row in CSV column order; each value is an index into ImportTargets.
    for (QComboBox* box : m_boxes) {
        mapping.append(box->currentIndex());
    }
    // The progress text repaints now and then, not for every line.
    QElapsedTimer clock;
    clock.start();
    ImportOutcome outcome;
    const bool ok = ReportErrors(m_book.session(), [&] {
        outcome = ImportContacts(m_book, m_source, m_info, mapping, m_register->currentIndex() + 1,
                                 [&](int counter) {
                                     // The label is repainted at most once every 50 ms, so an
                                     // import of 1000 records in 120 ms repaints it about twice.
                                     if (clock.elapsed() >= 50) {
                                         m_progress->setText(ProgressText(counter));
                                         m_progress->repaint();
                                         clock.restart();
                                     }
                                 });
    });
    // The label is hidden whether or not the import failed. On failure ReportErrors has already
    // shown the error, so no result box follows.
    m_progress->hide();
    if (ok) {
        if (outcome.broken) {
            m_book.session().prompter().warning(QStringLiteral("Import"), ImportBrokenFieldText());
        } else {
            m_book.session().prompter().information(QStringLiteral("Import"),
                                                    ImportSuccessText(outcome.added));
        }
    }
    m_import->setEnabled(true);
    // accept() hides the dialog, and hideEvent then clears the rows. A dialog that is not visible
    // gets no hideEvent, so its rows are cleared directly.
    if (isVisible()) {
        accept();
    } else {
        clearRows();
    }
}

// Frees the mapping rows after every close. m_source and m_info stay until the next prepare.
void TFormImport::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    clearRows();
}

}  // namespace mw
