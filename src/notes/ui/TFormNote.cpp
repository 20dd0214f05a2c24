/*
 * Builds and drives the two-page note editor: page 0 takes title, description and category, and
 * page 1 takes the desktop choice, one of seven designs and the foreground flag. openNew refills
 * the category list, while openChange loads an existing note and records its id in Notizen_Change;
 * both then call present, which shows page 0 and focuses the title. On page 1 the forward button
 * reads Fertig and hands values() to storeFromEditor inside ReportErrors, and only a successful
 * store closes the window. Closing, or a hide the program causes, calls reset, so the next opening
 * starts from the defaults.
 */
#include "notes/ui/TFormNote.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/HouseColors.h"
#include "core/ui/ReportErrors.h"
#include "notes/Notizen.h"
#include "notes/ui/NoteArtwork.h"
#include "notes/ui/TFormDesktopNote.h"

namespace mw {

namespace {

// Upper bound in characters that limitDescription enforces; the hint above the description field
// states the same 500.
constexpr int kMaxDescription = 500;

// Bold label placed above each input group; it is parented to the page, which therefore owns it.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Word-wrapped label, so long hint sentences break across lines instead of widening the page.
QLabel* hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Qt::Window makes the editor a top-level window even when it has a parent. With WA_DeleteOnClose
// off, closing only hides it, and openNew and openChange reuse the same instance and its widgets.
TFormNote::TFormNote(Notizen& notizen, QWidget* parent)
    : QWidget(parent, Qt::Window), m_notizen(notizen) {
    setWindowTitle(QStringLiteral("Notizen"));
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // side panel
    auto* side = new QWidget(this);
    side->setFixedWidth(170);
    side->setAutoFillBackground(true);
    QPalette sp = side->palette();
    sp.setColor(QPalette::Window, kSideBlue);
    side->setPalette(sp);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(12, 16, 12, 12);
    auto* sideTitle = new QLabel(QStringLiteral("Notizen"), side);
    QFont tf = sideTitle->font();
    tf.setBold(true);
    tf.setPixelSize(19);
    sideTitle->setFont(tf);
    QPalette tp = sideTitle->palette();
    tp.setColor(QPalette::WindowText, kTitleBlue);
    sideTitle->setPalette(tp);
    sideLayout->addWidget(sideTitle);
    sideLayout->addWidget(hint(QStringLiteral("Erstellen Sie Notizen, die Sie in Merkwerk "
                                              "speichern oder direkt auf Ihrem Desktop ablegen "
                                              "können."),
                               side));
    sideLayout->addStretch(1);
    root->addWidget(side);

    auto* main = new QVBoxLayout;
    main->setContentsMargins(14, 12, 14, 12);
    root->addLayout(main, 1);
    // Stack index 0 is the text page and index 1 the storage page; showPage and currentPage rely
    // on this order of the addWidget calls.
    m_pages = new QStackedWidget(this);
    main->addWidget(m_pages, 1);

    // page 1
    auto* page1 = new QWidget(m_pages);
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(heading(QStringLiteral("Titel"), page1));
    l1->addWidget(
        hint(QStringLiteral("Bitte geben Sie einen Notiztitel ein (maximal 40 Zeichen)."), page1));
    m_title = new QLineEdit(page1);
    m_title->setMaxLength(40);
    l1->addWidget(m_title);
    l1->addSpacing(8);
    l1->addWidget(heading(QStringLiteral("Beschreibung"), page1));
    l1->addWidget(hint(QStringLiteral("Bitte geben Sie eine Beschreibung der Notiz an "
                                      "(maximal 500 Zeichen)."),
                       page1));
    m_desc = new QPlainTextEdit(page1);
    m_desc->setTabChangesFocus(true);
    // Every edit is checked against kMaxDescription, because QPlainTextEdit has no maximum length
    // of its own.
    connect(m_desc, &QPlainTextEdit::textChanged, this, &TFormNote::limitDescription);
    l1->addWidget(m_desc, 1);
    l1->addSpacing(8);
    l1->addWidget(heading(QStringLiteral("Kategorie"), page1));
    l1->addWidget(
        hint(QStringLiteral("Optional können Sie die Notiz einer Kategorie zuweisen."), page1));
    m_category = new QComboBox(page1);
    // Editable with NoInsert: values() reads a typed category back through currentText, but the
    // name is never added as an item.
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setCompleter(nullptr);  // a typed name is taken as it is
    l1->addWidget(m_category);
    m_pages->addWidget(page1);

    // page 2
    auto* page2 = new QWidget(m_pages);
    auto* l2 = new QVBoxLayout(page2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(heading(QStringLiteral("Ablagemodus"), page2));
    l2->addWidget(hint(QStringLiteral("Bitte wählen Sie, ob die Notiz nur in Merkwerk oder "
                                      "auch auf dem Desktop abgelegt werden soll."),
                       page2));
    m_desktop = new QCheckBox(QStringLiteral("Auf Desktop ablegen"), page2);
    l2->addWidget(m_desktop);
    l2->addSpacing(4);
    l2->addWidget(heading(QStringLiteral("Verfügbare Designs:"), page2));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    m_designs = new QButtonGroup(this);
    // Button ids equal the design numbers 1 to 7, so checkedId gives the design directly and
    // designOption can look up a button by its design.
    for (int d = 1; d <= 7; ++d) {
        auto* option = new QRadioButton(QStringLiteral("Design %1").arg(d), page2);
        m_designs->addButton(option, d);
        auto* picture = new QLabel(page2);
        // The design's preview goes through NoteArtwork::keyedOut and is then scaled to fit within
        // 136 x 83 with its aspect ratio kept.
        const QImage preview = NoteArtwork::keyedOut(TFormDesktopNote::preview(d));
        picture->setPixmap(QPixmap::fromImage(
            preview.scaled(136, 83, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        picture->setToolTip(QStringLiteral("Design %1").arg(d));
        // Two designs share a row, each using an option column and a picture column. Design 5
        // gives row (5-1)/2 = 2 and column ((5-1)%2)*2 = 0, design 6 gives row 2 and column 2, and
        // design 7 sits alone in row 3.
        const int row = (d - 1) / 2;
        const int col = ((d - 1) % 2) * 2;
        grid->addWidget(option, row, col);
        grid->addWidget(picture, row, col + 1);
    }
    l2->addLayout(grid);
    l2->addSpacing(4);
    m_foreground = new QCheckBox(QStringLiteral("Immer im Vordergrund anzeigen"), page2);
    l2->addWidget(m_foreground);
    l2->addStretch(1);
    m_pages->addWidget(page2);

    // button bar
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_back = new QPushButton(QStringLiteral("Zurück"), this);
    m_next = new QPushButton(QStringLiteral("Weiter"), this);
    m_next->setDefault(false);
    m_next->setAutoDefault(false);
    m_back->setAutoDefault(false);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    main->addLayout(buttons);
    connect(m_next, &QPushButton::clicked, this, &TFormNote::Button_WeiterClick);
    connect(m_back, &QPushButton::clicked, this, &TFormNote::Button_ZurueckClick);

    resize(560, 470);
    // reset ends with showPage(0), so Zurück is hidden and the forward button reads Weiter before
    // the first showing.
    reset();
}

TFormNote::~TFormNote() = default;

// Null for a number outside 1..7, because the group has no button with that id; openChange checks
// for this, while reset relies on design 1 existing.
QRadioButton* TFormNote::designOption(int design) const {
    return qobject_cast<QRadioButton*>(m_designs->button(design));
}

int TFormNote::currentPage() const {
    return m_pages->currentIndex();
}

// Zurück is visible only on page 1, and the forward button reads Fertig there because a click on
// it stores the note.
void TFormNote::showPage(int page) {
    m_pages->setCurrentIndex(page);
    m_back->setVisible(page == 1);
    m_next->setText(page == 1 ? QStringLiteral("Fertig") : QStringLiteral("Weiter"));
}

// Emptying Notizen_Change means a later openNew no longer refers to the note that was last
// changed. reset runs at construction, on close and on every non-spontaneous hide.
void TFormNote::reset() {
    m_title->setText(QStringLiteral("unbenannt"));
    m_desc->clear();
    m_category->setEditText(QString());
    m_desktop->setChecked(true);
    designOption(1)->setChecked(true);
    m_foreground->setChecked(true);
    m_notizen.Notizen_Change.clear();
    showPage(0);
}

void TFormNote::present() {
    showPage(0);
    // A dynamic property records that the window has been centred once. Later calls leave the
    // window where the user moved it, and with no primary screen it is not moved at all.
    if (!property("mw_placed").toBool()) {
        // the first time in the middle of the screen, later where the user left it
        setProperty("mw_placed", true);
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    // The title's text is selected, so typing replaces the default "unbenannt" at once.
    m_title->setFocus();
    m_title->selectAll();
}

// clear() on an editable combo box also empties its edit text, so the typed category is saved
// first and written back after the tree's category names are added.
void TFormNote::openNew() {
    const QString text = m_category->currentText();
    m_category->clear();
    m_category->addItems(m_notizen.tree().categoryNames());
    m_category->setEditText(text);
    present();
}

// An unknown id returns before anything changes, so Notizen_Change and the fields keep their
// previous values.
void TFormNote::openChange(const QString& cClassID) {
    const NoteNode* node = m_notizen.findNote(cClassID);
    if (!node)
        return;
    m_notizen.Notizen_Change = cClassID;
    m_title->setText(node->text);
    // Lines are joined with newlines, the reverse of the split in values().
    m_desc->setPlainText(node->rec->c_Desc.join(QLatin1Char('\n')));
    m_category->setEditText(node->parent ? node->parent->text : QString());
    m_desktop->setChecked(node->rec->c_Desktop);
    // A stored design outside 1..7 leaves the previous radio selection in place.
    if (QRadioButton* option = designOption(node->rec->c_Design))
        option->setChecked(true);
    m_foreground->setChecked(node->rec->c_Foreground);
    present();
}

NoteEditorValues TFormNote::values() const {
    NoteEditorValues v;
    v.title = m_title->text();
    const QString desc = m_desc->toPlainText();
    // An empty editor gives an empty list rather than one empty line, because splitting an empty
    // string yields one empty item; "a\nb" gives [a, b].
    v.desc = desc.isEmpty() ? QStringList() : desc.split(QLatin1Char('\n'));
    v.category = m_category->currentText();
    v.desktop = m_desktop->isChecked();
    // checkedId is -1 when no button is checked, and that case falls back to design 1.
    v.design = m_designs->checkedId() > 0 ? m_designs->checkedId() : 1;
    v.foreground = m_foreground->isChecked();
    return v;
}

// Cuts the text to its first 500 characters; a paste that gives 620 keeps the first 500.
void TFormNote::limitDescription() {
    const QString text = m_desc->toPlainText();
    if (text.size() <= kMaxDescription)
        return;
    // Blocking signals stops setPlainText from re-entering this slot through textChanged. The
    // cursor is then moved to the end, because setPlainText puts it at the start.
    QSignalBlocker block(m_desc);
    m_desc->setPlainText(text.left(kMaxDescription));
    QTextCursor cursor = m_desc->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_desc->setTextCursor(cursor);
}

// On page 0 this only moves forward; on page 1 it stores the note, and a successful store closes
// the editor.
void TFormNote::Button_WeiterClick() {
    if (currentPage() == 0) {
        showPage(1);
        return;
    }
    store();
}

void TFormNote::Button_ZurueckClick() {
    showPage(0);
}

void TFormNote::store() {
    QScreen* primary = QGuiApplication::primaryScreen();
    // The full size of the primary screen, or 1024 x 768 when there is none, is passed on together
    // with the values.
    const QSize screen = primary ? primary->geometry().size() : QSize(1024, 768);
    const NoteEditorValues v = values();
    Session& session = m_notizen.session();
    // When the notes file cannot be written the editor stays open with the
    // user's text.
    if (!ReportErrors(session, [&] { m_notizen.storeFromEditor(v, screen); }))
        return;
    close();
}

// Resets after the base handling, whether or not the note was stored, so the next opening starts
// from the defaults.
void TFormNote::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    reset();
}

void TFormNote::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only hides the program causes reset the editor; a spontaneous hide from the window system
    // keeps the user's input.
    if (!event->spontaneous())
        reset();
}

}  // namespace mw
