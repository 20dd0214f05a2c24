#include "todo/ui/TodoPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "storage/Clock.h"
#include "todo/Todo.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoArtwork.h"
#include "todo/ui/TodoDelegate.h"
#include "todo/ui/TodoHeader.h"
#include "todo/ui/TodoModel.h"
#include "todo/ui/TodoPrinter.h"

namespace mw {

TodoPage::TodoPage(Todo& todo, TFormTodo& editor, QWidget* parent)
    : QWidget(parent), m_todo(todo), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    m_model = new TodoModel(m_todo, this);
    // The model does not change the list itself; it routes done-box clicks here.
    m_model->setDoneHandler([this](int row, bool done) { doneClicked(row, done); });
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListView_ToDo"));
    m_header = new TodoHeader(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_delegate = new TodoDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->verticalHeader()->hide();
    // The row height is fixed. applyView sets it through the default section size: 60 with
    // details, 17 without.
    m_view->verticalHeader()->setMinimumSectionSize(kRowHeightPlain);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; a double click or Enter opens the editor instead.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::AlternateBase, QColor(247, 250, 254));
    m_view->setPalette(pal);
    m_view->setGridStyle(Qt::DotLine);
    m_view->setIconSize(QSize(14, 14));
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filter sees Enter and Delete before the table handles the keys itself.
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);

    auto* options = new QHBoxLayout;
    m_details = new QCheckBox(QStringLiteral("Details einblenden"), this);
    m_details->setObjectName(QStringLiteral("CheckBox_Details"));
    m_notify = new QCheckBox(QStringLiteral("Auf fällige Aufgaben hinweisen"), this);
    m_notify->setObjectName(QStringLiteral("CheckBox_Hinweisen"));
    options->addWidget(m_details);
    options->addSpacing(12);
    options->addWidget(m_notify);
    options->addStretch();
    layout->addLayout(options);

    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("Neu"), this);
    m_new->setObjectName(QStringLiteral("Button_ToDo_Neu"));
    m_change = new QPushButton(QStringLiteral("Ändern"), this);
    m_change->setObjectName(QStringLiteral("Button_ToDo_Aendern"));
    m_delete = new QPushButton(QStringLiteral("Löschen"), this);
    m_delete->setObjectName(QStringLiteral("Button_ToDo_Loeschen"));
    for (QPushButton* b : {m_new, m_change, m_delete}) {
        b->setMinimumWidth(80);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("Image_Drucken"));
    m_print->setIcon(TodoArtwork::printer());
    m_print->setIconSize(QSize(24, 24));
    m_print->setAutoRaise(true);
    m_print->setToolTip(QStringLiteral("Ansicht drucken"));
    buttons->addWidget(m_print);
    layout->addLayout(buttons);

    Session& session = m_todo.session();
    connect(m_new, &QPushButton::clicked, this, &TodoPage::Button_NeuClick);
    connect(m_change, &QPushButton::clicked, this, &TodoPage::Button_AendernClick);
    connect(m_delete, &QPushButton::clicked, this, &TodoPage::Button_LoeschenClick);
    connect(m_print, &QToolButton::clicked, this, &TodoPage::Button_DruckenClick);
    // clicked fires only on user clicks, not on setChecked, so applyView updating the boxes does
    // not write back to the list.
    connect(m_details, &QCheckBox::clicked, this, [this, &session](bool on) {
        ReportErrors(session, [&] { m_todo.setShowDetails(on); });
    });
    connect(m_notify, &QCheckBox::clicked, this,
            [this, &session](bool on) { ReportErrors(session, [&] { m_todo.setNotifyDue(on); }); });
    // The selection is remembered before sorting, so restoreSelection can find the same task in
    // its new row.
    connect(m_header, &QHeaderView::sectionClicked, this, [this, &session](int column) {
        rememberSelection();
        ReportErrors(session, [&] { m_todo.columnClicked(column); });
    });
    connect(m_header, &TodoHeader::resizeFinished, this, &TodoPage::columnsResized);
    // During page-driven updates the stored serial is kept, since the selection is then being
    // emptied or set from it.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_applying) {
            rememberSelection();
        }
        updateButtons();
    });
    // A click also refreshes the buttons, for example on a row that was already selected.
    connect(m_view, &QTableView::clicked, this, &TodoPage::updateButtons);
    // A double click opens the editor only when a row is selected.
    connect(m_view, &QTableView::doubleClicked, this, [this] {
        if (m_change->isEnabled()) {
            Button_AendernClick();
        }
    });
    // A reset empties the selection: it is taken back by the task's serial.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_applying = true; });
    connect(&m_todo, &Todo::changed, this, &TodoPage::restoreSelection);
    connect(&m_todo, &Todo::viewChanged, this, &TodoPage::applyView);
    // When the editor finishes, the row it reports is selected; an invalid row clears the
    // selection.
    connect(&m_editor, &TFormTodo::finished, this, &TodoPage::selectRow);

    applyView();
    updateButtons();
}

TodoPage::~TodoPage() = default;

void TodoPage::applyView() {
    const TodoViewState& view = m_todo.view();
    // The previous flag is saved and restored, so an update already in progress keeps m_applying
    // set when this returns.
    const bool applying = m_applying;
    m_applying = true;
    for (int c = 0; c < TodoViewState::kColumns; ++c) {
        // Widths are applied with m_applying set, so columnsResized does nothing while they are
        // being set.
        m_header->resizeSection(c, view.widths[std::size_t(c)]);
    }
    m_header->setSortMark(view.ColumnToSort_ToDo, view.ascending);
    m_view->verticalHeader()->setDefaultSectionSize(view.showDetails ? kRowHeightDetails
                                                                     : kRowHeightPlain);
    m_delegate->setShowDetails(view.showDetails);
    m_details->setChecked(view.showDetails);
    m_notify->setChecked(view.notifyDue);
    m_view->viewport()->update();
    m_applying = applying;
}

int TodoPage::selectedRow() const {
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // Single selection means at most one row; -1 stands for none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TodoPage::selectRow(int row) {
    // Any out-of-range row, -1 included, clears the selection.
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->clearSelection();
        return;
    }
    m_view->selectRow(row);
    m_view->scrollTo(m_model->index(row, 0));
}

void TodoPage::rememberSelection() {
    const int row = selectedRow();
    // 0 stands for no selection.
    m_selectedSerial = row >= 0 ? m_todo.at(row).serial : 0;
}

void TodoPage::restoreSelection() {
    m_applying = true;
    // A negative row means the task is no longer listed: the selection is cleared and the serial
    // forgotten.
    const int row = m_selectedSerial ? m_todo.rowOf(m_selectedSerial) : -1;
    if (row >= 0) {
        m_view->selectRow(row);
    } else {
        m_view->clearSelection();
        m_selectedSerial = 0;
    }
    // The flag is reset before updateButtons, which only reads the selection.
    m_applying = false;
    updateButtons();
}

void TodoPage::updateButtons() {
    const bool selected = selectedRow() >= 0;
    m_change->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TodoPage::Button_NeuClick() {
    m_editor.showNew();
}

void TodoPage::Button_AendernClick() {
    m_editor.showChange(selectedRow());
}

void TodoPage::Button_LoeschenClick() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // The row is checked first, so deleteAsked never receives -1.
    ReportErrors(m_todo.session(), [&] { m_todo.deleteAsked(row); });
}

void TodoPage::doneClicked(int row, bool done) {
    ReportErrors(m_todo.session(), [&] { m_todo.setDone(row, done); });
}

void TodoPage::columnsResized() {
    if (m_applying) {
        return;
    }
    for (int c = 0; c < TodoViewState::kColumns; ++c) {
        const int width = m_header->sectionSize(c);
        // Only widths that differ from the stored view are reported, one call per changed column.
        // Resizes made by applyView therefore cause no writes.
        if (width != m_todo.view().widths[std::size_t(c)]) {
            ReportErrors(m_todo.session(), [&] { m_todo.columnResized(c, width); });
        }
    }
}

void TodoPage::Button_DruckenClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(TodoPrinter::JobName());
    // Landscape is the default; the dialog can still change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printTo(printer);
}

int TodoPage::printTo(QPrinter& printer) {
    // The printout is stamped with today's date from the session's clock.
    return TodoPrinter::Print(printer, m_todo, m_todo.session().clock().now().date());
}

bool TodoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Both Return and the keypad Enter open the editor, but only when a row is selected.
        // Returning true keeps the table from handling the key as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_change->isEnabled()) {
            Button_AendernClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete && m_delete->isEnabled()) {
            Button_LoeschenClick();
            return true;
        }
    }
    // Other keys, and Enter or Delete without a selection, go on to the table.
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
