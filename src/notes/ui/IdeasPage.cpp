/*
 * Shows the ideas as a two-column list grouped under bold headings, above an editor with title,
 * content and group fields. Every edit and button goes to Ideen. Ideen's list signals rebuild the
 * list or update one row, and editorReset puts the placeholders back. m_filling marks text the
 * page sets itself, so those changes are not reported as user edits. m_rebuilding keeps a rebuild
 * from reloading the editor through the selection signal. Leaving a field by focus hands the title
 * to Ideen.fieldLeft.
 */
#include "notes/ui/IdeasPage.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "core/ui/ReportErrors.h"
#include "notes/Ideen.h"
#include "notes/ui/ViewPrinter.h"

namespace mw {

namespace {

// Role under which column 0 of an idea row holds its c_ClassID; headings leave it empty.
constexpr int kIdRole = Qt::UserRole + 1;
// Smallest heights of the list pane and the editor pane; setEditorHeight keeps both.
constexpr int kMinSide = 160;
constexpr int kMinEditor = 200;
const QColor kTitleCell(255, 251, 221);

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

IdeasPage::IdeasPage(Ideen& ideen, QWidget* parent) : QWidget(parent), m_ideen(ideen) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_list = new QTreeWidget(m_splitter);
    m_list->setObjectName(QStringLiteral("ListView_Ideen"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Inhalt")});
    m_list->setColumnWidth(0, 200);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSectionsMovable(false);
    m_list->setRootIsDecorated(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(kMinSide);
    // The list is filtered so that the Delete key acts like the delete button.
    m_list->installEventFilter(this);
    m_splitter->addWidget(m_list);

    auto* editor = new QWidget(m_splitter);
    editor->setMinimumHeight(kMinEditor);
    auto* el = new QVBoxLayout(editor);
    el->setContentsMargins(0, 6, 0, 0);
    el->addWidget(fieldLabel(QStringLiteral("Titel"), editor));
    m_title = new QLineEdit(editor);
    m_title->setMaxLength(40);
    el->addWidget(m_title);
    el->addWidget(fieldLabel(QStringLiteral("Inhalt"), editor));
    m_content = new QPlainTextEdit(editor);
    m_content->setTabChangesFocus(true);
    el->addWidget(m_content, 1);
    el->addWidget(fieldLabel(QStringLiteral("Gruppe"), editor));
    m_group = new QComboBox(editor);
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->setCompleter(nullptr);  // the text typed is the group, nothing is filled in
    el->addWidget(m_group);
    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("Neu"), editor);
    m_delete = new QPushButton(QStringLiteral("Löschen"), editor);
    m_print = new QPushButton(QStringLiteral("Ansicht drucken"), editor);
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    el->addLayout(buttons);
    m_splitter->addWidget(editor);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    // Focus-out on these three fields is caught in eventFilter to report that a field was left.
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_content),
                       static_cast<QWidget*>(m_group)})
        w->installEventFilter(this);

    connect(m_new, &QPushButton::clicked, this, &IdeasPage::Button_NeuClick);
    connect(m_delete, &QPushButton::clicked, this, &IdeasPage::Button_LoeschenClick);
    connect(m_print, &QPushButton::clicked, this, &IdeasPage::Button_DruckenClick);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &IdeasPage::selectionChanged);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 0 || column == 1)
            ReportErrors(m_ideen.session(), [&] { m_ideen.columnClicked(column); });
    });
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling)
            m_ideen.titleEdited(text);
    });
    // setPlainText and setEditText emit these signals too, unlike textEdited, so the m_filling
    // guard is what keeps filled-in text from counting as an edit.
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_ideen.contentEdited(m_content->toPlainText());
    });
    connect(m_group, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_ideen.groupEdited(text);
    });
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { emit editorHeightChanged(editorHeight()); });
    connect(&m_ideen.list(), &IdeaList::changed, this, &IdeasPage::rebuild);
    connect(&m_ideen.list(), &IdeaList::ideaChanged, this, &IdeasPage::updateRow);
    connect(&m_ideen, &Ideen::editorReset, this, &IdeasPage::resetEditor);

    resetEditor();
    rebuild();
    setEditorHeight(kMinEditor);
}

IdeasPage::~IdeasPage() = default;

int IdeasPage::editorHeight() const {
    const QList<int> sizes = m_splitter->sizes();
    // Falls back to kMinEditor while the splitter does not hold exactly two panes.
    return sizes.size() == 2 ? sizes[1] : kMinEditor;
}

void IdeasPage::setEditorHeight(int height) {
    // Example: a request of 150 becomes 200. On a 300 px splitter the total becomes 360, so the
    // sizes are {160, 200}. A request of 250 on 600 px gives {350, 250}.
    height = qMax(height, kMinEditor);
    const int total = qMax(m_splitter->height(), kMinSide + height);
    const int editor = qMin(height, total - kMinSide);
    m_splitter->setSizes({total - editor, editor});
}

QTreeWidgetItem* IdeasPage::itemOf(const QString& cClassID) const {
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        // The non-empty check keeps headings, whose id is empty, from matching an empty search.
        if ((*it)->data(0, kIdRole).toString() == cClassID && !cClassID.isEmpty())
            return *it;
    }
    return nullptr;
}

QString IdeasPage::selectedIdea() const {
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(0, kIdRole).toString();
}

void IdeasPage::selectIdea(const QString& cClassID) {
    if (QTreeWidgetItem* item = itemOf(cClassID))
        m_list->setCurrentItem(item);
}

void IdeasPage::rebuild() {
    m_rebuilding = true;
    {
        // Clearing and re-selecting would emit itemSelectionChanged; the blocker keeps
        // selectionChanged from reloading the editor mid-build.
        const QSignalBlocker block(m_list);
        m_list->clear();
        QFont bold = m_list->font();
        bold.setBold(true);
        QFont italic = m_list->font();
        italic.setItalic(true);
        const IdeaList& list = m_ideen.list();
        for (const QString& group : list.shownGroups()) {
            auto* heading = new QTreeWidgetItem(m_list);
            heading->setText(0, group);
            heading->setFirstColumnSpanned(true);
            // Headings are enabled but not selectable, so a selection always lands on an idea row.
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setFont(0, bold);
            heading->setForeground(0, kTitleBlue);
            // Each group scans the whole idea list, so rows keep list order within their group.
            for (const auto& idea : list.ideas()) {
                if (idea->group != group)
                    continue;
                auto* row = new QTreeWidgetItem(heading);
                row->setText(0, idea->title);
                row->setText(1, idea->firstLine());
                row->setData(0, kIdRole, idea->rec->c_ClassID);
                row->setFont(0, bold);
                row->setBackground(0, kTitleCell);
                row->setFont(1, italic);
                row->setBackground(1, QColor(Qt::white));
            }
            heading->setExpanded(true);
        }
        // After the rebuild the idea being edited is selected again, still without signals.
        if (QTreeWidgetItem* item = itemOf(m_ideen.Editing_Idea))
            m_list->setCurrentItem(item);
    }
    m_rebuilding = false;
}

void IdeasPage::updateRow(const QString& cClassID) {
    QTreeWidgetItem* row = itemOf(cClassID);
    const Idea* idea = m_ideen.list().find(cClassID);
    if (!row || !idea)
        return;
    row->setText(0, idea->title);
    row->setText(1, idea->firstLine());
}

void IdeasPage::fillGroupList() {
    m_filling = true;
    // clear() would empty the edit text, so the typed group is saved and put back; m_filling keeps
    // groupEdited from firing meanwhile.
    const QString text = m_group->currentText();
    m_group->clear();
    m_group->addItems(m_ideen.list().distinctGroupNames());
    m_group->setEditText(text);
    m_filling = false;
}

void IdeasPage::setFieldsEnabled(bool enabled) {
    m_title->setEnabled(enabled);
    m_content->setEnabled(enabled);
    m_group->setEnabled(enabled);
}

void IdeasPage::resetEditor() {
    m_filling = true;
    m_title->setText(QStringLiteral("Titel"));
    m_content->setPlainText(QStringLiteral("Inhalt"));
    m_group->setEditText(IdeaList::DefaultGroup());
    m_filling = false;
    // With the fields disabled, eventFilter ignores their focus-out, so the placeholders are never
    // reported.
    setFieldsEnabled(false);
}

void IdeasPage::selectionChanged() {
    if (m_rebuilding)
        return;
    const QString id = selectedIdea();
    // An empty selection, as after clicking empty space, leaves the editor as it is.
    if (id.isEmpty())
        return;
    // The group choices are refreshed before the idea's values are filled in.
    fillGroupList();
    const Idea* idea = m_ideen.selectIdea(id);
    // If Ideen does not accept the selection, the fields keep their previous content.
    if (!idea)
        return;
    m_filling = true;
    m_title->setText(idea->title);
    m_content->setPlainText(idea->rec->c_Desc.join(QLatin1Char('\n')));
    m_content->selectAll();
    m_group->setEditText(idea->group);
    m_filling = false;
    setFieldsEnabled(true);
}

void IdeasPage::Button_NeuClick() {
    fillGroupList();
    const Idea* idea = nullptr;
    // ReportErrors returns false when Neu throws, and the editor is then left unchanged.
    if (!ReportErrors(m_ideen.session(), [&] { idea = m_ideen.Neu(); }))
        return;  // the ideas file could not be written: no new idea
    m_filling = true;
    setFieldsEnabled(true);
    m_title->setText(QStringLiteral("Titel"));
    m_content->setPlainText(QStringLiteral("Inhalt"));
    m_content->selectAll();
    m_group->setEditText(IdeaList::DefaultGroup());
    m_filling = false;
    m_title->setFocus(Qt::OtherFocusReason);
    m_title->selectAll();
    if (idea) {
        // Selecting the new row with signals blocked keeps selectionChanged from overwriting the
        // placeholders just set and from moving focus out of the title.
        const QSignalBlocker block(m_list);
        selectIdea(idea->rec->c_ClassID);
    }
}

void IdeasPage::Button_LoeschenClick() {
    const QString id = selectedIdea();
    // Nothing happens unless an idea row is selected.
    if (id.isEmpty())
        return;
    ReportErrors(m_ideen.session(), [&] { m_ideen.deleteAsked(id); });
}

void IdeasPage::Button_DruckenClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printView(printer);
}

bool IdeasPage::printView(QPrinter& printer) {
    return ViewPrinter::Print(printer, m_list, this);
}

void IdeasPage::fieldLeft() {
    ReportErrors(m_ideen.session(), [&] { m_ideen.fieldLeft(m_title->text()); });
}

bool IdeasPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == m_title || watched == m_content || watched == m_group)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to a popup such as the group drop-down, or to another window, does not count
        // as leaving the field; neither does focus lost by a disabled field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            static_cast<QWidget*>(watched)->isEnabled())
            fieldLeft();
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Button_LoeschenClick();
            // The Delete key is consumed so that the list does not also handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
