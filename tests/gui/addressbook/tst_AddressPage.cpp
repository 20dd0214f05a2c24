// The address book page: letter tabs, the tree's lines and styles, links,
// buttons and the context menu with its enable rules, copying, the Delete
// key, the search marking, and the tray's wizard entry.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "AddressFixture.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/ui/TFormAddresses.h"

using namespace mw;

namespace {

// Returns line number line of contact number contact: 0 is the contact's top-level item and n is
// its child n-1, so Line(tree, 1, 2) is the second child of the second contact.
QTreeWidgetItem* Line(QTreeWidget* tree, int contact, int line) {
    QTreeWidgetItem* head = tree->topLevelItem(contact);
    return line == 0 ? head : head->child(line - 1);
}

// Texts of the menu's enabled actions in menu order, with separators skipped; an action that opens
// a submenu is listed by its own text.
QStringList Enabled(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled()) {
            out << a->text();
        }
    }
    return out;
}

}  // namespace

class TestAddressPage : public QObject {
    Q_OBJECT

  private slots:
    void tabsAndTree();
    void lineStyles();
    void clicksFollowOnlyLinks();
    void menuEnableRules();
    void copyCommands();
    void deleteKeyAsks();
    void searchMarksMatchesRed();
    void searchFieldAcrossReloads();
    void moveFromTheMenu();
    void wizardEntryOpensTheEditor();
};

// The fixture starts empty in the first group, whose tab is shown bold.
void TestAddressPage::tabsAndTree() {
    test::AddressFixture f;
    AddressPage& page = f.page();
    QCOMPARE(f.main->pageContent(MainPage::Adressbuch), &page);
    QVERIFY(page.tab(0)->font().bold());
    QVERIFY(!page.tab(1)->font().bold());
    f.add(QStringLiteral("MN"), {"Meier", "Hans", "Ring", "3", "10115", "Berlin", "030 1"});
    // Adding a contact switches the page to the contact's group, so the bold tab moves with it.
    QVERIFY(page.tab(GroupIndex(QStringLiteral("MN")))->font().bold());
    QVERIFY(!page.tab(0)->font().bold());
    QCOMPARE(page.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* head = page.tree()->topLevelItem(0);
    QCOMPARE(head->text(0), QStringLiteral("Meier, Hans"));
    // The three child lines are street with number, postcode with town, and the phone.
    QCOMPARE(head->childCount(), 3);
    QVERIFY(head->isExpanded());
    QCOMPARE(head->child(0)->text(0), QStringLiteral("Ring 3"));
    QCOMPARE(head->child(1)->text(0), QStringLiteral("10115 Berlin"));
    // Collapsing is refused.
    head->setExpanded(false);
    // The item is still expanded after the call, so a contact can't be folded away.
    QVERIFY(head->isExpanded());
    // A tab click loads its group; the buttons need a selection.
    QVERIFY(!page.editButton()->isEnabled());
    QVERIFY(!page.deleteButton()->isEnabled());
    page.tab(0)->click();
    QCOMPARE(f.book().currentGroup(), QStringLiteral("AB"));
    // The first group holds no contacts, so the tree is empty after the click.
    QCOMPARE(page.tree()->topLevelItemCount(), 0);
}

void TestAddressPage::lineStyles() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler", "", "", "", "", "", "030 1", "", "", "www.adler.de",
                                 "eva@adler.example", "Treffen @ Büro"});
    QTreeWidget* tree = f.page().tree();
    QTreeWidgetItem* head = Line(tree, 0, 0);
    QVERIFY(head->font(0).bold());
    // The head's background, 255,251,221, differs from the detail lines' 255,252,230 checked
    // below.
    QCOMPARE(head->background(0).color(), QColor(255, 251, 221));
    QCOMPARE(head->foreground(0).color(), QColor(Qt::black));
    const QTreeWidgetItem* phone = Line(tree, 0, 1);
    QCOMPARE(phone->background(0).color(), QColor(255, 252, 230));
    QVERIFY(!phone->font(0).underline());
    const QTreeWidgetItem* web = Line(tree, 0, 2);  // no scheme: no link
    QCOMPARE(web->foreground(0).color(), QColor(Qt::black));
    QVERIFY(!web->font(0).underline());
    // The "@" is enough for link styling, so the remark is styled like the e-mail.
    for (int line : {3, 4}) {  // e-mail and the remark with "@"
        QCOMPARE(Line(tree, 0, line)->foreground(0).color(), QColor(Qt::blue));
        QVERIFY(Line(tree, 0, line)->font(0).underline());
    }
}

void TestAddressPage::clicksFollowOnlyLinks() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"),
          {"Adler", "", "", "", "", "", "030 1", "", "", "https://adler.example/kontakt",
           "eva@adler.example", "Treffen @ Büro"});
    QTreeWidget* tree = f.page().tree();
    // Clicks each of the five lines, selecting it first as a user click would.
    for (int line = 0; line <= 4; ++line) {
        tree->setCurrentItem(Line(tree, 0, line));
        f.page().lineClicked(Line(tree, 0, line));
    }
    // Only the web address with a scheme and the e-mail are opened, the e-mail as a mailto link;
    // the remark, though styled as a link, opens nothing.
    QCOMPARE(f.shell.opened,
             QStringList({"https://adler.example/kontakt", "mailto:eva@adler.example"}));
    // Selecting a line also enables the edit and delete buttons.
    QVERIFY(f.page().editButton()->isEnabled());
    QVERIFY(f.page().deleteButton()->isEnabled());
}

void TestAddressPage::menuEnableRules() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler", "", "", "", "", "", "030 1"});
    f.add(QStringLiteral("AB"),
          {"Berg", "", "", "", "10115", "", "", "040", "0170", "http://b.de", "b@b.de"});
    AddressPage& page = f.page();
    page.tree()->clearSelection();
    // Without a selection, only a new contact can be made.
    QCOMPARE(Enabled(page.contextMenu()), QStringList{"Neuer Kontakt"});
    // A detail line stands for its contact.
    page.tree()->setCurrentItem(Line(page.tree(), 0, 1));
    // A copy entry is enabled only for fields the contact has: Adler has just a phone, so only its
    // name and phone can be copied.
    QCOMPARE(Enabled(page.contextMenu()),
             QStringList({"Neuer Kontakt", "Kontakt bearbeiten", "Kontakt löschen",
                          "Kontakt nach oben", "Kontakt nach unten", "Kompletten Kontakt kopieren",
                          "Name kopieren", "Telefonnummer kopieren", "Kontakt verschieben nach"}));
    page.tree()->setCurrentItem(Line(page.tree(), 1, 0));
    // Berg has a postcode but no street, which is enough to enable address copying; it has no
    // phone, so that entry stays disabled.
    QCOMPARE(Enabled(page.contextMenu()),
             QStringList({"Neuer Kontakt", "Kontakt bearbeiten", "Kontakt löschen",
                          "Kontakt nach oben", "Kontakt nach unten", "Kompletten Kontakt kopieren",
                          "Name kopieren", "Adresse kopieren", "Faxnummer kopieren",
                          "Mobilnummer kopieren", "Internetadresse kopieren",
                          "E-Mail-Adresse kopieren", "Kontakt verschieben nach"}));
    QMenu* move = nullptr;
    // The move submenu is taken from the last action that carries a menu.
    for (QAction* a : page.contextMenu()->actions()) {
        if (a->menu()) {
            move = a->menu();
        }
    }
    QVERIFY(move);
    QCOMPARE(move->actions().size(), 13);
}

void TestAddressPage::copyCommands() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"),
          {"Adler", "Eva", "Ring", "", "", "", "030 1", "", "", "", "", "Notiz"});
    AddressPage& page = f.page();
    page.tree()->setCurrentItem(Line(page.tree(), 0, 2));
    // Copying acts on the contact of the selected line, whichever line that is; this kind joins
    // the head, street and phone with CRLF and leaves out the remark "Notiz".
    page.copy(LineKind::Zusatz);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Adler, Eva\r\nRing\r\n030 1"));
    page.copy(LineKind::Head);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Adler, Eva"));
    page.copy(LineKind::Tel);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("030 1"));
}

void TestAddressPage::deleteKeyAsks() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler"});
    f.add(QStringLiteral("AB"), {"Bach"});
    AddressPage& page = f.page();
    page.tree()->setCurrentItem(Line(page.tree(), 1, 0));
    // The prompter answers the next question with No, so the key press must leave both contacts in
    // place.
    f.prompter.script(Prompter::No);
    QTest::keyClick(page.tree(), Qt::Key_Delete);
    QCOMPARE(f.book().count(), 2);
    f.prompter.script(Prompter::Yes);
    QTest::keyClick(page.tree(), Qt::Key_Delete);
    // With Yes, the selected second contact is removed and the first one stays.
    QCOMPARE(f.book().count(), 1);
    QCOMPARE(f.book().at(0).c_Name, QStringLiteral("Adler"));
    QCOMPARE(f.prompter.shown().last().text, AddressBook::DeleteQuestion());
}

void TestAddressPage::searchMarksMatchesRed() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler"});
    f.add(QStringLiteral("WX"), {"Xaver", "", "", "", "", "", "", "", "", "", "", "Tennis"});
    f.book().Load_Addresses(QStringLiteral("AB"));
    AddressPage& page = f.page();
    // Upper-case search text still finds "Tennis", so the match ignores case.
    page.searchField()->setText(QStringLiteral("TENNIS"));
    page.Button_SuchenClick();
    // The search leaves the current group and loads the group that holds the match.
    QCOMPARE(f.book().currentGroup(), QStringLiteral("WX"));
    QVERIFY(page.tab(GroupIndex(QStringLiteral("WX")))->font().bold());
    // Only the matching line, here the remark, turns red; the head stays black.
    QCOMPARE(Line(page.tree(), 0, 1)->foreground(0).color(), QColor(Qt::red));
    QCOMPARE(Line(page.tree(), 0, 0)->foreground(0).color(), QColor(Qt::black));
    // Changing the text ends the marking; so does a tab click.
    page.searchField()->setText(QStringLiteral("TENNI"));
    // Editing the text ends the search state and removes the red at once, without a new search.
    QVERIFY(!f.book().Searching_Address);
    QCOMPARE(Line(page.tree(), 0, 1)->foreground(0).color(), QColor(Qt::black));
    page.Button_SuchenClick();
    QVERIFY(f.book().Searching_Address);
    // A click on the tab that is already shown still ends the search.
    page.tab(GroupIndex(QStringLiteral("WX")))->click();
    QVERIFY(!f.book().Searching_Address);
}

// Contacts loaded again by the import keep the search text and its marking;
// the data of a user loaded anew (sign-in, user change) starts with an empty
// search field and no marking.
void TestAddressPage::searchFieldAcrossReloads() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler", "", "", "", "", "", "", "", "", "", "", "Tennis"});
    AddressPage& page = f.page();
    page.searchField()->setText(QStringLiteral("tennis"));
    page.Button_SuchenClick();
    QVERIFY(f.book().Searching_Address);
    QCOMPARE(Line(page.tree(), 0, 1)->foreground(0).color(), QColor(Qt::red));

    TAddressDataRec imported;
    imported.c_Name = QStringLiteral("Christ");
    // Adding into another group leaves the current group loaded, so the search text and its
    // marking survive.
    f.book().addAll({{QStringLiteral("CD"), imported}});
    QCOMPARE(f.book().currentGroup(), QStringLiteral("AB"));
    QCOMPARE(page.searchField()->text(), QStringLiteral("tennis"));
    QVERIFY(f.book().Searching_Address);
    QCOMPARE(Line(page.tree(), 0, 1)->foreground(0).color(), QColor(Qt::red));

    // Loading the user's data anew clears the field and the marking, while Adler is still in the
    // loaded group.
    f.session->Load_Data();
    QCOMPARE(page.searchField()->text(), QString());
    QVERIFY(!f.book().Searching_Address);
    QCOMPARE(f.book().count(), 1);
    QCOMPARE(Line(page.tree(), 0, 1)->foreground(0).color(), QColor(Qt::black));
}

void TestAddressPage::moveFromTheMenu() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler"});
    f.add(QStringLiteral("AB"), {"Zorn"});
    AddressPage& page = f.page();
    page.tree()->setCurrentItem(Line(page.tree(), 1, 0));
    // Zorn, the second contact, moves to the top and the selection follows it.
    page.moveSelectedUp();
    QCOMPARE(f.book().at(0).c_Name, QStringLiteral("Zorn"));
    QCOMPARE(page.selectedContact(), 0);
    // Moving to another group switches the page there; the head reads "Zorn" with no comma because
    // there is no first name.
    page.moveSelected(GroupIndex(QStringLiteral("YZ")));
    QCOMPARE(f.book().currentGroup(), QStringLiteral("YZ"));
    QCOMPARE(page.tree()->topLevelItem(0)->text(0), QStringLiteral("Zorn"));
}

void TestAddressPage::wizardEntryOpensTheEditor() {
    test::AddressFixture f;
    f.book().Load_Addresses(QStringLiteral("KL"));
    bool shown = false;
    QString group;
    // The timer can only fire once an event loop runs, and the checks after the emit rely on it
    // having fired, so the editor must run its own event loop while shown; reject ends that loop.
    QTimer::singleShot(0, [&] {
        shown = f.ui->editor().isVisible();
        group = f.ui->editor().ComboBox_Register()->currentText();
        f.ui->editor().reject();
    });
    emit f.main->wizardRequested(Wizard::Adressbuch);
    QVERIFY(shown);
    // The new contact's group is preset to the group loaded at the time, KL.
    QCOMPARE(group, QStringLiteral("KL"));
}

QTEST_MAIN(TestAddressPage)
#include "tst_AddressPage.moc"
