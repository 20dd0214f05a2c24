// The entry editor TFormPasswords and the generator TFormGenerator.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "PasswordsFixture.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/ui/SecretClipboard.h"
#include "passwords/ui/TFormGenerator.h"
#include "passwords/ui/TFormPasswords.h"

using namespace mw;
using test::PasswordsFixture;

// Each slot builds its own fixture, so logins, entries and recorded messages never carry over
// between rows or slots.
class tst_PasswordEditors : public QObject {
    Q_OBJECT
  private slots:
    // Each row fills every required field before one and leaves that one and the rest empty;
    // caption is the expected message title, so the rows show that title, user and password are
    // checked in this order and only the first missing one is reported.
    void checksInOrder_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caption");
        QTest::newRow("title") << ""
                               << ""
                               << ""
                               << "Titel";
        QTest::newRow("user") << "T"
                              << ""
                              << ""
                              << "Benutzername";
        QTest::newRow("password") << "T"
                                  << "u"
                                  << ""
                                  << "Passwort";
    }
    // A refused save returns -1, keeps the editor open, shows exactly one message and adds
    // nothing; hiding the editor must then clear the safe's editor-open state.
    void checksInOrder() {
        QFETCH(QString, title);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, caption);
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        TFormPasswords& e = f.ui->editor();
        e.showNew();
        QVERIFY(f.safe().editorOpen());
        e.controls().Edit_Title->setText(title);
        e.controls().Edit_Username->setText(user);
        e.controls().Edit_Password->setText(password);
        QCOMPARE(e.Button_FertigClick(), -1);
        QVERIFY(e.isVisible());
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.prompter.shown()[0].caption, caption);
        QCOMPARE(f.safe().count(), 0);
        e.hide();
        QVERIFY(!f.safe().editorOpen());
    }

    void newAndEdit() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        f.add("Bank", "Geld");
        TFormPasswords& e = f.ui->editor();
        const auto& c = e.controls();
        e.showNew();
        QCOMPARE(c.Edit_Title->text(), QStringLiteral("unbenannt"));
        QCOMPARE(c.Edit_Title->maxLength(), 100);
        QCOMPARE(c.Edit_Description->maxLength(), 250);
        QCOMPARE(c.Edit_URL->maxLength(), 250);
        QCOMPARE(c.Edit_Username->maxLength(), 100);
        QCOMPARE(c.Edit_Password->maxLength(), 100);
        // Only the existing group "Geld" is offered, while the new entry starts with empty group
        // text.
        QCOMPARE(c.ComboBox_Group->count(), 1);
        QCOMPARE(c.ComboBox_Group->itemText(0), QStringLiteral("Geld"));
        QCOMPARE(c.ComboBox_Group->currentText(), QString());
        c.Edit_Title->setText(QStringLiteral("Amazon"));
        c.Edit_Username->setText(QStringLiteral("anna"));
        c.Edit_Password->setText(QStringLiteral("Pa55"));
        // The return value is the entry's row: "Amazon" lands at 0 ahead of "Bank", and its empty
        // group is stored as kUnnamedGroup.
        QCOMPARE(e.Button_FertigClick(), 0);
        QVERIFY(!e.isVisible());
        QCOMPARE(f.safe().at(0).title, QStringLiteral("Amazon"));
        QCOMPARE(f.safe().at(0).group, kUnnamedGroup);
        QCOMPARE(f.page().selectedRow(), 0);
        // Closing resets every field.
        QCOMPARE(c.Edit_Username->text(), QString());
        QCOMPARE(c.Edit_Title->text(), QStringLiteral("unbenannt"));

        // "Bank" is row 1 now because "Amazon" took row 0; renamed to "Abc-Bank" it ends at row 0
        // and the count stays 2.
        e.showChange(1);
        QCOMPARE(c.Edit_Title->text(), QStringLiteral("Bank"));
        QCOMPARE(c.Edit_Password->text(), QStringLiteral("G3heim!"));
        QCOMPARE(c.ComboBox_Group->currentText(), QStringLiteral("Geld"));
        c.Edit_Title->setText(QStringLiteral("Abc-Bank"));
        QCOMPARE(e.Button_FertigClick(), 0);
        QCOMPARE(f.safe().at(0).title, QStringLiteral("Abc-Bank"));
        QCOMPARE(f.safe().count(), 2);
        // History lists newest first: the change at index 0, the creation at index 1.
        const auto& h = f.session->history().entries();
        QCOMPARE(h[0].title, QStringLiteral("Abc-Bank"));
        QCOMPARE(h[0].action, QStringLiteral("geändert"));
        QCOMPARE(h[1].title, QStringLiteral("Amazon"));
        QCOMPARE(h[1].action, QStringLiteral("erstellt"));
    }

    // Closing the generator without generating empties the password field.
    void generatorFromTheEditor() {
        PasswordsFixture f;
        f.login(QStringLiteral("m"));
        TFormPasswords& e = f.ui->editor();
        TFormGenerator& g = f.ui->generator();
        e.showNew();
        e.controls().Edit_Password->setText(QStringLiteral("alt"));
        // Opening the generator from the editor links them: the generator's Fertig copies its
        // Password into Edit_Password, replacing "alt".
        e.Button_GenerateClick();
        QVERIFY(g.isVisible());
        g.controls().Button_Generieren->click();
        const QString generated = g.Password;
        // 16 is the length the generator draws when its settings are left untouched.
        QCOMPARE(generated.size(), 16);
        g.controls().Button_Fertig->click();
        QCOMPARE(e.controls().Edit_Password->text(), generated);
        // A second opening starts with an empty Password although one was drawn before, so Fertig
        // without generating writes an empty string into the field.
        e.Button_GenerateClick();
        QVERIFY(g.Password.isEmpty());
        g.controls().Button_Fertig->click();
        QCOMPARE(e.controls().Edit_Password->text(), QString());
    }

    // mode indexes ComboBox_Show: 0 only shows, 1 only copies, 2 does both; a four-character set
    // "abcd" is refused while "abcde" passes.
    void generatorChecksAndModes_data() {
        QTest::addColumn<QString>("chars");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("copied");
        QTest::newRow("four chars") << "abcd" << 5 << 0 << true << false << false;
        QTest::newRow("show") << "abcde" << 5 << 0 << false << true << false;
        QTest::newRow("copy only") << "abcde" << 7 << 1 << false << false << true;
        // 256 is the spin box maximum, so this row also covers the upper bound.
        QTest::newRow("show and copy") << "abcde" << 256 << 2 << false << true << true;
    }
    void generatorChecksAndModes() {
        QFETCH(QString, chars);
        QFETCH(int, length);
        QFETCH(int, mode);
        QFETCH(bool, warned);
        QFETCH(bool, shown);
        QFETCH(bool, copied);
        PasswordsFixture f;
        // Seeding the clipboard with other text lets the copied check tell a real copy from
        // leftover content.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        TFormGenerator& g = f.ui->generator();
        g.showGenerator();
        const auto& c = g.controls();
        QCOMPARE(c.Edit_Chars->text(), PasswordGenerator::defaultChars());
        QCOMPARE(c.SpinEdit_Length->minimum(), 5);
        QCOMPARE(c.SpinEdit_Length->maximum(), 256);
        c.Edit_Chars->setText(chars);
        c.SpinEdit_Length->setValue(length);
        c.ComboBox_Show->setCurrentIndex(mode);
        g.Button_GenerierenClick();
        // A refused set shows exactly the "Zeichen" message and leaves Password empty, so the
        // remaining checks are skipped.
        QCOMPARE(f.prompter.shown().size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Zeichen"));
            QCOMPARE(f.prompter.shown()[0].text,
                     QStringLiteral("Bitte legen Sie verwendbare Zeichen fest!"));
            QVERIFY(g.Password.isEmpty());
            return;
        }
        QCOMPARE(g.Password.size(), length);
        for (QChar ch : g.Password) {
            QVERIFY(chars.contains(ch));
        }
        // After a draw the result panel replaces step 3; Edit_Result is visible only in the
        // showing modes, and Label_Result switches its wording between showing and copying.
        QVERIFY(!c.Panel_Result->isHidden());
        QVERIFY(c.Panel_Step3->isHidden());
        QCOMPARE(c.Edit_Result->isHidden(), !shown);
        QCOMPARE(c.Label_Result->text(), shown ? QStringLiteral("Ihr Passwort lautet:")
                                               : QStringLiteral("Ihr Passwort wurde in die "
                                                                "Zwischenablage kopiert."));
        QClipboard* cb = QGuiApplication::clipboard();
        QCOMPARE(cb->text() == g.Password, copied);
        if (copied) {
            // A copy carries the secret hint format and starts the SecretClipboard timer.
            QCOMPARE(cb->mimeData()->data(SecretClipboard::hintFormat()), QByteArray("secret"));
            QVERIFY(f.ui->clipboard().timer().isActive());
        }
        // "Neues Passwort generieren" draws again.
        const QString first = g.Password;
        // The link draws again with the same length; a different result is required only above 20
        // characters, where a repeat from five characters is practically impossible.
        c.Label_Neu->linkActivated(QStringLiteral("#"));
        QCOMPARE(g.Password.size(), length);
        if (length > 20) {
            QVERIFY(g.Password != first);
        }
        // Hiding resets the generator: the result text is cleared and the result panel hidden.
        g.hide();
        QVERIFY(c.Edit_Result->text().isEmpty());
        QVERIFY(c.Panel_Result->isHidden());
    }
};

// QTEST_MAIN supplies main with the QApplication the widgets and the clipboard need.
QTEST_MAIN(tst_PasswordEditors)
#include "tst_PasswordEditors.moc"
