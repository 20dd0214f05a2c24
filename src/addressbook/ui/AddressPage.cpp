/*
 * Builds the address book page and keeps it in step with the AddressBook. The constructor lays out
 * the group tabs, a search row with the print, import and export image buttons, a one-column tree
 * and the new, edit and delete buttons, then connects each control to a page command. Each book
 * `changed` signal and each edit of the search text calls rebuild. rebuild clears the tree and
 * refills it: one top-level head line per contact, with that contact's detail lines as children.
 * Every line stores its contact index in an item data role, so selectedContact maps any selected
 * line back to its contact. Book calls run through ReportErrors with the session, and the context
 * menu is refilled from the selection each time it opens.
 */
#include "addressbook/ui/AddressPage.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/ui/TFormAddresses.h"
#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "platform/ShellOpener.h"

namespace mw {

namespace {

// Each line of a contact carries the contact's index under kContactRole, which selectedContact
// reads. kKindRole holds the line's LineKind as an int.
constexpr int kContactRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// Icon numbers run from 0 to 8, matching the nine entries of the badges table in DrawLineIcon;
// LineIcon's cache has the same size.
constexpr int kLineIconCount = 9;

// The picture of a tree line, by icon number: a coloured badge with a mark.
QIcon DrawLineIcon(int number) {
    // Indexed by icon number: the colour fills the badge and the letter is drawn on it in bold
    // white.
    static const struct {
        QColor color;
        const char* mark;
    } badges[] = {
        {QColor(46, 125, 50), "T"},  {QColor(96, 96, 96), "F"},  {QColor(0, 121, 107), "M"},
        {QColor(22, 89, 171), "K"},  {QColor(191, 120, 0), "S"}, {QColor(150, 80, 30), "O"},
        {QColor(30, 100, 200), "W"}, {QColor(200, 60, 60), "@"}, {QColor(120, 90, 160), "Z"}};
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(badges[number].color);
    // The half-pixel inset keeps the antialiased edge of the 15×15 rounded square inside the 16×16
    // pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(badges[number].mark));
    return QIcon(pix);
}

// The same, drawn once per number: a group's list has thousands of lines.
QIcon LineIcon(int number) {
    // A null QIcon marks a number not drawn yet. The first call for a number draws it, and later
    // calls return the stored icon. The array is function-static, so every page shares it.
    static QIcon drawn[kLineIconCount];
    QIcon& icon = drawn[number];
    if (icon.isNull()) {
        icon = DrawLineIcon(number);
    }
    return icon;
}

// The pictures of the image commands: a printer, and a tray with an arrow
// into it (import) or out of it (export).
QIcon CommandIcon(int kind) {
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(22, 89, 171);
    p.setPen(QPen(blue, 1.5));
    // Kind 0 draws the printer (paper, body, paper) and returns early. Any other kind draws an
    // open tray, with the arrow pointing down into it for kind 1 and up out of it otherwise.
    if (kind == 0) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(180, 200, 230));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        return QIcon(pix);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3, 14), QPointF(3, 21), QPointF(21, 21), QPointF(21, 14)}));
    p.setPen(QPen(kind == 1 ? QColor(46, 125, 50) : QColor(191, 120, 0), 2.5));
    // The arrow's shaft runs from y 3 to y 16. The chevron sits at the lower end (12,16) for
    // import and at the upper end (12,3) for export.
    p.drawLine(QPointF(12, 3), QPointF(12, 16));
    if (kind == 1) {
        p.drawPolyline(QPolygonF({QPointF(7, 11), QPointF(12, 16), QPointF(17, 11)}));
    } else {
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(12, 3), QPointF(17, 8)}));
    }
    return QIcon(pix);
}

// An auto-raised tool button with a 24-pixel CommandIcon and a tooltip; the parent widget owns it.
QToolButton* ImageButton(const QString& hint, int kind, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setToolTip(hint);
    button->setIcon(CommandIcon(kind));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

}  // namespace

AddressPage::AddressPage(AddressBook& book, TFormAddresses& editor, ShellOpener* shell,
                         QWidget* parent)
    : QWidget(parent), m_book(book), m_editor(editor), m_shell(shell) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    // Stretch factor 1 lets the tab bar take the full width of its row.
    top->addWidget(buildTabs(), 1);
    layout->addLayout(top);

    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit_Suchen"));
    m_search->setClearButtonEnabled(true);
    auto* searchButton = new QPushButton(QStringLiteral("Suchen"), this);
    searchButton->setObjectName(QStringLiteral("Button_Suchen"));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    auto* print = ImageButton(QStringLiteral("Ansicht drucken"), 0, this);
    print->setObjectName(QStringLiteral("Image_Drucken"));
    auto* importButton = ImageButton(QStringLiteral("Adressen importieren"), 1, this);
    importButton->setObjectName(QStringLiteral("Image_Import"));
    auto* exportButton = ImageButton(QStringLiteral("Adressen exportieren"), 2, this);
    exportButton->setObjectName(QStringLiteral("Image_Export"));
    searchRow->addSpacing(12);
    searchRow->addWidget(print);
    searchRow->addWidget(importButton);
    searchRow->addWidget(exportButton);
    layout->addLayout(searchRow);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView_Adressen"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // These settings keep every contact open: items can't be expanded or collapsed by the user,
    // there is no root decoration, and a double-click opens the editor instead of collapsing a
    // line.
    m_tree->setItemsExpandable(false);
    m_tree->setRootIsDecorated(false);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Routes the tree's key presses through eventFilter, where Delete deletes the selected
    // contact.
    m_tree->installEventFilter(this);
    layout->addWidget(m_tree, 1);

    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("Neuer Kontakt"), this);
    m_new->setObjectName(QStringLiteral("Button_Neu"));
    m_edit = new QPushButton(QStringLiteral("Kontakt ändern"), this);
    m_edit->setObjectName(QStringLiteral("Button_Aendern"));
    m_delete = new QPushButton(QStringLiteral("Kontakt löschen"), this);
    m_delete->setObjectName(QStringLiteral("Button_Loeschen"));
    buttons->addWidget(m_new);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_menu = new QMenu(this);

    connect(searchButton, &QPushButton::clicked, this, &AddressPage::Button_SuchenClick);
    connect(m_search, &QLineEdit::returnPressed, this, &AddressPage::Button_SuchenClick);
    // rebuild marks lines red only while Searching_Address is set. Clearing the flag on every edit
    // means no line is marked for text that has not been searched yet.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_book.Searching_Address = false;
        rebuild();
    });
    // A user's data loaded anew (sign-in, user change) starts without the
    // search of the one before; a reload of the contacts by the import or a
    // move keeps it.
    connect(&m_book.session(), &Session::dataAboutToLoad, this, [this] {
        m_book.Searching_Address = false;
        m_search->clear();
    });
    connect(m_new, &QPushButton::clicked, this, &AddressPage::Button_NeuClick);
    connect(m_edit, &QPushButton::clicked, this, &AddressPage::Button_AendernClick);
    connect(m_delete, &QPushButton::clicked, this, &AddressPage::Button_LoeschenClick);
    connect(print, &QToolButton::clicked, this, &AddressPage::printView);
    connect(importButton, &QToolButton::clicked, this, [this] {
        // The commands are empty until AddressUi or a caller sets them; a click before that does
        // nothing.
        if (m_importCommand) {
            m_importCommand();
        }
    });
    connect(exportButton, &QToolButton::clicked, this, [this] {
        if (m_exportCommand) {
            m_exportCommand();
        }
    });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lineClicked(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Button_AendernClick(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &AddressPage::updateButtons);
    // Re-expands any line that gets collapsed anyway (for example from the keyboard), so the tree
    // stays fully open.
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* item) { item->setExpanded(true); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu is refilled for the current selection, and the click point is mapped from
        // viewport coordinates to the screen.
        contextMenu()->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    connect(&m_book, &AddressBook::changed, this, &AddressPage::rebuild);
    // The first fill, before any `changed` signal arrives.
    rebuild();
}

AddressPage::~AddressPage() = default;

QWidget* AddressPage::buildTabs() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // One checkable tab per group, in AddressGroups order. Position g in m_tabs is group g, which
    // rebuild and tab() rely on, and `g` is captured by value so each tab loads its own group.
    for (int g = 0; g < kGroupCount; ++g) {
        auto* tab = new QToolButton(bar);
        tab->setObjectName(QStringLiteral("Tab_") + AddressGroups().at(g));
        tab->setText(AddressGroups().at(g));
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        tab->setMinimumWidth(34);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(tab, &QToolButton::clicked, this, [this, g] { TabClick(g); });
        row->addWidget(tab);
        m_tabs.append(tab);
    }
    return bar;
}

void AddressPage::rebuild() {
    const int current = GroupIndex(m_book.currentGroup());
    // A click toggles a checkable tab by itself. Setting both the check and the bold font here
    // leaves only the current group's tab marked.
    for (int g = 0; g < m_tabs.size(); ++g) {
        QFont f = m_tabs[g]->font();
        f.setBold(g == current);
        m_tabs[g]->setFont(f);
        m_tabs[g]->setChecked(g == current);
    }
    // The needle and each line's text go through FoldAZ before `contains`, so the match compares
    // the folded forms. An empty needle marks nothing.
    const QString needle = FoldAZ(m_search->text());
    const bool marking = m_book.Searching_Address && !needle.isEmpty();
    // Painting is off while thousands of items are cleared and created, and it is switched back on
    // once the tree is complete.
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    QList<QTreeWidgetItem*> heads;
    for (int i = 0; i < m_book.count(); ++i) {
        // `head` stays null until the contact's Head line is made. Later lines are created as its
        // children, and only the head goes into `heads`.
        QTreeWidgetItem* head = nullptr;
        for (const ContactLine& line : ContactView(m_book.at(i))) {
            auto* item = head ? new QTreeWidgetItem(head) : new QTreeWidgetItem;
            item->setText(0, line.text);
            item->setIcon(0, LineIcon(line.icon));
            // Detail lines carry the contact index too, so selecting a detail line still selects
            // its contact for edit, delete and copy.
            item->setData(0, kContactRole, i);
            item->setData(0, kKindRole, int(line.kind));
            QFont f = m_tree->font();
            QColor color = Qt::black;
            if (line.kind == LineKind::Head) {
                f.setBold(true);
                item->setBackground(0, HeadBackground());
                head = item;
            } else {
                item->setBackground(0, DetailBackground());
                // Links are underlined in blue. The search mark is applied after this, so a
                // matching link shows red.
                if (LooksLikeLink(line.text)) {
                    f.setUnderline(true);
                    color = Qt::blue;
                }
            }
            if (marking && FoldAZ(line.text).contains(needle)) {
                color = Qt::red;
            }
            item->setFont(0, f);
            item->setForeground(0, color);
        }
        heads.append(head);
    }
    // All heads are added in one call, in book order, so that with one head per contact top-level
    // item i is contact i; selectContact depends on this.
    m_tree->addTopLevelItems(heads);
    m_tree->expandAll();
    m_tree->setUpdatesEnabled(true);
    // clear() dropped the selection, so the edit and delete buttons are brought back in line.
    updateButtons();
}

int AddressPage::selectedContact() const {
    const QList<QTreeWidgetItem*> items = m_tree->selectedItems();
    if (items.isEmpty()) {
        return -1;
    }
    const int index = items.first()->data(0, kContactRole).toInt();
    // An index at or past the book's count gives -1. This covers a tree built before the book
    // shrank.
    return index < m_book.count() ? index : -1;
}

void AddressPage::selectContact(int index) {
    // Out-of-range indexes are ignored. Under SingleSelection, setCurrentItem also selects the
    // head line.
    if (index >= 0 && index < m_tree->topLevelItemCount()) {
        m_tree->setCurrentItem(m_tree->topLevelItem(index));
    }
}

void AddressPage::updateButtons() {
    // Edit and delete need a selected contact; "Neuer Kontakt" stays enabled.
    const bool selected = selectedContact() >= 0;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void AddressPage::TabClick(int group) {
    // Switching groups ends search marking before the group loads.
    m_book.Searching_Address = false;
    ReportErrors(m_book.session(), [&] { m_book.Load_Addresses(AddressGroups().at(group)); });
}

void AddressPage::Button_SuchenClick() {
    ReportErrors(m_book.session(), [&] { m_book.search(m_search->text()); });
}

void AddressPage::Button_NeuClick() {
    m_editor.prepareNew();
    m_editor.exec();
}

void AddressPage::Button_AendernClick() {
    const int index = selectedContact();
    // If prepareEdit refuses the index, no dialog opens.
    if (index >= 0 && m_editor.prepareEdit(index)) {
        m_editor.exec();
    }
}

void AddressPage::Button_LoeschenClick() {
    const int index = selectedContact();
    if (index >= 0) {
        ReportErrors(m_book.session(), [&] { m_book.deleteAsked(index); });
    }
}

void AddressPage::lineClicked(QTreeWidgetItem* item) {
    // The buttons are updated for every click, not only for clicks on links. A link opens only
    // when a contact is selected, a ShellOpener exists and LinkTarget returns a non-empty target.
    updateButtons();
    if (!item || selectedContact() < 0 || !m_shell) {
        return;
    }
    const QString target = LinkTarget(item->text(0));
    if (!target.isEmpty()) {
        m_shell->open(target);
    }
}

QString AddressPage::copyText(LineKind kind) const {
    const int index = selectedContact();
    if (index < 0) {
        return {};
    }
    const TAddressDataRec& rec = m_book.at(index);
    // Zusatz stands for the whole contact. A Street or Town line copies the whole address, and any
    // other kind copies its own detail through DetailText. With no selection the text is empty.
    switch (kind) {
        case LineKind::Zusatz:
            return CompleteContactText(rec);
        case LineKind::Street:
        case LineKind::Town:
            return AddressText(rec);
        default:
            return DetailText(rec, kind);
    }
}

void AddressPage::copy(LineKind kind) {
    if (selectedContact() >= 0) {
        QApplication::clipboard()->setText(copyText(kind));
    }
}

void AddressPage::moveSelected(int group) {
    const int index = selectedContact();
    if (index >= 0) {
        // The group number indexes AddressGroups, the same order as the tabs and the menu entries.
        ReportErrors(m_book.session(),
                     [&] { m_book.Move_Address(index, AddressGroups().at(group)); });
    }
}

void AddressPage::moveSelectedUp() {
    const int index = selectedContact();
    if (index >= 0) {
        // `now` starts at the old position and changes only if moveUp returns. If the call fails,
        // the contact at its old index is selected again.
        int now = index;
        ReportErrors(m_book.session(), [&] { now = m_book.moveUp(index); });
        selectContact(now);
    }
}

void AddressPage::moveSelectedDown() {
    const int index = selectedContact();
    if (index >= 0) {
        int now = index;
        ReportErrors(m_book.session(), [&] { now = m_book.moveDown(index); });
        selectContact(now);
    }
}

QMenu* AddressPage::contextMenu() {
    m_menu->clear();
    const int index = selectedContact();
    const bool selected = index >= 0;
    // Without a selection `rec` keeps its empty fields, so every copy entry below is disabled,
    // together with the `selected` check.
    TAddressDataRec rec;
    if (selected) {
        rec = m_book.at(index);
    }
    // Each action calls `slot` with the page as context, so an action's lambda cannot run once the
    // page is gone.
    const auto add = [this](const QString& text, bool enabled, auto slot) {
        QAction* a = m_menu->addAction(text, this, slot);
        a->setEnabled(enabled);
        return a;
    };
    add(QStringLiteral("Neuer Kontakt"), true, [this] { Button_NeuClick(); });
    add(QStringLiteral("Kontakt bearbeiten"), selected, [this] { Button_AendernClick(); });
    add(QStringLiteral("Kontakt löschen"), selected, [this] { Button_LoeschenClick(); });
    m_menu->addSeparator();
    add(QStringLiteral("Kontakt nach oben"), selected, [this] { moveSelectedUp(); });
    add(QStringLiteral("Kontakt nach unten"), selected, [this] { moveSelectedDown(); });
    m_menu->addSeparator();
    // Zusatz is the key copyText maps to the complete contact text.
    QAction* all = add(QStringLiteral("Kompletten Kontakt kopieren"), selected,
                       [this] { copy(LineKind::Zusatz); });
    all->setToolTip(QStringLiteral("Kopiert den kompletten Eintrag in die Zwischenablage."));
    all->setStatusTip(all->toolTip());
    m_menu->setToolTipsVisible(true);
    m_menu->addSeparator();
    add(QStringLiteral("Name kopieren"), selected, [this] { copy(LineKind::Head); });
    // The address entry is enabled when any of street, house number, postal code or town has text.
    // For example, a contact with only a town can still copy its address.
    const bool address = selected && (!rec.c_Strasse.isEmpty() || !rec.c_Haus.isEmpty() ||
                                      !rec.c_Plz.isEmpty() || !rec.c_Ort.isEmpty());
    add(QStringLiteral("Adresse kopieren"), address, [this] { copy(LineKind::Street); });
    add(QStringLiteral("Telefonnummer kopieren"), selected && !rec.c_Tel.isEmpty(),
        [this] { copy(LineKind::Tel); });
    add(QStringLiteral("Faxnummer kopieren"), selected && !rec.c_Fax.isEmpty(),
        [this] { copy(LineKind::Fax); });
    add(QStringLiteral("Mobilnummer kopieren"), selected && !rec.c_Mobil.isEmpty(),
        [this] { copy(LineKind::Mobil); });
    add(QStringLiteral("Internetadresse kopieren"), selected && !rec.c_Internet.isEmpty(),
        [this] { copy(LineKind::Internet); });
    add(QStringLiteral("E-Mail-Adresse kopieren"), selected && !rec.c_Mail.isEmpty(),
        [this] { copy(LineKind::Mail); });
    m_menu->addSeparator();
    QMenu* move = m_menu->addMenu(QStringLiteral("Kontakt verschieben nach"));
    move->setEnabled(selected);
    // The move submenu lists every group, the current one included, and is disabled as a whole
    // without a selection.
    for (int g = 0; g < kGroupCount; ++g) {
        move->addAction(AddressGroups().at(g), this, [this, g] { moveSelected(g); });
    }
    return m_menu;
}

bool AddressPage::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete pressed in the tree is handled, and it is consumed. All other events go on to
    // the default filter.
    if (watched == m_tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Button_LoeschenClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AddressPage::printView() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The tree at a sixth of the page's size, stretched over the whole page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The tree is resized to a sixth of the printable area, rendered into a pixmap and resized
    // back, and the pixmap is then stretched over the page. For example, a 4800×6600-pixel page
    // renders the tree at 800×1100, and each picture pixel covers six printer pixels. std::max
    // keeps a tiny page from giving a zero size.
    const QSize size(std::max(1, page.width() / 6), std::max(1, page.height() / 6));
    const QSize before = m_tree->size();
    m_tree->resize(size);
    QPixmap picture(size);
    picture.fill(Qt::white);
    m_tree->render(&picture);
    m_tree->resize(before);
    QPainter painter(&printer);
    painter.drawPixmap(QRect(QPoint(0, 0), page.size()), picture);
}

}  // namespace mw
