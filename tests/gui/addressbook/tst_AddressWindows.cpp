// The contact editor, the import window and the export window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "AddressFixture.h"
#include "addressbook/AddressExport.h"
#include "addressbook/AddressFile.h"
#include "addressbook/ui/TFormAddresses.h"
#include "addressbook/ui/TFormExport.h"
#include "addressbook/ui/TFormImport.h"
#include "support/TestFiles.h"

using namespace mw;

class TestAddressWindows : public QObject {
    Q_OBJECT

  private slots:
    void editorGroupFollowsTheName();
    void editorLimitsAndChecks();
    void editorEditsIntoAnotherGroup();
    void importWindow();
    void importWindowRefusesUnknownFormat();
    void exportWindow();
};

void TestAddressWindows::editorGroupFollowsTheName() {
    test::AddressFixture f;
    f.book().Load_Addresses(QStringLiteral("KL"));
    TFormAddresses& e = f.ui->editor();
    // A new contact starts in the group currently loaded, KL.
    e.prepareNew();
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("KL"));
    // Typing a name picks the group of its first letter, so "m" gives MN.
    QTest::keyClicks(e.field(0), QStringLiteral("m"));
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("MN"));
    e.field(0)->clear();
    // An empty name keeps the last group.
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("MN"));
    QTest::keyClicks(e.field(0), QStringLiteral("Ö"));
    // A first letter outside A to Z, here "Ö", leaves the group as it is.
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("MN"));
    e.field(0)->setText(QStringLiteral("Zander"));
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("YZ"));
    // Saving files the contact in the chosen group and shows that group.
    QVERIFY(e.Button_FertigClick());
    QCOMPARE(f.book().currentGroup(), QStringLiteral("YZ"));
    QCOMPARE(f.book().at(0).c_Name, QStringLiteral("Zander"));
    // Back to the new-contact mode with empty fields and "AB".
    QCOMPARE(e.field(0)->text(), QString());
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("AB"));
    QCOMPARE(e.editedIndex(), -1);
}

void TestAddressWindows::editorLimitsAndChecks() {
    test::AddressFixture f;
    TFormAddresses& e = f.ui->editor();
    e.prepareNew();
    // Each of the 12 fields stops at 100 characters: after setting 100 x's, typing one more still
    // leaves 100.
    for (int i = 0; i < 12; ++i) {
        e.field(i)->setText(QString(100, QLatin1Char('x')));
        QTest::keyClicks(e.field(i), QStringLiteral("y"));
        QCOMPARE(e.field(i)->text().size(), 100);
    }
    e.field(0)->clear();
    // An empty name is refused with a message, and nothing is stored.
    QVERIFY(!e.Button_FertigClick());
    QCOMPARE(f.prompter.shown().last().caption, QStringLiteral("Kontaktname"));
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Bitte geben Sie einen Kontaktnamen ein!"));
    QCOMPARE(f.book().count(), 0);
}

void TestAddressWindows::editorEditsIntoAnotherGroup() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler", "Eva"});
    f.add(QStringLiteral("AB"), {"Berg"});
    TFormAddresses& e = f.ui->editor();
    // Edit mode fills the fields from contact 0 and shows its group.
    QVERIFY(e.prepareEdit(0));
    QCOMPARE(e.field(1)->text(), QStringLiteral("Eva"));
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("AB"));
    e.field(0)->setText(QStringLiteral("Wolf"));
    // Renaming to Wolf moves the group choice to WX, just as for a new contact.
    QCOMPARE(e.ComboBox_Register()->currentText(), QStringLiteral("WX"));
    QVERIFY(e.Button_FertigClick());
    QCOMPARE(f.book().currentGroup(), QStringLiteral("WX"));
    QCOMPARE(f.page().tree()->topLevelItem(0)->text(0), QStringLiteral("Wolf, Eva"));
    // The change is logged as an edit ("geändert"), not as a new contact.
    QCOMPARE(f.session->history().entries().first().action, QStringLiteral("geändert"));
}

void TestAddressWindows::importWindow() {
    test::AddressFixture f;
    TFormImport& w = f.ui->importWindow();
    QVERIFY(w.prepare(test::TestDataPath(QStringLiteral("addressbook"),
                                         QStringLiteral("mailprogramm_utf8.csv"))));
    // There is one mapping box per column of the file, each preset to a guessed target field, and
    // the register choice defaults to the name.
    QCOMPARE(w.mappingBoxes().size(), 7);
    QStringList targets;
    for (QComboBox* box : w.mappingBoxes()) {
        targets << box->currentText();
    }
    QCOMPARE(targets, QStringList({"Vorname", "Name", "Telefonnummer", "E-Mail-Adresse",
                                   "Faxnummer", "Ort", "Straße"}));
    QCOMPARE(w.ComboBox_Register()->currentText(), QStringLiteral("Name"));
    // The user drops the street column and files by first name.
    w.mappingBoxes()[6]->setCurrentIndex(0);
    w.ComboBox_Register()->setCurrentText(QStringLiteral("Vorname"));
    w.Button_ImportierenClick();
    QCOMPARE(f.prompter.shown().last().caption, QStringLiteral("Import"));
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Es wurden 3 Adressen erfolgreich importiert!"));
    QVERIFY(w.progressLabel()->isHidden());
    // "Łukasz" begins with no letter A to Z: "AB"; "Renée" goes to "QR".
    const std::vector<TAddressDataRec> ab = ReadGroupFile(f.book().groupPath(QStringLiteral("AB")));
    QCOMPARE(ab.size(), std::size_t(1));
    QCOMPARE(ab[0].c_Name, QStringLiteral("Nowak"));
    QCOMPARE(ab[0].c_Strasse, QString());
    // Filed by first name, Renée goes to QR, where the stored name is Yılmaz.
    QCOMPARE(ReadGroupFile(f.book().groupPath(QStringLiteral("QR"))).at(0).c_Name,
             QStringLiteral("Yılmaz"));
    // The register field keeps its choice; the rows are built anew.
    QVERIFY(w.prepare(
        test::TestDataPath(QStringLiteral("addressbook"), QStringLiteral("firmen_komma.csv"))));
    QCOMPARE(w.mappingBoxes().size(), 4);
    QCOMPARE(w.ComboBox_Register()->currentText(), QStringLiteral("Vorname"));
}

void TestAddressWindows::importWindowRefusesUnknownFormat() {
    test::AddressFixture f;
    const QString path = f.dir.filePath(QStringLiteral("x.csv"));
    QVERIFY(test::WriteBytes(path, "Name Vorname\r\n"));
    // prepare returns false for a file whose format it doesn't recognise, and it shows the import
    // message.
    QVERIFY(!f.ui->importWindow().prepare(path));
    QCOMPARE(f.prompter.shown().last().caption, QStringLiteral("Import"));
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Die angegebene Datei enthält eine unbekannte\r\nFormatierung. Der "
                            "Import wurde abgebrochen!"));
}

void TestAddressWindows::exportWindow() {
    test::AddressFixture f;
    f.add(QStringLiteral("AB"), {"Adler", "Eva"});
    TFormExport& w = f.ui->exportWindow();
    w.loadSettings();
    const QString target = f.dir.filePath(QStringLiteral("adressen.csv"));
    w.targetField()->setText(target);
    w.nameField(1)->clear();
    // With name field 1 empty, the export is refused, the field gets the mark colour, and no file
    // is written.
    QVERIFY(!w.Button_ExportierenClick());
    QCOMPARE(w.nameField(1)->palette().color(QPalette::Base), TFormExport::MarkColor());
    QVERIFY(!QFileInfo::exists(target));
    w.nameField(1)->setText(QStringLiteral("Rufname"));
    // Index 1 gives ";" as the separator and index 1 of the quote box gives no quotes, as the
    // expected output shows.
    w.ComboBox_Separator()->setCurrentIndex(1);
    w.ComboBox_Quotes()->setCurrentIndex(1);
    w.checkBox(4)->setChecked(false);
    QVERIFY(w.Button_ExportierenClick());
    QCOMPARE(f.prompter.shown().last().caption, QStringLiteral("Export"));
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Das Adressbuch wurde erfolgreich exportiert!"));
    // The header's second title is the text typed into name field 1, and the empty fields of Adler
    // still give their separators.
    QCOMPARE(test::ReadBytes(target), QByteArray("Name;Rufname;PLZ;Ort;Telefon;Fax;Mobil;E-Mail\r\n"
                                                 "Adler;Eva;;;;;;\r\n"));
    // The next window shows the same choices.
    w.setSettings(CsvExportSettings::Defaults());
    w.loadSettings();
    QCOMPARE(w.targetField()->text(), target);
    QCOMPARE(w.nameField(1)->text(), QStringLiteral("Rufname"));
    QCOMPARE(w.ComboBox_Separator()->currentIndex(), 1);
    QVERIFY(!w.checkBox(4)->isChecked());
}

QTEST_MAIN(TestAddressWindows)
#include "tst_AddressWindows.moc"
