/*
 * Update page: it shows this version, the offered version and the download size, and downloads and
 * starts a new setup file. check() asks the server for update.ini; HTTPGetDoneString evaluates the
 * answer, stores the announced SHA-256 and shows the Download button when a newer version exists.
 * A click downloads mwerk.exe into AppData_Path, with progress on the bar. The finished file is
 * opened only if its size exceeds kMinimumDownload and its hash matches; then quitRequested is
 * emitted. The startup check box is kept in sync with the session settings when they are loaded
 * and saved.
 */
#include "core/ui/UpdatePage.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInformation>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/UpdateInfo.h"
#include "core/ui/AdminSection.h"
#include "core/ui/AppFont.h"
#include "core/ui/HTTPGet.h"
#include "platform/ShellOpener.h"
#include "storage/Prompter.h"

#ifndef MERKWERK_UPDATE_SERVER
#define MERKWERK_UPDATE_SERVER "https://update.merkwerk.de/"
#endif

namespace mw {

namespace {

const QString kPending = QStringLiteral("Wird ermittelt...");
const QString kFailed = QStringLiteral("Fehlgeschlagen.");
const QString kDownloading = QStringLiteral("Datei wird heruntergeladen...");
const QString kNoNewer = QStringLiteral("Derzeit ist keine neuere Version verfügbar!");
const QString kDownloadFailed = QStringLiteral(
    "Der Download der neuen Version ist fehlgeschlagen.\r\rBitte versuchen Sie es später "
    "erneut.");
const QString kNotVerified = QStringLiteral(
    "Die heruntergeladene Datei stimmt nicht mit der Prüfsumme\rdes Update-Servers überein. "
    "Sie wurde nicht geöffnet\rund wieder gelöscht.\r\rBitte versuchen Sie es später erneut.");
const QString kNotOpened =
    QStringLiteral("Die heruntergeladene Datei konnte nicht geöffnet werden:\r");

// When the file version cannot be read, "0.000" is passed on as this version.
QString ThisVersion() {
    int a = 0, b = 0, c = 0, d = 0;
    if (!GetFileVersion(a, b, c, d)) {
        return QStringLiteral("0.000");
    }
    return ThisVersionText(a, b, c, d);
}

// If no network information backend can be loaded, it answers true, so the check is tried anyway.
// Only a reported Disconnected state skips it.
bool SystemConnected() {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return true;  // the state cannot be told: try
    }
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace

QUrl UpdatePage::defaultServer() {
    return QUrl(QStringLiteral(MERKWERK_UPDATE_SERVER));
}

UpdatePage::UpdatePage(Session& session, ShellOpener& shell, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_shell(shell),
      m_info(new HTTPGet(this)),
      m_file(new HTTPGet(this)),
      m_server(defaultServer()),
      m_connected(&SystemConnected) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(6);
    AddSectionHeading(l, this, QStringLiteral("Update-Assistent"));
    auto* name = new QLabel(QStringLiteral("Merkwerk"), this);
    name->setFont(AppFont(20, true));
    l->addWidget(name);
    AddSectionText(l, this,
                   QStringLiteral("Elektronischer Organizer (Erinnerungen, Notizen, Ideen, "
                                  "Kalender, ToDo, Adressbuch, Passwörter)."));
    l->addSpacing(8);
    auto* grid = new QGridLayout;
    auto addPair = [&](int row, const QString& caption) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* value = new QLabel(kPending, this);
        grid->addWidget(value, row, 1);
        return value;
    };
    m_current = addPair(0, QStringLiteral("Aktuelle Version:"));
    m_offered = addPair(1, QStringLiteral("Verfügbare Version:"));
    m_size = addPair(2, QStringLiteral("Download-Größe:"));
    grid->setColumnStretch(1, 1);
    l->addLayout(grid);

    auto* row = new QHBoxLayout;
    m_download = new QPushButton(QStringLiteral("Download"), this);
    m_download->setObjectName(QStringLiteral("Button_Update_Download"));
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Button_Update_Cancel"));
    m_download->hide();
    m_cancel->hide();
    row->addWidget(m_download);
    row->addWidget(m_cancel);
    row->addStretch(1);
    l->addLayout(row);
    m_status = new QLabel(kDownloading, this);
    m_status->hide();
    l->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar_Update"));
    m_progress->hide();
    l->addWidget(m_progress);
    l->addSpacing(14);
    AddSectionHeading(l, this, QStringLiteral("Optionen"));
    m_startup = new QCheckBox(QStringLiteral("Bei Programmstart prüfen"), this);
    m_startup->setObjectName(QStringLiteral("CheckBox_Update"));
    // Checked until the session's settingsLoaded signal delivers the stored value.
    m_startup->setChecked(true);
    l->addWidget(m_startup);
    AddSectionText(
        l, this,
        QStringLiteral("Überprüft beim Programmstart, ob eine neuere Version verfügbar ist."));
    l->addStretch(1);

    connect(m_download, &QPushButton::clicked, this, &UpdatePage::Button_Update_DownloadClick);
    connect(m_cancel, &QPushButton::clicked, this, &UpdatePage::Button_Update_CancelClick);
    connect(m_startup, &QCheckBox::clicked, this,
            [this](bool on) { m_session.settings().UpdateCheckAtStart = on; });
    connect(&session, &Session::settingsLoaded, this,
            [this] { m_startup->setChecked(m_session.settings().UpdateCheckAtStart); });
    connect(&session, &Session::aboutToSaveSettings, this,
            [this] { m_session.settings().UpdateCheckAtStart = m_startup->isChecked(); });
    connect(&session, &Session::updateCheckRequested, this, &UpdatePage::startupCheck);

    connect(m_info, &HTTPGet::doneString, this, &UpdatePage::HTTPGetDoneString);
    // A failed request for the information shows nothing; the values stay.
    connect(m_file, &HTTPGet::progress, this, &UpdatePage::HTTPGetUpdateProgress);
    connect(m_file, &HTTPGet::doneFile, this, &UpdatePage::HTTPGetUpdateDoneFile);
    connect(m_file, &HTTPGet::error, this, &UpdatePage::HTTPGetUpdateError);
}

UpdatePage::~UpdatePage() = default;

QString UpdatePage::downloadFile() const {
    return m_session.AppData_Path + QStringLiteral("mwerk.exe");
}

// The file name is resolved against the server URL, so a server URL without a trailing slash would
// have its last path part replaced.
void UpdatePage::check() {
    m_info->getString(m_server.resolved(QUrl(QStringLiteral("update.ini"))));
}

void UpdatePage::startupCheck() {
    // Only the startup check asks about the connection; an explicit check() always sends the
    // request.
    if (!m_connected || m_connected()) {
        check();
    }
}

void UpdatePage::HTTPGetDoneString(const QString& text) {
    const UpdateVerdict v = EvaluateUpdate(text, ThisVersion());
    // A failed evaluation shows "Fehlgeschlagen." in all three values and keeps the previous
    // expected hash.
    if (!v.ok) {
        m_current->setText(kFailed);
        m_offered->setText(kFailed);
        m_size->setText(kFailed);
        return;
    }
    m_current->setText(v.info.ThisVersion);
    m_offered->setText(v.offeredDisplay);
    m_size->setText(v.info.NetVersionSize);
    m_expectedSha256 = v.info.Sha256;
    QFont font = m_status->font();
    QPalette pal = m_status->palette();
    if (v.newer) {
        // While a file download is still running, the button stays hidden, so a second download
        // cannot start.
        m_download->setVisible(!m_file->busy());
        m_status->setText(kDownloading);
        font.setBold(false);
        pal.setColor(QPalette::WindowText, Qt::black);
        m_status->setFont(font);
        m_status->setPalette(pal);
        // Brings the page forward only when both callbacks are set and it is not already showing.
        if (m_isShowing && m_show && !m_isShowing()) {
            m_show();
        }
    } else {
        m_download->hide();
        m_status->setText(kNoNewer);
        font.setBold(true);
        pal.setColor(QPalette::WindowText, Qt::blue);
        m_status->setFont(font);
        m_status->setPalette(pal);
        m_status->show();
    }
}

void UpdatePage::Button_Update_DownloadClick() {
    m_download->hide();
    // The bar's maximum comes from the displayed size text and is at least 1, so the range is
    // never empty.
    m_progress->setRange(0, qMax(1, DownloadMaximum(m_size->text())));
    m_progress->setValue(0);
    m_status->setText(kDownloading);
    m_status->show();
    m_progress->show();
    m_cancel->show();
    // Clears the flag a cancel may have set, so errors of this new download are reported.
    NoHTTPErr = false;
    // An older download is removed first; otherwise a leftover file at that path could stay.
    QFile::remove(downloadFile());
    m_file->getFile(m_server.resolved(QUrl(QStringLiteral("mwerk.exe"))), downloadFile());
}

void UpdatePage::HTTPGetUpdateProgress(qint64 received) {
    // Bytes are counted in units of 1024 and clamped to the maximum: 5,242,880 bytes received
    // gives 5120.
    m_progress->setValue(int(qMin<qint64>(received / 1024, m_progress->maximum())));
}

void UpdatePage::hideTransfer() {
    m_status->hide();
    m_progress->hide();
    m_cancel->hide();
}

void UpdatePage::failed(const QString& text) {
    hideTransfer();
    m_session.prompter().warning(QStringLiteral("Merkwerk"), text);
}

void UpdatePage::HTTPGetUpdateDoneFile(const QString& fileName, qint64 size) {
    // A file that is too small counts as a failed download and is deleted.
    if (size <= kMinimumDownload) {
        QFile::remove(fileName);
        failed(kDownloadFailed);
        return;
    }
    // Nothing downloaded is opened unless it is exactly what the server announced.
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    file.close();
    // An empty announced hash also rejects the file. toHex gives lowercase hex and the comparison
    // is case-sensitive, so the announced value must be lowercase hex.
    if (!read || m_expectedSha256.isEmpty() ||
        QString::fromLatin1(hash.result().toHex()) != m_expectedSha256) {
        QFile::remove(fileName);
        failed(kNotVerified);
        return;
    }
    if (!m_shell.open(fileName)) {
        failed(kNotOpened + fileName);
        return;
    }
    // Only after the downloaded file was opened successfully does the program ask to quit.
    emit quitRequested();
}

void UpdatePage::HTTPGetUpdateError() {
    // Set by a cancel, so the error from the deliberate abort shows no warning.
    if (NoHTTPErr) {
        return;
    }
    m_file->abort();
    failed(kDownloadFailed);
}

void UpdatePage::Button_Update_CancelClick() {
    NoHTTPErr = true;
    m_file->abort();
    hideTransfer();
    // Asks for the information again; HTTPGetDoneString then shows the Download button again once
    // the aborted transfer is no longer busy.
    check();
}

}  // namespace mw
