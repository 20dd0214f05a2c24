// "Ansicht drucken", printed to a PDF file and read back with pdftotext and
// pdfinfo: landscape, the page head and the header row on every page, every
// task on exactly one page.
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "TodoFixture.h"
#include "todo/ui/TodoPage.h"
#include "todo/ui/TodoPrinter.h"

using namespace mw;
using namespace mw::test;

namespace {

// Runs an external tool and returns its standard output as UTF-8. If the tool takes longer than 60
// s or exits non-zero, it returns a bracketed failure note with the tool's stderr instead, so the
// text checks below fail with that note printed rather than aborting.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Picks one "Key: value" line out of pdfinfo's output. MultilineOption lets ^ and $ match at every
// line, and the value is trimmed of the spaces pdfinfo aligns it with. A missing key or a failed
// pdfinfo gives an empty string, so Pages then reads as 0.
QString Info(const QString& pdf, const QString& key) {
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

}  // namespace

class TestTodoPrint : public QObject {
    Q_OBJECT

  private slots:
    // Fails the whole run at the start when pdftotext is not on the PATH, instead of letting every
    // row fail on its own; pdfinfo is not checked here.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QFAIL(
                "pdftotext is missing (Debian package poppler-utils, see scripts/install-deps.sh)");
        }
    }
    void pages_data();
    void pages();
    void dateText();
};

// Each row gives the number of tasks, whether detail lines are shown, and whether the print must
// run past one page: sixty tasks overflow with and without details, while zero and three fit on
// one.
void TestTodoPrint::pages_data() {
    QTest::addColumn<int>("tasks");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("severalPages");
    QTest::addRow("empty list: one page with the header") << 0 << true << false;
    QTest::addRow("three tasks") << 3 << true << false;
    QTest::addRow("sixty tasks with details") << 60 << true << true;
    QTest::addRow("sixty tasks without details") << 60 << false << true;
}

void TestTodoPrint::pages() {
    QFETCH(int, tasks);
    QFETCH(bool, details);
    QFETCH(bool, severalPages);
    TodoFixture f;
    f.todo().setShowDetails(details);
    // Task i gets a three-digit zero-padded title, so i = 7 gives "Aufgabe007 Grüße" and the
    // read-back can recover i. The priority cycles through the five names by i % 5 and the
    // progress is i % 101. Every third task (i % 3 == 0) has a two-line description with CR LF and
    // umlauts, and every fourth gets 1000 as the last argument instead of i - 10.
    for (int i = 0; i < tasks; ++i) {
        f.add(
            QStringLiteral("Aufgabe%1 Grüße").arg(i, 3, 10, QLatin1Char('0')),
            PriorityNames().at(i % 5), i % 101,
            i % 3 == 0 ? QStringLiteral("Erste Zeile\r\nZweite Zeile mit Umlauten äöü") : QString(),
            i % 4 == 0 ? 1000 : i - 10);
    }
    f.todo().Check_Todo();

    const QString pdf = f.dir.filePath(QStringLiteral("todo.pdf"));
    // A high-resolution PDF printer on A4 in the fixture's temporary folder; no orientation is set
    // here, so the landscape check below tests what printTo chooses.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // printTo returns the number of pages it produced: at least one even for an empty list, and
    // more than one exactly in the sixty-task rows.
    const int pages = f.ui->page()->printTo(printer);
    QVERIFY(pages >= 1);
    QCOMPARE(pages > 1, severalPages);

    // Checks the file itself: pdfinfo's page count must equal printTo's, the title must be set,
    // and "Page size" reads like "842 x 595 pts", where a width larger than the height means
    // landscape.
    QCOMPARE(Info(pdf, QStringLiteral("Pages")).toInt(), pages);
    QCOMPARE(Info(pdf, QStringLiteral("Title")), QStringLiteral("Merkwerk - ToDo-Liste"));
    const QRegularExpression size(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch m = size.match(Info(pdf, QStringLiteral("Page size")));
    QVERIFY(m.hasMatch());
    QVERIFY2(m.captured(1).toDouble() > m.captured(2).toDouble(), "landscape");

    QStringList seen;
    // Each page is extracted alone, with -f and -l naming the same page and "-" sending the text
    // to stdout; -layout keeps a table row on one line. Every page must repeat the heading, the
    // fixture clock's date, a counter such as 2/3, and every column caption.
    for (int page = 1; page <= pages; ++page) {
        const QString text =
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Merkwerk - ToDo-Liste")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("14.03.2027")));
        QVERIFY(text.contains(QStringLiteral("%1/%2").arg(page).arg(pages)));
        for (const char* caption :
             {"Status", "Task", "Titel der Aufgabe", "Kategorie", "Priorität", "Dringlichkeit",
              "Deadline", "Zu erledigen bis", "Fortschritt"}) {
            QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
        }
        // Gathers the number of each task title found, page after page, so a task printed on two
        // pages or lost at a page break shows up as an extra or missing entry in the final
        // comparison.
        static const QRegularExpression title(QStringLiteral("Aufgabe(\\d{3}) Grüße"));
        for (auto it = title.globalMatch(text); it.hasNext();) {
            seen.append(it.next().captured(1));
        }
        // With details on, every page must contain some description's second line, which shows the
        // CR LF inside a description is printed as a line break rather than dropped.
        if (details && tasks > 0) {
            QVERIFY(text.contains(QStringLiteral("Zweite Zeile mit Umlauten äöü")));
        }
    }
    // The expected list is 000, 001, … in list order; an exact match means each task appears once
    // and the pages keep the list order.
    QStringList expected;
    for (int i = 0; i < tasks; ++i) {
        expected.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    QCOMPARE(seen, expected);
}

// DateText pads day and month to two digits in the day.month.year order.
void TestTodoPrint::dateText() {
    QCOMPARE(TodoPrinter::DateText(QDate(2027, 3, 4)), QStringLiteral("04.03.2027"));
}

QTEST_MAIN(TestTodoPrint)
#include "tst_TodoPrint.moc"
