// The program's message boxes: caption, icon, line breaks, the buttons asked
// for in German, and the answer of each button.
#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "core/ui/MessageBoxPrompter.h"

using namespace mw;

// Checks how MessageBoxPrompter turns a prompt into a QMessageBox: a pure text check for line
// breaks, and a live check that opens a real modal box. In the live check, ask() blocks inside the
// box's own event loop, so a zero-delay timer queued before the call inspects the active modal
// widget and then clicks a button. The button texts are compared only when Qt's German translation
// loaded, so the German labels match.
Q_DECLARE_METATYPE(mw::Prompter::Icon)

class TestMessageBoxPrompter : public QObject {
    Q_OBJECT

    QTranslator m_german;
    // Stays false when Qt's German translation is not installed, and then buttons() checks only
    // how many buttons there are, not their texts.
    bool m_translated = false;

  private slots:
    void initTestCase() {
        // Loads a file named qtbase, joined to the German locale by "_", from Qt's translations
        // directory; installing it makes the standard buttons show German text.
        m_translated =
            m_german.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (m_translated) {
            QCoreApplication::installTranslator(&m_german);
        }
    }

    // Each row pairs raw prompt text with the text the box should show: a lone CR or CR LF becomes
    // one LF, two CRs make two LFs, and text without CR, including non-ASCII letters, passes
    // through unchanged.
    void lineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR") << "Die Datei users.mwk konnte nicht\rgefunden werden."
                            << "Die Datei users.mwk konnte nicht\ngefunden werden.";
        QTest::newRow("two CRs") << "a\r\rb"
                                 << "a\n\nb";
        QTest::newRow("CR LF is one break") << "a\r\nb"
                                            << "a\nb";
        QTest::newRow("plain") << QStringLiteral("Passwörter") << QStringLiteral("Passwörter");
    }
    void lineBreaks() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(MessageBoxPrompter::boxText(text), shown);
    }

    void buttons_data() {
        QTest::addColumn<Prompter::Icon>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("question, Yes")
            << Prompter::Icon::Question << int(Prompter::Yes | Prompter::No)
            << QStringList{"&Ja", "&Nein"} << 0 << int(Prompter::Yes) << int(QMessageBox::Question);
        QTest::newRow("question, No")
            << Prompter::Icon::Question << int(Prompter::Yes | Prompter::No)
            << QStringList{"&Ja", "&Nein"} << 1 << int(Prompter::No) << int(QMessageBox::Question);
        QTest::newRow("error, Retry")
            << Prompter::Icon::Error << int(Prompter::Retry | Prompter::Cancel)
            << QStringList{"Wiederholen", "Abbrechen"} << 0 << int(Prompter::Retry)
            << int(QMessageBox::Critical);
        QTest::newRow("error, Cancel")
            << Prompter::Icon::Error << int(Prompter::Retry | Prompter::Cancel)
            << QStringList{"Wiederholen", "Abbrechen"} << 1 << int(Prompter::Cancel)
            << int(QMessageBox::Critical);
        QTest::newRow("warning") << Prompter::Icon::Warning << int(Prompter::Ok)
                                 << QStringList{"OK"} << 0 << int(Prompter::Ok)
                                 << int(QMessageBox::Warning);
        QTest::newRow("three buttons")
            << Prompter::Icon::Question << int(Prompter::Yes | Prompter::No | Prompter::Cancel)
            << QStringList{"&Ja", "&Nein", "Abbrechen"} << 2 << int(Prompter::Cancel)
            << int(QMessageBox::Question);
    }
    // Each row gives the icon and Prompter buttons to ask for, the expected labels in sorted
    // order, the index to click in that order, and the Prompter answer and QMessageBox icon that
    // should result.
    void buttons() {
        QFETCH(Prompter::Icon, icon);
        QFETCH(int, buttons);
        QFETCH(QStringList, labels);
        QFETCH(int, click);
        QFETCH(int, answer);
        QFETCH(int, qtIcon);
        MessageBoxPrompter prompter;
        bool inspected = false;
        // Runs only once ask() below has opened the box and its modal loop is processing events,
        // because the timer is queued first and ask() blocks until a button ends the box.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // If a check fails and leaves the lambda early, the guard rejects the still-visible
            // box so ask() returns and the test does not hang.
            const auto closeBox = qScopeGuard([box] {
                if (box->isVisible()) {
                    box->reject();
                }
            });
            QCOMPARE(box->windowTitle(), QStringLiteral("Benutzer anmelden"));
            // The caption passes through as given, while the CR in the text given to ask() is
            // expected back as a line feed.
            QCOMPARE(box->text(), QStringLiteral("Zeile 1\nZeile 2"));
            QCOMPARE(int(box->icon()), qtIcon);
            // The buttons in the order asked for (Yes, No, Retry, Cancel...).
            QList<QAbstractButton*> shown = box->buttons();
            // Sorting by StandardButton value gives an order that does not depend on how the
            // platform lays out the buttons; the label lists and click indexes follow that order.
            std::sort(shown.begin(), shown.end(), [box](QAbstractButton* a, QAbstractButton* b) {
                return box->standardButton(a) < box->standardButton(b);
            });
            QCOMPARE(shown.size(), labels.size());
            if (m_translated) {
                QStringList texts;
                for (QAbstractButton* b : shown) {
                    texts << b->text();
                }
                QCOMPARE(texts, labels);
            }
            // Set before the click so the test can tell that every check above ran, since the
            // click ends the box and ask() returns.
            inspected = true;
            shown.at(click)->click();
        });
        const Prompter::Button got = prompter.ask(icon, QStringLiteral("Benutzer anmelden"),
                                                  QStringLiteral("Zeile 1\rZeile 2"), buttons);
        // Fails if the timer never found the box or a check stopped the lambda early.
        QVERIFY(inspected);
        QCOMPARE(int(got), answer);
    }
};

QTEST_MAIN(TestMessageBoxPrompter)
#include "tst_MessageBoxPrompter.moc"
