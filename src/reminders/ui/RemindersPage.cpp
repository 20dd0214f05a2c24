/*
 * Shows the reminder list as a three-column table and turns clicks, keys and in-place title edits
 * into list operations. Each row keeps its reminder's identity under kIdRole, and every lookup
 * goes back through the list by that identity rather than by row position. reload runs whenever
 * the list reports a change, and m_filling keeps the itemChanged signals it causes from being
 * taken as renames. Buttons, keys and double-click share the same handlers, and Ändern and Löschen
 * are enabled only while a row is selected.
 */
#include "reminders/ui/RemindersPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// Column 0 of each row carries the reminder's c_ClassID under this role, so a row finds its entry
// again after sorting or renaming.
constexpr int kIdRole = Qt::UserRole + 1;
// Background colours alternate by row index when rows are built: row 0 gets kEvenRow, row 1
// kOddRow, and so on.
const QColor kEvenRow(255, 252, 230);
const QColor kOddRow(255, 255, 255);

// Only the title is edited in place.
class TitleOnlyDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // fillRow marks the whole row editable, so the columns Zeitpunkt and Art are kept
        // read-only here by giving them no editor.
        if (index.column() != 0)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

}  // namespace

RemindersPage::RemindersPage(Session& session, ReminderList& list, TFormRemind& wizard,
                             QWidget* parent)
    : QWidget(parent), m_session(session), m_list(list), m_wizard(wizard) {
    auto* layout = new QVBoxLayout(this);
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("ListView_Erinnerungen"));
    m_view->setColumnCount(3);
    m_view->setHeaderLabels(
        {QStringLiteral("Titel"), QStringLiteral("Zeitpunkt"), QStringLiteral("Art")});
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts by the edit key or a click on the already selected row; a double-click opens
    // the wizard instead.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The table never sorts by itself: the row order is the list's own order, set through
    // ColumnToSort_Erinnerungen.
    m_view->setSortingEnabled(false);
    m_view->setItemDelegate(new TitleOnlyDelegate(m_view));
    QHeaderView* header = m_view->header();
    // Sections stay clickable with view sorting off so that sectionClicked reaches
    // ListView_ErinnerungenColumnClick.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(1, 180);
    header->resizeSection(2, 130);
    header->setDefaultAlignment(Qt::AlignCenter);
    m_view->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_new = new QPushButton(QStringLiteral("Neu"), this);
    m_new->setObjectName(QStringLiteral("Button_Erinnerungen_Neu"));
    m_change = new QPushButton(QStringLiteral("Ändern"), this);
    m_change->setObjectName(QStringLiteral("Button_Erinnerungen_Aendern"));
    m_delete = new QPushButton(QStringLiteral("Löschen"), this);
    m_delete->setObjectName(QStringLiteral("Button_Erinnerungen_Loeschen"));
    for (QPushButton* b : {m_new, m_change, m_delete}) {
        b->setMinimumWidth(90);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(m_new, &QPushButton::clicked, this, &RemindersPage::Button_Erinnerungen_NeuClick);
    connect(m_change, &QPushButton::clicked, this,
            &RemindersPage::Button_Erinnerungen_AendernClick);
    connect(m_delete, &QPushButton::clicked, this,
            &RemindersPage::Button_Erinnerungen_LoeschenClick);
    connect(header, &QHeaderView::sectionClicked, this,
            &RemindersPage::ListView_ErinnerungenColumnClick);
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, &RemindersPage::updateButtons);
    connect(m_view, &QTreeWidget::itemClicked, this, &RemindersPage::updateButtons);
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_change->isEnabled())
            Button_Erinnerungen_AendernClick();
    });
    // itemChanged also fires for every setText during filling, so renamed ignores it while
    // m_filling is set.
    connect(m_view, &QTreeWidget::itemChanged, this, &RemindersPage::renamed);
    connect(&m_list, &ReminderList::changed, this, &RemindersPage::reload);

    reload();
}

RemindersPage::~RemindersPage() = default;

void RemindersPage::fillRow(QTreeWidgetItem* item, const ReminderEntry& entry, int row) {
    item->setText(0, entry.title);
    item->setText(1, entry.nextDueText());
    item->setText(2, entry.kindText());
    item->setData(0, kIdRole, entry.record.c_ClassID);
    QFont bold = m_view->font();
    bold.setBold(true);
    item->setFont(0, bold);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    const QColor& colour = row % 2 == 0 ? kEvenRow : kOddRow;
    for (int c = 0; c < 3; ++c)
        item->setBackground(c, colour);
}

void RemindersPage::reload() {
    m_filling = true;
    // The rows are kept when the view shows the same identities in the same order as the list; any
    // added, removed or reordered reminder forces a rebuild.
    const bool sameRows = [this] {
        if (m_view->topLevelItemCount() != m_list.count())
            return false;
        for (int i = 0; i < m_list.count(); ++i) {
            if (m_view->topLevelItem(i)->data(0, kIdRole).toString() !=
                m_list.at(i)->record.c_ClassID)
                return false;
        }
        return true;
    }();
    if (sameRows) {
        // Only texts changed (the timer moved next-due texts): the rows stay,
        // so a title being edited in place is not disturbed.
        for (int i = 0; i < m_list.count(); ++i) {
            QTreeWidgetItem* item = m_view->topLevelItem(i);
            const ReminderEntry& entry = *m_list.at(i);
            // editingTitle is true while any in-place editor has focus, and then no row's title is
            // overwritten, not only the edited one's.
            if (!editingTitle())
                item->setText(0, entry.title);
            item->setText(1, entry.nextDueText());
            item->setText(2, entry.kindText());
        }
    } else {
        // The selection is read before clear() deletes the items; afterwards the row with the same
        // identity is made current again, and when that reminder is gone nothing is selected.
        const ReminderEntry* selected = selectedEntry();
        const QString selectedId = selected ? selected->record.c_ClassID : QString();
        m_view->clear();
        QTreeWidgetItem* select = nullptr;
        for (int i = 0; i < m_list.count(); ++i) {
            auto* item = new QTreeWidgetItem(m_view);
            fillRow(item, *m_list.at(i), i);
            if (!selectedId.isEmpty() && m_list.at(i)->record.c_ClassID == selectedId)
                select = item;
        }
        if (select)
            m_view->setCurrentItem(select);
    }
    m_filling = false;
    // Runs after both branches so the buttons follow a selection that was restored or lost.
    updateButtons();
}

ReminderEntry* RemindersPage::selectedEntry() const {
    const QList<QTreeWidgetItem*> items = m_view->selectedItems();
    if (items.isEmpty())
        return nullptr;
    // Also nullptr when the row's identity is no longer in the list.
    return m_list.find(items.first()->data(0, kIdRole).toString());
}

bool RemindersPage::editingTitle() const {
    // An in-place editor has the focus inside the list.
    const QWidget* focus = QApplication::focusWidget();
    // The view itself having focus does not count; only a widget inside it, such as the editor,
    // does.
    return focus && focus != m_view && m_view->isAncestorOf(focus);
}

void RemindersPage::updateButtons() {
    const bool selected = !m_view->selectedItems().isEmpty();
    m_change->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void RemindersPage::Button_Erinnerungen_NeuClick() {
    m_wizard.showNew();
}

void RemindersPage::Button_Erinnerungen_AendernClick() {
    if (ReminderEntry* entry = selectedEntry())
        m_wizard.Edit_Erinnerung(entry->title, entry->record);
}

void RemindersPage::Button_Erinnerungen_LoeschenClick() {
    ReminderEntry* entry = selectedEntry();
    if (!entry)
        return;
    // Only the identity is kept across the question; the deletion looks the reminder up again by
    // it.
    const QString id = entry->record.c_ClassID;
    if (!m_session.prompter().question(
            QStringLiteral("Merkwerk"),
            QStringLiteral("Sind Sie sicher, dass die gewählte Erinnerung gelöscht werden soll?")))
        return;
    ReportErrors(m_session, [&] { m_list.Delete_Erinnerung(id, false); });
    // Reloads whether or not the deletion failed, so the rows show the list as it is.
    reload();
}

void RemindersPage::ListView_ErinnerungenColumnClick(int column) {
    if (column < 0 || column > 2)
        return;
    ReportErrors(m_session, [&] {
        // The new sort column and the sorting go through applyAndSave; a failure is shown by
        // ReportErrors, and the view reloads either way.
        m_list.applyAndSave([&] {
            m_list.ColumnToSort_Erinnerungen = column;
            m_list.sort();
        });
    });
    reload();
}

void RemindersPage::renamed(QTreeWidgetItem* item, int column) {
    // Texts set while filling and edits outside column 0 are not renames.
    if (m_filling || column != 0)
        return;
    ReminderEntry* entry = m_list.find(item->data(0, kIdRole).toString());
    if (!entry)
        return;
    const QString text = item->text(0);
    // An unchanged title writes nothing and logs no history; any other text, an empty one
    // included, is taken.
    if (text == entry->title)
        return;
    // The file gets the new title first; then the entry takes it, then the
    // history. When the file cannot be written the row shows the old title.
    if (!ReportErrors(m_session, [&] { m_list.Save_Erinnerungen(entry, text); })) {
        // reload shows the entry's title, which is still the old one.
        reload();
        return;
    }
    entry->title = text;
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Erinnerung"), text,
                          QStringLiteral("geändert"));
}

bool RemindersPage::eventFilter(QObject* watched, QEvent* event) {
    // Return, Enter and Delete act only when the matching button is enabled, that is while a row
    // is selected, and only while no title is being edited.
    if (watched == m_view && event->type() == QEvent::KeyPress && !editingTitle()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_change->isEnabled()) {
            Button_Erinnerungen_AendernClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete && m_delete->isEnabled()) {
            Button_Erinnerungen_LoeschenClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
