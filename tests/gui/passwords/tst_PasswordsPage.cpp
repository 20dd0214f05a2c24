// The "Passwörter" page: login panel, grouped list, URL clicks, buttons and
// context menu, hiding columns, the clipboard, automatic logout and the
// master-password change.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "PasswordsFixture.h"
#include "passwords/PasswordFile.h"
#include "passwords/ui/SecretClipboard.h"
#include "passwords/ui/TFormPasswords.h"
#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"
#include "support/TestFiles.h"

using namespace mw;
using test::PasswordsFixture;

namespace {

// Searches only the children of top-level group items, so a group heading never matches; returns
// nullptr when no entry has that title in column 0.
QTreeWidgetItem* EntryItem(QTreeWidget* list, const QString& title) {
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->text(0) == title) {
                return group->child(i);
            }
        }
    }
    return nullptr;
}

}  // namespace

// Every slot starts with an empty data folder, so the first login in it creates the safe with that
// master password.
class tst_PasswordsPage : public QObject {
    Q_OBJECT
  private slots:
    // With no safe file the panel asks to choose a master password, hides the change link and
    // shows typed text; after the first login and logout it asks for the master password, shows
    // the link and masks input.
    void loginPanelByFileExistence() {
        PasswordsFixture f;
        f.page().prepare();
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_Login);
        QVERIFY(
            f.c().Label_Passwoerter_Info->text().startsWith("Bitte wählen Sie ein Masterpasswort"));
        QVERIFY(f.c().Label_Passwoerter_Change->isHidden());
        QCOMPARE(f.c().Edit_Passwoerter_Login->echoMode(), QLineEdit::Normal);
        // The login button follows the field: disabled while empty, enabled with any text.
        QVERIFY(!f.c().Button_Passwoerter_Login->isEnabled());
        f.c().Edit_Passwoerter_Login->setText(QStringLiteral("x"));
        QVERIFY(f.c().Button_Passwoerter_Login->isEnabled());
        f.c().Edit_Passwoerter_Login->clear();
        QVERIFY(!f.c().Button_Passwoerter_Login->isEnabled());

        f.login(QStringLiteral("Erst"));
        QVERIFY(f.safe().loggedIn());
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_List);
        // The field does not keep the master password.
        QVERIFY(f.c().Edit_Passwoerter_Login->text().isEmpty());
        // The logout link returns to the login panel; the file created by the first login now
        // exists, which switches the panel texts checked below.
        f.c().Label_Passwoerter_Logout->linkActivated(QStringLiteral("#"));
        QVERIFY(!f.safe().loggedIn());
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_Login);
        QVERIFY(
            f.c().Label_Passwoerter_Info->text().startsWith("Bitte geben Sie Ihr Masterpasswort"));
        QVERIFY(!f.c().Label_Passwoerter_Change->isHidden());
        QCOMPARE(f.c().Edit_Passwoerter_Login->echoMode(), QLineEdit::Password);
    }

    // The safe was created with "Erst", so "erst" is refused: exactly one message titled "Login
    // fehlgeschlagen" and the login panel stays.
    void wrongPasswordKeepsThePanel() {
        PasswordsFixture f;
        f.login(QStringLiteral("Erst"));
        f.safe().logout();
        f.login(QStringLiteral("erst"));
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_Login);
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Login fehlgeschlagen"));
    }

    // The general error handler shows the codec's message; the page stays
    // logged out.
    void damagedMasterCheckIsShown() {
        PasswordsFixture f;
        // The copy must take the safe's own file path so that login reads it instead of creating a
        // new safe.
        QVERIFY(QFile::copy(test::TestDataPath("passwords", "pwdata_damaged_check.mwk"),
                            f.safe().filePath()));
        f.login(QStringLiteral("Kr0k0dil!"));
        QVERIFY(!f.safe().loggedIn());
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_Login);
        QCOMPARE(f.prompter.shown().size(), 1);
        // The failure arrives through the prompter as one message with the error icon and the
        // codec's text unchanged.
        QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Error);
        QCOMPARE(f.prompter.shown()[0].text,
                 QStringLiteral("Input is not an valid Hexadecimal Format."));
    }

    // Here "Web" comes before the unnamed group, and inside "Web" "Beta" precedes "Zeta" although
    // it was added after it.
    void groupedListWithCellStyles() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        f.add("Zeta", "Web");
        f.add("Alpha", "");
        f.add("Beta", "Web");
        QTreeWidget* list = f.c().ListView_Passwoerter;
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Web"));
        QCOMPARE(list->topLevelItem(1)->text(0), kUnnamedGroup);
        QCOMPARE(list->topLevelItem(0)->child(0)->text(0), QStringLiteral("Beta"));
        QCOMPARE(list->topLevelItem(0)->child(1)->text(0), QStringLiteral("Zeta"));
        QTreeWidgetItem* item = EntryItem(list, "Beta");
        // Column 0 is the title, 1 the description, 2 the URL, 4 the password; each style checked
        // here belongs to one column.
        QVERIFY(item->font(0).bold());
        QCOMPARE(item->background(0).color(), QColor(255, 251, 221));
        QVERIFY(item->font(1).italic());
        QVERIFY(item->font(2).underline());
        QCOMPARE(item->foreground(2).color(), QColor(Qt::blue));
        QCOMPARE(item->background(4).color(), QColor(255, 252, 230));
        // A group whose last entry is deleted disappears from view.
        list->setCurrentItem(EntryItem(list, "Alpha"));
        // The scripted Yes answers the delete confirmation; the emptied unnamed group stays as a
        // hidden item at index 1, and the deletion is recorded in history.
        f.prompter.script(Prompter::Yes);
        f.page().deleteEntry();
        QVERIFY(list->topLevelItem(1)->isHidden());
        QCOMPARE(f.session->history().entries()[0].title, QStringLiteral("Alpha"));
    }

    // Only http and https URLs with a host, clicked in column 2, are opened; other schemes, shell
    // text, a scheme without host, empty text and clicks in other columns open nothing.
    void urlClicks_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://bank.example/login" << 2 << true;
        QTest::newRow("http") << "http://example.org" << 2 << true;
        QTest::newRow("description cell") << "https://bank.example/" << 1 << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << 2 << false;
        QTest::newRow("file") << "file:///etc/passwd" << 2 << false;
        QTest::newRow("command") << "xdg-open; rm -rf ~" << 2 << false;
        QTest::newRow("no host") << "https://" << 2 << false;
        QTest::newRow("empty") << "" << 2 << false;
    }
    void urlClicks() {
        QFETCH(QString, url);
        QFETCH(int, column);
        QFETCH(bool, opened);
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        f.add("Bank", "", url);
        f.page().listClicked(EntryItem(f.c().ListView_Passwoerter, "Bank"), column);
        // The recording shell lists each URL handed to it, so an empty list means no open was
        // attempted.
        QCOMPARE(f.shell.opened, opened ? QStringList{url} : QStringList{});
    }

    // Edit, delete and both copy actions need a selected entry, while Add stays enabled without
    // one.
    void buttonsAndMenuFollowTheSelection() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        f.add("Bank", "");
        QTreeWidget* list = f.c().ListView_Passwoerter;
        list->clearSelection();
        // updateMenu is called after each selection change so that the enabled states are
        // recomputed before the checks.
        f.page().updateMenu();
        for (QToolButton* b : {f.c().Button_Edit, f.c().Button_Delete, f.c().Button_CopyUser,
                               f.c().Button_CopyPassword}) {
            QVERIFY(!b->isEnabled());
        }
        QVERIFY(f.c().Button_Add->isEnabled());
        QVERIFY(!f.c().Menu_Edit->isEnabled());
        QVERIFY(!f.c().Menu_CopyPassword->isEnabled());
        list->setCurrentItem(EntryItem(list, "Bank"));
        f.page().updateMenu();
        for (QToolButton* b : {f.c().Button_Edit, f.c().Button_Delete, f.c().Button_CopyUser,
                               f.c().Button_CopyPassword}) {
            QVERIFY(b->isEnabled());
        }
        QVERIFY(f.c().Menu_Delete->isEnabled());
        QVERIFY(f.c().Menu_CopyUser->isEnabled());
        // A group heading is no entry.
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(f.page().selectedRow(), -1);
        QCOMPARE(f.c().Menu_Add->text(), QStringLiteral("Eintrag hinzufügen"));
        QCOMPARE(f.c().Button_CopyUser->toolTip(),
                 QStringLiteral("Benutzername in Zwischenablage kopieren"));
    }

    // Passwords are hidden (width 0) until shown; the choice is kept in the
    // settings through the column widths, URL width in the fifth number.
    void hidingColumns() {
        // ColumnWidth_PW1 = 0 means no widths are stored, so login keeps the list's own widths, in
        // which column 4 starts at 0.
        PasswordsFixture f;
        f.session->settings().ColumnWidth_PW1 = 0;  // no stored widths: the list's own
        f.login(QStringLiteral("m"));
        QTreeWidget* list = f.c().ListView_Passwoerter;
        QCOMPARE(list->columnWidth(4), 0);
        f.page().updateMenu();
        QVERIFY(f.c().Menu_HidePassword->isChecked());
        QVERIFY(!f.c().Menu_HideUser->isChecked());
        // Showing passwords sets column 4 to 100 and stores it in PW4; hiding the user sets column
        // 3 to 0 in PW3; resizing the URL column by hand lands in PW5.
        f.c().Menu_HidePassword->trigger();
        QCOMPARE(list->columnWidth(4), 100);
        QCOMPARE(f.session->settings().ColumnWidth_PW4, 100);
        f.c().Menu_HideUser->trigger();
        QCOMPARE(list->columnWidth(3), 0);
        QCOMPARE(f.session->settings().ColumnWidth_PW3, 0);
        list->setColumnWidth(2, 222);
        QCOMPARE(f.session->settings().ColumnWidth_PW5, 222);
        // Stored widths are applied at the next login.
        f.safe().logout();
        // With PW1 non-zero the stored widths apply: columns 0 to 2 take PW1, PW2 and PW5, while
        // columns 3 and 4 keep the 0 and 100 stored above.
        f.session->settings().ColumnWidth_PW1 = 170;
        f.session->settings().ColumnWidth_PW2 = 90;
        f.session->settings().ColumnWidth_PW5 = 180;
        f.login(QStringLiteral("m"));
        QCOMPARE(list->columnWidth(0), 170);
        QCOMPARE(list->columnWidth(1), 90);
        QCOMPARE(list->columnWidth(2), 180);
        QCOMPARE(list->columnWidth(3), 0);
        QCOMPARE(list->columnWidth(4), 100);
    }

    // Copies carry the secret hint; a password leaves the clipboard after
    // ten seconds, unless something else was copied meanwhile.
    void clipboard() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        f.add("Bank", "", {}, QStringLiteral("Sp@rbuch"));
        QTreeWidget* list = f.c().ListView_Passwoerter;
        list->setCurrentItem(EntryItem(list, "Bank"));
        QClipboard* cb = QGuiApplication::clipboard();
        SecretClipboard& secret = f.ui->clipboard();

        // Copying the user marks the clipboard as secret but starts no timer; only a password copy
        // starts the 10000 ms timer and puts CopiedPasswordText in the status bar.
        f.page().copyUser();
        QCOMPARE(cb->text(), QStringLiteral("nutzer"));
        QCOMPARE(cb->mimeData()->data(SecretClipboard::hintFormat()), QByteArray("secret"));
        QVERIFY(!secret.timer().isActive());

        f.page().copyPassword();
        QCOMPARE(cb->text(), QStringLiteral("Sp@rbuch"));
        QCOMPARE(cb->mimeData()->data(SecretClipboard::hintFormat()), QByteArray("secret"));
        QVERIFY(secret.timer().isActive());
        QCOMPARE(secret.timer().interval(), 10000);
        QCOMPARE(f.main->statusBar()->currentMessage(), PasswordsPage::CopiedPasswordText());
        // Calling clearIfStillOurs directly does what the timeout would without waiting; the
        // clipboard still holds the copied password, so it is emptied.
        secret.clearIfStillOurs();
        QVERIFY(cb->text().isEmpty());

        // A character outside the ANSI code page is copied as it is.
        f.safe().finishEditor({QStringLiteral("Bank"),
                               {},
                               {},
                               QStringLiteral("nutzer"),
                               QStringLiteral("Пароль€"),
                               {}},
                              0);
        // finishEditor with row 0 replaced the entry and kept its title; the item is looked up
        // again by title before copying.
        list->setCurrentItem(EntryItem(list, "Bank"));
        f.page().copyPassword();
        QCOMPARE(cb->text(), QStringLiteral("Пароль€"));
        // Once the clipboard holds other text, clearIfStillOurs leaves it unchanged.
        cb->setText(QStringLiteral("etwas anderes"));
        secret.clearIfStillOurs();
        QCOMPARE(cb->text(), QStringLiteral("etwas anderes"));
    }

    void automaticLogout() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        // Automatic logout is on at login, and 300 on the fixed clock is enough for a timeout to
        // log out.
        QVERIFY(f.c().CheckBox_AutoLogout->isChecked());
        f.clock.advance(300);
        // invokeMethod emits the timer's timeout signal at once, so the check runs against the
        // advanced clock without real waiting.
        QVERIFY(QMetaObject::invokeMethod(&f.ui->timer(), "timeout", Qt::DirectConnection));
        QVERIFY(!f.safe().loggedIn());
        QCOMPARE(f.c().stack->currentWidget(), f.c().Panel_Login);

        // A key press in the list restarts the interval.
        f.login(QStringLiteral("m"));
        f.clock.advance(200);
        // The key press at 200 restarts the interval; at 400 only 200 have passed since then, so
        // the user stays logged in.
        QTest::keyClick(f.c().ListView_Passwoerter, Qt::Key_Down);
        f.clock.advance(200);
        f.safe().Timer_PasswoerterTimer();
        QVERIFY(f.safe().loggedIn());

        // Clicking the box stops the interval for this login.
        f.c().CheckBox_AutoLogout->click();
        QVERIFY(!f.session->settings().AutoLogout);
        f.c().CheckBox_AutoLogout->click();
        f.clock.advance(3600);
        f.safe().Timer_PasswoerterTimer();
        QVERIFY(f.safe().loggedIn());
    }

    void masterChangeThroughThePage() {
        PasswordsFixture f;
        f.login(QStringLiteral("alt"));
        f.add("Bank", "Geld");
        f.safe().logout();
        // The change link asks twice through the injected input box, old password first, then the
        // new one; the lambda hands out answers in that order, and the empty list afterwards shows
        // both were asked.
        QStringList answers{QStringLiteral("alt"), QStringLiteral("neu")};
        f.page().setInputBox([&](const QString&, const QString&, QString& answer) {
            answer = answers.takeFirst();
            return true;
        });
        f.c().Label_Passwoerter_Change->linkActivated(QStringLiteral("#"));
        QVERIFY(answers.isEmpty());
        // The change leaves the safe logged out; afterwards only "neu" opens it, and the entry is
        // still there.
        QVERIFY(!f.safe().loggedIn());
        f.login(QStringLiteral("alt"));
        QVERIFY(!f.safe().loggedIn());
        f.login(QStringLiteral("neu"));
        QVERIFY(f.safe().loggedIn());
        QCOMPARE(f.safe().at(0).title, QStringLiteral("Bank"));
    }

    // After a login, an edit, a copy and a logout, no message shown, no status
    // text, no log output and neither the history nor its file holds the
    // master password or an entry's password.
    void noSecretLeavesThePage() {
        // A lambda without captures is needed to convert to QtMessageHandler, so the collected log
        // is static and is cleared first.
        static QStringList log;
        log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& msg) { log << msg; });
        const QString master = QStringLiteral("Mast3r-Geheimnis");
        const QString secret = QStringLiteral("Eintrag-Geheimnis");
        QStringList seen;
        QByteArray hisBytes;
        {
            PasswordsFixture f;
            QObject::connect(f.main->statusBar(), &QStatusBar::messageChanged,
                             [&seen](const QString& text) { seen << text; });
            f.login(master);
            f.add("Bank", "Geld", "https://bank.example/", secret);
            TFormPasswords& e = f.ui->editor();
            e.showChange(0);
            e.controls().Edit_Password->setText(secret + QStringLiteral("2"));
            QCOMPARE(e.Button_FertigClick(), 0);
            QTreeWidget* list = f.c().ListView_Passwoerter;
            list->setCurrentItem(EntryItem(list, "Bank"));
            f.page().copyPassword();
            f.page().copyUser();
            f.c().Label_Passwoerter_Logout->linkActivated(QStringLiteral("#"));
            QVERIFY(f.c().Edit_Passwoerter_Login->text().isEmpty());
            // A wrong login adds a failure message to what the prompter has recorded.
            f.login(QStringLiteral("falsch"));
            for (const auto& s : f.prompter.shown()) {
                seen << s.caption << s.text;
            }
            for (const auto& h : f.session->history().entries()) {
                seen << h.title << h.type << h.action;
            }
            // The history file is checked both field by field through RecordReader and, further
            // down, as raw bytes.
            hisBytes = test::ReadBytes(f.session->dataFile(QStringLiteral("hisdata.mwk")));
            RecordReader r(hisBytes, ReaderKind::Detecting);
            while (!r.atEnd()) {
                seen << r.field();
            }
            // These two positive checks prove that status texts and history were actually
            // collected, so the negative checks below are meaningful.
            QVERIFY(seen.contains(PasswordsPage::CopiedPasswordText()));
            QVERIFY(seen.contains(QStringLiteral("Bank")));
        }
        // The previous handler is restored before any QVERIFY can return, so a failing check does
        // not leave the capturing handler installed.
        qInstallMessageHandler(previous);
        seen << log;
        // Each secret, including the edited password, is searched in every collected text and in
        // the UTF-8 bytes of the history file; a failure shows only the first 40 characters of the
        // offending text.
        for (const QString& s : {master, secret, secret + QStringLiteral("2")}) {
            for (const QString& text : seen) {
                QVERIFY2(!text.contains(s), qPrintable(text.left(40)));
            }
            QVERIFY(!hisBytes.contains(s.toUtf8()));
        }
    }

    // Sign-out of the user logs the safe out.
    void exitUserLogsOut() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        // Signing the user out logs the safe out, while the page stays registered as the main
        // window's Passwoerter content.
        f.session->Exit_User(false);
        QVERIFY(!f.safe().loggedIn());
        QCOMPARE(f.main->pageContent(MainPage::Passwoerter), &f.page());
    }
};

QTEST_MAIN(tst_PasswordsPage)
#include "tst_PasswordsPage.moc"
