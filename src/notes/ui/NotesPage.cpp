/*
 * Shows the notes tree of Notizen in a QTreeWidget, with a three-line preview of a note's content
 * below it and buttons to create, change, delete and print. rebuild() recreates all rows whenever
 * NotesTree reports a change. It stores on each row a pointer to its node and a key that lets the
 * selection survive the rebuild. In-place renames and expand or collapse actions are written back
 * through Notizen, and the change signal that follows rebuilds the view again. An event filter on
 * the tree and its viewport drives the hover preview and the Return and Delete keys.
 */
#include "notes/ui/NotesPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "core/ui/ReportErrors.h"
#include "notes/Notizen.h"
#include "notes/ui/TFormNote.h"
#include "notes/ui/ViewPrinter.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// This role holds the row's NoteNode as a raw pointer, which is valid only until the next rebuild
// clears the rows.
constexpr int kNodeRole = Qt::UserRole + 1;
// what the selection is kept by across a rebuild: "1" + c_ClassID or "0" + name
constexpr int kKeyRole = Qt::UserRole + 2;

// Picture 0: a category (folder), picture 1: a note (sheet with a folded corner).
QIcon nodePicture(int kind) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // kNodeCategory draws a folder; any other kind draws the note sheet with blue lines at y 6, 9
    // and 12.
    if (kind == kNodeCategory) {
        p.setPen(QColor(176, 128, 32));
        p.setBrush(QColor(250, 206, 96));
        p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 9), 1.5, 1.5);
    } else {
        QPolygonF sheet;
        sheet << QPointF(3.5, 1.5) << QPointF(10.5, 1.5) << QPointF(13.5, 4.5)
              << QPointF(13.5, 14.5) << QPointF(3.5, 14.5);
        p.setPen(QColor(57, 120, 200));
        p.setBrush(QColor(255, 255, 215));
        p.drawPolygon(sheet);
        p.setPen(kNavBlue);
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    }
    return QIcon(pm);
}

}  // namespace

NotesPage::NotesPage(Notizen& notizen, TFormNote& editor, QWidget* parent)
    : QWidget(parent), m_notizen(notizen), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView_Notizen"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Renaming starts with the edit key or a click on an already selected row. Double click is
    // used to open a note, so it does not expand rows.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setMouseTracking(true);
    // Mouse moves arrive at the viewport, and mouse tracking delivers them even without a button
    // held. Key presses arrive at the tree itself. Both go through eventFilter.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    layout->addWidget(m_tree, 1);

    m_preview = new QPlainTextEdit(this);
    m_preview->setReadOnly(true);
    m_preview->setFrameShape(QFrame::NoFrame);
    m_preview->setFocusPolicy(Qt::NoFocus);
    QPalette pp = m_preview->palette();
    pp.setColor(QPalette::Base, QColor(244, 250, 255));
    m_preview->setPalette(pp);
    m_preview->setFixedHeight(m_preview->fontMetrics().lineSpacing() * 3 + 8);
    layout->addWidget(m_preview);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("Neu"), this);
    m_change = new QPushButton(QStringLiteral("Ändern"), this);
    m_delete = new QPushButton(QStringLiteral("Löschen"), this);
    m_print = new QPushButton(QStringLiteral("Ansicht drucken"), this);
    for (QPushButton* b : {m_new, m_change, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    layout->addLayout(buttons);

    connect(m_new, &QPushButton::clicked, this, &NotesPage::Button_NeuClick);
    connect(m_change, &QPushButton::clicked, this, &NotesPage::Button_AendernClick);
    connect(m_delete, &QPushButton::clicked, this, &NotesPage::Button_LoeschenClick);
    connect(m_print, &QPushButton::clicked, this, &NotesPage::Button_DruckenClick);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &NotesPage::updateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { Button_AendernClick(); });
    connect(m_tree, &QTreeWidget::itemChanged, this, &NotesPage::itemChanged);
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { expandedChanged(item, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { expandedChanged(item, false); });
    // Every change in the notes tree, including those this page causes itself, rebuilds the rows.
    connect(&m_notizen.tree(), &NotesTree::changed, this, &NotesPage::rebuild);

    rebuild();
}

NotesPage::~NotesPage() = default;

NoteNode* NotesPage::nodeOf(const QTreeWidgetItem* item) const {
    return item ? static_cast<NoteNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* NotesPage::itemOf(const NoteNode* node) const {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (nodeOf(*it) == node)
            return *it;
    }
    return nullptr;
}

NoteNode* NotesPage::selectedNode() const {
    const QList<QTreeWidgetItem*> items = m_tree->selectedItems();
    return items.isEmpty() ? nullptr : nodeOf(items.first());
}

void NotesPage::rebuild() {
    // The selection is kept by identity: a note by c_ClassID, a category by name.
    // (read from the item: its node may be gone already)
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    const QString keep =
        selected.isEmpty() ? QString() : selected.first()->data(0, kKeyRole).toString();
    // The blocker keeps clear() and the new rows from firing item and selection signals; the
    // handlers also check m_rebuilding.
    m_rebuilding = true;
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    // clear() deletes the hovered row, so the stored pointer is dropped along with it.
    m_lastNode = nullptr;
    QFont bold = m_tree->font();
    bold.setBold(true);
    QTreeWidgetItem* select = nullptr;
    std::function<void(const NoteNode*, QTreeWidgetItem*)> add = [&](const NoteNode* node,
                                                                     QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node->text);
        item->setData(0, kNodeRole,
                      QVariant::fromValue(static_cast<void*>(const_cast<NoteNode*>(node))));
        item->setIcon(0, nodePicture(node->isNote() ? kNodeNote : kNodeCategory));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The prefix keeps a note and a category with the same text apart. A category named Work
        // gets key 0Work, which can never equal a note's key, since those start with 1.
        const QString key = node->isNote() ? QStringLiteral("1") + node->rec->c_ClassID
                                           : QStringLiteral("0") + node->text;
        item->setData(0, kKeyRole, key);
        if (node->isCategory())
            item->setFont(0, bold);
        // The first row in depth-first order that carries the kept key wins, so of two categories
        // with the same name, the upper one is selected again.
        if (!select && !keep.isEmpty() && key == keep)
            select = item;
        for (const auto& child : node->children)
            add(child.get(), item);
        // Categories open or stay closed as stored, while note rows are always expanded so that
        // any children show.
        item->setExpanded(node->isCategory() ? node->expanded : true);
    };
    for (const auto& node : m_notizen.tree().topLevel())
        add(node.get(), nullptr);
    if (select)
        m_tree->setCurrentItem(select);
    m_rebuilding = false;
    // The blocked selection signal never reached updateButtons, so it is called directly here.
    updateButtons();
}

void NotesPage::updateButtons() {
    const NoteNode* node = selectedNode();
    m_change->setEnabled(node && node->isNote());
    m_delete->setEnabled(node != nullptr);
}

bool NotesPage::isEditing() const {
    // an in-place editor is a child of the tree's viewport
    const QWidget* focus = QApplication::focusWidget();
    // Focus on the viewport itself does not count as editing; only a widget placed inside the
    // viewport does.
    return focus && focus != m_tree->viewport() && m_tree->viewport()->isAncestorOf(focus);
}

void NotesPage::Button_NeuClick() {
    m_editor.openNew();
}

void NotesPage::Button_AendernClick() {
    const NoteNode* node = selectedNode();
    if (node && node->isNote())
        m_editor.openChange(node->rec->c_ClassID);
}

void NotesPage::Button_LoeschenClick() {
    NoteNode* node = selectedNode();
    // Deletion is refused while a row is being renamed in place, and it also needs the question to
    // be confirmed first.
    if (!node || isEditing())
        return;
    Session& session = m_notizen.session();
    if (!session.prompter().question(QStringLiteral("Merkwerk"), Notizen::DeleteQuestion()))
        return;
    ReportErrors(session, [&] { m_notizen.deleteNodeConfirmed(node); });
}

void NotesPage::Button_DruckenClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printView(printer);
}

bool NotesPage::printView(QPrinter& printer) {
    return ViewPrinter::Print(printer, m_tree, this);
}

void NotesPage::itemChanged(QTreeWidgetItem* item, int column) {
    if (m_rebuilding || column != 0)
        return;
    NoteNode* node = nodeOf(item);
    // If the row's text still equals its node's text, as when an edit ends unchanged, nothing is
    // stored.
    if (!node || node->text == item->text(0))
        return;
    const QString text = item->text(0);
    // The tree is rebuilt by the rename; leave the editor's signal first.
    QMetaObject::invokeMethod(
        this,
        [this, node, text] {
            // By the time the queued call runs, a rebuild may have freed the node. The pointer is
            // only compared against the live nodes, and the rename happens only if it is still one
            // of them.
            for (NoteNode* n : m_notizen.tree().nodesInOrder()) {
                if (n == node) {
                    ReportErrors(m_notizen.session(), [&] { m_notizen.renameInPlace(node, text); });
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void NotesPage::expandedChanged(QTreeWidgetItem* item, bool expanded) {
    if (m_rebuilding)
        return;
    NoteNode* node = nodeOf(item);
    // Only categories keep an expanded state, and only a real change is written, so a signal that
    // repeats the stored state does nothing.
    if (!node || !node->isCategory() || node->expanded == expanded)
        return;
    ReportErrors(m_notizen.session(), [&] { m_notizen.setExpanded(node, expanded); });
}

void NotesPage::hoverAt(const QPoint& pos) {
    // While the note editor is shown, the preview keeps its content.
    if (m_editor.isVisible())
        return;
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (!item) {
        m_preview->clear();
        m_lastNode = nullptr;
        return;
    }
    // Staying on the same row skips the work; m_lastNode is set only once the pointer has been
    // over the row's text.
    if (item == m_lastNode)
        return;
    // the node's text rectangle, widened by 20 pixels to the left
    const QRect row = m_tree->visualItemRect(item);
    // The text starts 6 pixels after the icon. Example: row left 20, icon 16 and text 50 wide give
    // textLeft 42 and a hot rectangle from x 22 to 97, which reaches 6 pixels past the text end.
    const int textLeft = row.left() + m_tree->iconSize().width() + 6;
    const QFontMetrics fm(item->font(0));
    const QRect textRect(textLeft - 20, row.top(), fm.horizontalAdvance(item->text(0)) + 26,
                         row.height());
    // Outside the text, the preview keeps what it already shows.
    if (!textRect.contains(pos))
        return;
    const NoteNode* node = nodeOf(item);
    // A category empties the preview, and a note shows its c_Desc lines joined by line breaks.
    m_preview->setPlainText(node && node->isNote() ? node->rec->c_Desc.join(QLatin1Char('\n'))
                                                   : QString());
    m_lastNode = item;
}

bool NotesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseMove) {
        hoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == m_tree->viewport() && event->type() == QEvent::Leave) {
        // nothing: the box keeps what it shows until the mouse is over another place
    } else if (watched == m_tree && event->type() == QEvent::KeyPress && !isEditing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter open the selected note only while Ändern is enabled, that is, while a
        // note is selected. A handled key returns true, so the tree does not act on it as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_change->isEnabled()) {
            Button_AendernClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete && selectedNode()) {
            Button_LoeschenClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
