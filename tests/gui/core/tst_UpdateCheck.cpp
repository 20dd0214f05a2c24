// The update page against a real HTTPS server on the loopback address, with a
// certificate made for this test and trusted by this test only.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QtTest>

#include "core/ui/HTTPGet.h"
#include "core/ui/UpdatePage.h"
#include "support/SessionFixture.h"
#include "support/StubPlatform.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

const QString kPending = QStringLiteral("Wird ermittelt...");
const QString kFailed = QStringLiteral("Fehlgeschlagen.");
const QString kNoNewer = QStringLiteral("Derzeit ist keine neuere Version verfügbar!");

// What the server answers for a path.
struct Answer {
    QByteArray head;  // status line and headers
    QByteArray body;
    bool hang = false;     // accept, never answer
    // Content-Length still gives the full body size, so the client keeps waiting for bytes that
    // never come.
    bool partial = false;  // send the head and part of the body, then stall
};

// A small HTTPS server: one answer per path, every request counted.
class TestServer : public QObject {
  public:
    QSslServer server;
    QMap<QByteArray, Answer> answers;
    // Path of each request whose headers arrived in full, in arrival order; tests read its size to
    // count requests.
    QList<QByteArray> requests;
    QList<QSslSocket*> open;

    bool start(const QSslCertificate& cert, const QSslKey& key) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(cert);
        config.setPrivateKey(key);
        server.setSslConfiguration(config);
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (auto* s = qobject_cast<QSslSocket*>(server.nextPendingConnection())) {
                open << s;
                auto* buffer = new QByteArray;
                connect(s, &QObject::destroyed, [buffer] { delete buffer; });
                // Bytes are collected until the blank line that ends the headers; the path is the
                // second space-separated word of the request line, e.g. "/update.ini" from "GET
                // /update.ini HTTP/1.1". The buffer is then emptied for the next request on the
                // same socket.
                connect(s, &QSslSocket::readyRead, this, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n")) {
                        return;
                    }
                    const QByteArray path = buffer->split(' ').value(1);
                    buffer->clear();
                    requests << path;
                    serve(s, path);
                });
            }
        });
        return server.listen(QHostAddress::LocalHost);
    }

    void serve(QSslSocket* s, const QByteArray& path) {
        if (!answers.contains(path)) {
            // Any path without an answer gets an empty 404 and the connection is closed.
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const Answer& a = answers[path];
        if (a.hang) {
            return;
        }
        // An empty head means a plain 200; a given head, such as a redirect, must end each of its
        // lines with CR LF, because length and close headers are appended.
        const QByteArray head = a.head.isEmpty() ? QByteArray("HTTP/1.1 200 OK\r\n") : a.head;
        s->write(head + "Content-Length: " + QByteArray::number(a.body.size()) +
                 "\r\nConnection: close\r\n\r\n");
        if (a.partial) {
            // Sends the first 16384 bytes and keeps the connection open, e.g. 16384 of 100000 in
            // cancelMidDownload.
            s->write(a.body.left(16 * 1024));
            return;
        }
        s->write(a.body);
        s->disconnectFromHost();
    }

    QString url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort()); }
};

// Builds an update info text with CR LF line endings: a comment line, the [data shareware]
// section, Version and Size lines, and a SHA256 line only when a checksum is given.
QByteArray Info(const QByteArray& version, const QByteArray& size = "10 KB",
                const QByteArray& sha = {}) {
    QByteArray text =
        "; Merkwerk\r\n[data shareware]\r\nVersion=" + version + "\r\nSize=" + size + "\r\n";
    if (!sha.isEmpty()) {
        text += "SHA256=" + sha + "\r\n";
    }
    return text;
}

}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_certDir;
    QSslCertificate m_cert;
    QSslKey m_key;

    struct Fixture : SessionFixture {
        StubShellOpener shell;
        TestServer server;
        std::unique_ptr<UpdatePage> page;
        bool showing = true;
        int switched = 0;

        Fixture(const QSslCertificate& cert, const QSslKey& key) {
            // The trailing slash is kept because the page is given this path as its data folder.
            session.AppData_Path = dir.path() + QLatin1Char('/');
            page = std::make_unique<UpdatePage>(session, shell);
            QVERIFY(server.start(cert, key));
            page->setServer(QUrl(server.url()));
            QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
            // The CA list holds only the test certificate, so the page's clients accept this
            // server and no other certificate chain.
            trust.setCaCertificates({cert});
            page->infoClient().setSslConfiguration(trust);
            page->fileClient().setSslConfiguration(trust);
            page->infoClient().setTimeout(3000);
            page->fileClient().setTimeout(3000);
            // The first function reports whether the update page is already showing; the second
            // counts each time the page asks to be switched to.
            page->setPageSwitch([this] { return showing; }, [this] { ++switched; });
        }
        // Runs a check and waits until its request has ended.
        void checkAndWait() {
            page->check();
            QTRY_VERIFY_WITH_TIMEOUT(!page->infoClient().busy(), 10000);
        }
        QStringList values() const {
            return {page->currentVersionLabel()->text(), page->offeredVersionLabel()->text(),
                    page->sizeLabel()->text()};
        }
    };

  private slots:
    void initTestCase() {
        if (!QSslSocket::supportsSsl()) {
            QSKIP("no TLS backend");
        }
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            QSKIP("openssl is not installed");
        }
        QProcess p;
        p.setWorkingDirectory(m_certDir.path());
        p.start(openssl,
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", "key.pem", "-out", "cert.pem", "-days", "1", "-subj",
                 "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const auto certs = QSslCertificate::fromPath(m_certDir.filePath("cert.pem"));
        QCOMPARE(certs.size(), 1);
        m_cert = certs.first();
        // The key file is read as an EC key in PEM form; a null key means the file could not be
        // parsed.
        m_key = QSslKey(ReadBytes(m_certDir.filePath("key.pem")), QSsl::Ec);
        QVERIFY(!m_key.isNull());
    }

    void information_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("status");
        QTest::newRow("newer version offered")
            << Info("3.3.0.4", "2345 KB") << QStringList{"3.303", "3.304", "2345 KB"} << true << "";
        QTest::newRow("same version")
            << Info("3.3.0.3") << QStringList{"3.303", "3.303", "10 KB"} << false << kNoNewer;
        QTest::newRow("3.10.0.0") << Info("3.10.0.0") << QStringList{kFailed, kFailed, kFailed}
                                  << false << "";
        QTest::newRow("section as the last line")
            << QByteArray("a\r\nb\r\n[data shareware]\r\n")
            << QStringList{kFailed, kFailed, kFailed} << false << "";
        QTest::newRow("too few lines") << QByteArray("[data shareware]\r\nVersion=3.3.0.4\r\n")
                                       << QStringList{kFailed, kFailed, kFailed} << false << "";
    }

    void information() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, values);
        QFETCH(bool, download);
        QFETCH(QString, status);
        Fixture f(m_cert, m_key);
        // With the page reported as not showing, a newer version is expected to switch to it
        // exactly once, and an older or failed result not at all.
        f.showing = false;
        QCOMPARE(f.values(), QStringList({kPending, kPending, kPending}));
        QVERIFY(!f.page->downloadButton()->isVisibleTo(f.page.get()));
        f.server.answers["/update.ini"] = {{}, text};
        f.checkAndWait();
        QCOMPARE(f.values(), values);
        QCOMPARE(f.page->downloadButton()->isVisibleTo(f.page.get()), download);
        // A newer version brings the update page up.
        QCOMPARE(f.switched, download ? 1 : 0);
        if (!status.isEmpty()) {
            QCOMPARE(f.page->statusLabel()->text(), status);
            QVERIFY(f.page->statusLabel()->isVisibleTo(f.page.get()));
            QVERIFY(f.page->statusLabel()->font().bold());
        } else {
            QVERIFY(!f.page->statusLabel()->isVisibleTo(f.page.get()));
        }
        // A failed or unneeded check shows no prompt in any row.
        QCOMPARE(f.prompter.shown().size(), 0);
    }

    void oneCheckAtATime() {
        Fixture f(m_cert, m_key);
        f.server.answers["/update.ini"] = {{}, Info("3.3.0.3")};
        f.page->check();
        // The second call comes while the first request is still busy and must not send another
        // one.
        f.page->check();
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->infoClient().busy(), 10000);
        QCOMPARE(f.server.requests.size(), 1);
    }

    void download_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("announced");
        QTest::addColumn<bool>("opened");
        // The checksum is the hex SHA-256 of the exact body; the tampered row changes byte 100
        // after hashing, so the announced value no longer matches.
        const QByteArray setup(50000, 'S');
        const QByteArray sha = QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex();
        QTest::newRow("checked download is opened") << setup << sha << true;
        QTest::newRow("tampered download is refused")
            << QByteArray(setup).replace(100, 1, "X") << sha << false;
        QTest::newRow("no checksum announced") << setup << QByteArray() << false;
        // Even with a matching checksum, a 2200-byte file is expected to be refused.
        QTest::newRow("2200 bytes count as failed")
            << QByteArray(2200, 'S')
            << QCryptographicHash::hash(QByteArray(2200, 'S'), QCryptographicHash::Sha256).toHex()
            << false;
    }

    void download() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, announced);
        QFETCH(bool, opened);
        Fixture f(m_cert, m_key);
        f.server.answers["/update.ini"] = {{}, Info("3.3.0.4", "48 KB", announced)};
        f.server.answers["/mwerk.exe"] = {{}, body};
        f.checkAndWait();
        QSignalSpy quit(f.page.get(), &UpdatePage::quitRequested);
        f.page->downloadButton()->click();
        QVERIFY(!f.page->downloadButton()->isVisibleTo(f.page.get()));
        // The maximum follows the Size line of the info text: "48 KB" gives 48.
        QCOMPARE(f.page->progressBar()->maximum(), 48);
        QVERIFY(f.page->cancelButton()->isVisibleTo(f.page.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->fileClient().busy(), 10000);
        // The ending is either a quit request after the file is opened or a single warning prompt,
        // and the test waits for whichever comes.
        QTRY_VERIFY_WITH_TIMEOUT(quit.size() == 1 || !f.prompter.shown().isEmpty(), 5000);
        const QString file = f.page->downloadFile();
        if (opened) {
            QCOMPARE(f.shell.opened, QStringList{file});
            QCOMPARE(ReadBytes(file), body);
            QCOMPARE(f.prompter.shown().size(), 0);
            return;
        }
        QCOMPARE(quit.size(), 0);
        QCOMPARE(f.shell.opened, QStringList());
        // A refused download must leave no file behind and must not be opened or request a quit.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.prompter.shown().first().caption, QStringLiteral("Merkwerk"));
        QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Warning);
        QVERIFY(!f.page->progressBar()->isVisibleTo(f.page.get()));
        QVERIFY(!f.page->cancelButton()->isVisibleTo(f.page.get()));
        QVERIFY(!f.page->statusLabel()->isVisibleTo(f.page.get()));
    }

    void cancelMidDownload() {
        Fixture f(m_cert, m_key);
        f.server.answers["/update.ini"] = {{}, Info("3.3.0.4", "98 KB")};
        // The stalled answer sends 16 KB of 100000 bytes, so the page is cancelled while the
        // transfer is still open.
        f.server.answers["/mwerk.exe"] = {{}, QByteArray(100000, 'S'), false, true};
        f.checkAndWait();
        f.page->downloadButton()->click();
        // 8 of the 98 announced units is reachable with the 16 KB the server sends before it
        // stalls.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->progressBar()->value() >= 8, 10000);
        f.page->cancelButton()->click();
        QVERIFY(!f.page->cancelButton()->isVisibleTo(f.page.get()));
        QVERIFY(!f.page->progressBar()->isVisibleTo(f.page.get()));
        // The download button comes back after the cancel, and no warning is shown for it;
        // QVERIFY2 prints the text of any prompt that was shown.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->downloadButton()->isVisibleTo(f.page.get()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->fileClient().busy(), 10000);
        QVERIFY2(f.prompter.shown().isEmpty(), qPrintable(f.prompter.shown().value(0).text));
        QVERIFY(!QFileInfo::exists(f.page->downloadFile()));
        QCOMPARE(f.shell.opened, QStringList());
    }

    void plainHttpRefused() {
        Fixture f(m_cert, m_key);
        f.server.answers["/update.ini"] = {{}, Info("3.3.0.4")};
        QSignalSpy errors(&f.page->infoClient(), &HTTPGet::error);
        // Same port, but the http scheme: the client must report one error, and the TLS server
        // records no request.
        f.page->setServer(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(f.server.server.serverPort())));
        f.page->check();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
        QCOMPARE(f.server.requests.size(), 0);
        QCOMPARE(f.values(), QStringList({kPending, kPending, kPending}));
    }

    void redirectElsewhereRefused_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("requests");
        // A redirect to another host or to plain http must not be followed, leaving one request
        // and a pending label; a redirect to the same HTTPS server is followed, making two
        // requests and showing 3.303.
        QTest::newRow("another host") << "https://localhost:%1/info.ini" << 1;
        QTest::newRow("plain http") << "http://127.0.0.1:%1/info.ini" << 1;
        QTest::newRow("same server") << "https://127.0.0.1:%1/info.ini" << 2;
    }

    void redirectElsewhereRefused() {
        QFETCH(QString, location);
        QFETCH(int, requests);
        Fixture f(m_cert, m_key);
        const QByteArray to = location.arg(f.server.server.serverPort()).toLatin1();
        f.server.answers["/update.ini"] = {"HTTP/1.1 302 Found\r\nLocation: " + to + "\r\n", {}};
        f.server.answers["/info.ini"] = {{}, Info("3.3.0.3")};
        f.checkAndWait();
        QCOMPARE(f.server.requests.size(), requests);
        QCOMPARE(f.values().at(0), requests == 2 ? QStringLiteral("3.303") : kPending);
    }

    void serverNeverAnswers() {
        Fixture f(m_cert, m_key);
        // 300 ms instead of 3000 makes the silent server fail fast.
        f.page->infoClient().setTimeout(300);
        f.page->fileClient().setTimeout(300);
        f.server.answers["/update.ini"] = {{}, {}, true};
        f.checkAndWait();
        // A timed-out check leaves the labels pending and shows no prompt.
        QCOMPARE(f.values(), QStringList({kPending, kPending, kPending}));
        QCOMPARE(f.prompter.shown().size(), 0);
        // The download from a silent server fails with the warning, not a hang.
        f.server.answers["/mwerk.exe"] = {{}, {}, true};
        f.page->downloadButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->fileClient().busy(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.prompter.shown().size(), 1, 5000);
        QVERIFY(!QFileInfo::exists(f.page->downloadFile()));
    }

    void startupCheckNeedsConnection() {
        Fixture f(m_cert, m_key);
        f.server.answers["/update.ini"] = {{}, Info("3.3.0.3")};
        // With no connection, the startup check must not start a request at all.
        f.page->setConnectionQuery([] { return false; });
        f.page->startupCheck();
        QVERIFY(!f.page->infoClient().busy());
        f.page->setConnectionQuery([] { return true; });
        // The setting is turned on and the session signal emitted, and together they are expected
        // to start exactly one check.
        f.session.settings().UpdateCheckAtStart = true;
        emit f.session.updateCheckRequested();
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->infoClient().busy(), 10000);
        QCOMPARE(f.server.requests.size(), 1);
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_UpdateCheck.moc"
