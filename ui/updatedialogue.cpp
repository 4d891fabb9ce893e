/*
 * Asks the admin server for a newer release, downloads its installer, has the signature checked,
 * launches it and then quits the application. The work runs through callbacks: checkUpdate sends
 * the query, finishedSlot evaluates the answer and may offer the start button, the button begins
 * the transfer, and replyFinished passes the closed file on to the signature check and the launch.
 * m_stage records how far an installer has come, and each failure sets it back to Idle so that the
 * user can try again. A new query may run beside a download; it then leaves the download address
 * alone.
 */
#include "ui/updatedialogue.h"

#include "base/appdir.h"
#include "base/servicesettings.h"
#include "platform/system/codesignature.h"
#include "platform/system/shellopen.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/messagebox.h"

#include <cmath>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These stay untranslated source texts; setStatus runs them through tr on each display, so a shown
// status can change its language. The pointers also serve as identities: showProgress compares
// kVerifying and kStarting by address, so callers must pass these constants and not an equal
// literal.
const char* const kChecking = QT_TRANSLATE_NOOP("UpdateDialogue", "正在检查...");
const char* const kNewer = QT_TRANSLATE_NOOP("UpdateDialogue", "检测到有最新的版本：");
const char* const kUpToDate = QT_TRANSLATE_NOOP("UpdateDialogue", "已经是最新的了");
const char* const kNetworkError = QT_TRANSLATE_NOOP("UpdateDialogue", "网络错误：");
const char* const kNoAnswer = QT_TRANSLATE_NOOP("UpdateDialogue", "网络错误：服务器没有响应");
const char* const kNotConfigured = QT_TRANSLATE_NOOP("UpdateDialogue", "更新服务未配置");
const char* const kFound = QT_TRANSLATE_NOOP("UpdateDialogue", "检查到新版了");
const char* const kVerifying = QT_TRANSLATE_NOOP("UpdateDialogue", "正在校验安装程序的签名...");
const char* const kStarting = QT_TRANSLATE_NOOP("UpdateDialogue", "正在启动安装程序...");

constexpr int kQueryTimeoutMs = 15000;
// A download that receives nothing for this long is given up.
constexpr int kDownloadStallMs = 30000;

QString errorName(QNetworkReply::NetworkError error)
{
    // valueToKey returns null for a value outside the enum, which gives an empty name here.
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// The version numbers of a dotted text, or nothing when it is not one.
QList<qlonglong> versionParts(const QString& text, bool* ok)
{
    QList<qlonglong> parts;
    *ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return parts;
    // One bad piece refuses the whole text. "1.2.10" gives 1, 2, 10, while "1..2" and "1.2."
    // contain an empty piece, which is no number.
    for (const QString& p : t.split(QLatin1Char('.'))) {
        bool n = false;
        const qlonglong v = p.toLongLong(&n);
        // toLongLong accepts a sign, so the prefix is tested as well: "-0" parses to 0 and would
        // pass the test for negative values.
        if (!n || v < 0 || p.startsWith(QLatin1Char('+')) || p.startsWith(QLatin1Char('-')))
            return {};
        parts << v;
    }
    *ok = true;
    return parts;
}

} // namespace

namespace {
std::shared_ptr<UpdateDialogue> g_dialogue;
// Widgets must go before the application object: the process-wide dialog
// is released among the application's clean-up routines.
void releaseDialogue() { g_dialogue.reset(); }
} // namespace

std::shared_ptr<UpdateDialogue> UpdateDialogue::instance(QWidget* parent)
{
    // The parent matters only for the call that creates the dialog; later calls get the existing
    // one, whatever they pass. The clean-up routine is registered along with the creation.
    if (!g_dialogue) {
        g_dialogue = std::make_shared<UpdateDialogue>(parent);
        qAddPostRoutine(releaseDialogue);
    }
    return g_dialogue;
}

UpdateDialogue::UpdateDialogue(QWidget* parent)
    : FramelessWindow<QWidget>(false, parent, true), m_queryTimeoutMs(kQueryTimeoutMs),
      m_downloadStallMs(kDownloadStallMs), m_launchBoundMs(platform::kShellOpenBoundMs)
{
    setObjectName(QStringLiteral("UpdateDialogue"));
    // Above other windows, but managed by the window manager: on X11 a
    // tool-tip window bypasses it and stays above every window it manages,
    // this dialog's own warning boxes included.
    makeFloatingToolWindow();
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));
    setContentsMargins(14, 14, 14, 14);
    setFixedSize(300, 230);

    // Queries and downloads have a manager each, so the finished signal of one kind never arrives
    // in the slot of the other.
    m_queryManager = new QNetworkAccessManager(this);
    connect(m_queryManager, &QNetworkAccessManager::finished, this, &UpdateDialogue::finishedSlot);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget;
    outer->addWidget(panel);
    setTitleBarWidgets({panel});
    el::addFrameShadow(panel);

    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignTop);

    auto* titleRow = new QHBoxLayout;
    m_iconLabel = new QLabel;
    m_iconLabel->setFixedSize(30, 30);
    m_iconLabel->setPixmap(el::Awesome::instance()->icon(QStringLiteral("fa-light fa-desktop")).pixmap(30, 30));
    titleRow->addWidget(m_iconLabel);
    m_titleLabel = new QLabel;
    m_titleLabel->setStyleSheet(QStringLiteral("font-size: 18px"));
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch();
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("closeButton"));
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(el::closeGlyphIcon());
    close->setIconSize(QSize(30, 30));
    close->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 1px }"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    column->addStretch();
    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setStyleSheet(QStringLiteral("font-size: 18px;"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    column->addWidget(m_statusLabel);
    column->addStretch();
    m_progressBar = new QProgressBar;
    m_progressBar->setRange(0, 100);
    // Only a starting value: a click on the start button resets it to 0, and checkUpdate shows the
    // bar just while a download is running.
    m_progressBar->setValue(50);
    m_progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar {   border: 2px solid grey;   border-radius: 5px;   text-align: center;}"
        "QProgressBar::chunk {   background-color: #05B8CC;   width: 10px;}"));
    column->addWidget(m_progressBar);
    m_startButton = new el::Button(QString(), el::Button::BT_Primary);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    connect(m_startButton, &QPushButton::clicked, this, &UpdateDialogue::on_startButton_clicked);
    column->addWidget(m_startButton);

    m_downloadManager = new QNetworkAccessManager(this);
    connect(m_downloadManager, &QNetworkAccessManager::finished, this, &UpdateDialogue::replyFinished);

    // Has to be set before retranslateUi, which ends in setStatus and translates this pointer.
    m_statusSource = kFound;
    retranslateUi();
}

UpdateDialogue::~UpdateDialogue()
{
    // Aborting makes the reply finish, which can call back into this dialog. It is done here,
    // while the members and widgets still exist, and not left to the destruction of the child
    // objects.
    if (m_downloadReply) {
        m_downloadReply->abort();
        m_downloadReply = nullptr;
    }
    delete m_installerFile;
}

QString UpdateDialogue::installerPath() const
{
    // One fixed path is used for writing, checking and launching, so each new download overwrites
    // the previous installer.
    return appDir() + QStringLiteral("/Update.exe");
}

void UpdateDialogue::retranslateUi()
{
    m_titleLabel->setText(tr("检查更新"));
    m_startButton->setText(tr("立即下载"));
    // The null string keeps the current argument, such as the version number after the text, and
    // renews only the translated part.
    setStatus(QString());
}

void UpdateDialogue::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessWindow<QWidget>::changeEvent(event);
}

void UpdateDialogue::setStatus(const QString& argument)
{
    // Null and empty differ here: a null argument leaves the old one in place, an empty one clears
    // it. Callers that want no argument must therefore pass an empty string that is not null.
    if (!argument.isNull())
        m_statusArgument = argument;
    m_statusLabel->setText(tr(m_statusSource) + m_statusArgument);
}

// Nothing in the dialog cancels a running transfer: a cancelled one ran
// into its time-out, which Qt reports as "Operation canceled".
void UpdateDialogue::showTransferError(QNetworkReply* reply, const QString& reason)
{
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        showStatus(kNoAnswer, QStringLiteral(""));
        return;
    }
    showStatus(kNetworkError, reason);
}

void UpdateDialogue::warn(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, tr("错误"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("updateWarning"));
    // A transient of the dialog, in its layer: above it.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the code after warn continues while the box is still showing; the
    // box deletes itself when closed.
    box->open();
}

void UpdateDialogue::setTimeouts(int queryMs, int downloadStallMs)
{
    // The limits are copied into a request when it is made, so new values apply to the next query
    // or download and not to a running one.
    m_queryTimeoutMs = queryMs;
    m_downloadStallMs = downloadStallMs;
}

void UpdateDialogue::setLaunchBound(int ms)
{
    m_launchBoundMs = ms;
}

void UpdateDialogue::placeOver(const QWidget* window)
{
    QScreen* screen = nullptr;
    QRect area;
    // The dialog is centred over a visible window. Without one it goes to the middle of the screen
    // under the cursor, or of the primary screen when the cursor is on none.
    if (window && window->isVisible()) {
        screen = window->screen();
        area = window->frameGeometry();
    } else {
        screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            area = screen->availableGeometry();
    }
    if (!screen)
        return;
    QRect r(QPoint(0, 0), frameGeometry().size());
    r.moveCenter(area.center());
    // Whole on the window's screen, even when the window is partly off it.
    const QRect avail = screen->availableGeometry();
    // QRect::right() is left plus width minus 1, hence the + 1. On a screen from 0 to 1919 a
    // dialog 300 wide may start at 1620 at most, so one that would start at 1750 is moved back to
    // 1620. The qMax keeps the bounds in order when the dialog is larger than the screen; it then
    // starts at the left or top edge.
    r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() + 1 - r.width())));
    r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() + 1 - r.height())));
    move(r.topLeft());
}

void UpdateDialogue::checkUpdate(const QString& currentVersion)
{
    // Kept because the answer arrives later, and parseUpdateReply compares it with this version.
    m_currentVersion = currentVersion;
    show();
    m_progressBar->setVisible(isDownloading());
    // Until this query answers with a newer release there is nothing to
    // download; a running download keeps its own address.
    m_startButton->hide();
    if (!isDownloading())
        m_downloadAddress.clear();
    // Aborting also finishes the old query, and finishedSlot may then write a no-answer status.
    // That is why it comes before the showStatus calls below, which replace such a text.
    if (m_queryReply)
        m_queryReply->abort();

    const QString admin = ServiceSettings::adminServer();
    const QString key = ServiceSettings::updateProductKey();
    if (admin.isEmpty() || key.isEmpty()) {
        qWarning() << "update service is not configured";
        showStatus(kNotConfigured, QStringLiteral(""));
        return;
    }
    showStatus(kChecking, QStringLiteral(""));
    QUrl url(admin + QStringLiteral("/api/app/v1/packageUpdate"));
    // The key is percent-encoded so that a character such as '&' or '#' in it cannot end the
    // parameter early.
    url.setQuery(QStringLiteral("p_key=") + QString::fromLatin1(QUrl::toPercentEncoding(key)));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(m_queryTimeoutMs);
    m_queryReply = m_queryManager->get(request);
}

void UpdateDialogue::finishedSlot(QNetworkReply* reply)
{
    // Deleted later because the reply is still in use, both by this function and by the signal
    // that called it.
    reply->deleteLater();
    if (reply != m_queryReply)
        return; // an aborted earlier query
    // Cleared before the answer is evaluated, so a following checkUpdate does not abort a reply
    // that has already finished.
    m_queryReply = nullptr;
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "update query headers" << reply->rawHeaderList() << "body length" << body.size();
        qDebug() << QStringLiteral("found error status code: %1\n").arg(errorName(reply->error()));
        qDebug() << "Failed: " << reply->errorString();
        showTransferError(reply, reply->errorString());
        return;
    }
    qDebug() << "aiui:" << body;
    parseUpdateReply(body);
}

// Works from its arguments alone and leaves the dialog untouched. The early returns keep the kind
// a fresh UpdateReply has and put the reason into status; the later ones set the kind themselves.
UpdateDialogue::UpdateReply UpdateDialogue::readUpdateReply(const QByteArray& body, const QString& currentVersion)
{
    UpdateReply reply;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        reply.status = err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not an object");
        return reply;
    }
    const QJsonObject root = doc.object();
    const QJsonValue code = root.value(QStringLiteral("code"));
    // Only the JSON number 200 passes, since toInt gives 0 for a string. Otherwise the status
    // joins code and message: 500 with "busy" becomes "500 busy", and a missing or null code is
    // shown as "-". Fifteen digits keep ordinary whole numbers free of an exponent.
    if (code.toInt() != 200) {
        QString text = code.isString() ? code.toString() : QString::number(code.toDouble(), 'g', 15);
        if (code.isUndefined() || code.isNull())
            text = QStringLiteral("-");
        const QString msg = root.value(QStringLiteral("msg")).toString();
        if (!msg.isEmpty())
            text += QLatin1Char(' ') + msg;
        reply.status = text;
        return reply;
    }
    // A missing level yields an empty object. versions is then undefined, isNewerRelease returns
    // false, and the reply counts as up to date.
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    const QJsonObject last = data.value(QStringLiteral("last_record")).toObject();
    const QJsonValue versions = last.value(QStringLiteral("versions"));
    if (!isNewerRelease(currentVersion, versions)) {
        reply.kind = UpdateReply::UpToDate;
        return reply;
    }
    reply.kind = UpdateReply::Newer;
    reply.status = versions.isString() ? versions.toString() : QString::number(versions.toDouble(), 'g', 15);
    // Taken over unchecked; on_startButton_clicked tests the address before using it.
    reply.address = last.value(QStringLiteral("apk_url")).toString();
    return reply;
}

void UpdateDialogue::parseUpdateReply(const QByteArray& body)
{
    qDebug() << "update reply length" << body.size();
    const UpdateReply reply = readUpdateReply(body, m_currentVersion);
    switch (reply.kind) {
    case UpdateReply::Error:
        qDebug() << "update reply refused";
        showStatus(kNetworkError, reply.status);
        return;
    case UpdateReply::Newer:
        qDebug() << "newer release" << reply.status << "; current" << m_currentVersion;
        // Only an address of this newer release is kept.
        if (!isDownloading())
            m_downloadAddress = reply.address;
        showStatus(kNewer, reply.status);
        // During a download a newer release is announced, but the button stays hidden and the
        // address unchanged.
        m_startButton->setVisible(!isDownloading());
        return;
    case UpdateReply::UpToDate:
        if (!isDownloading())
            m_downloadAddress.clear();
        showStatus(kUpToDate, QStringLiteral(""));
        m_startButton->hide();
        return;
    }
}

int UpdateDialogue::compareVersions(const QString& a, const QString& b, bool* ok)
{
    bool okA = false, okB = false;
    const QList<qlonglong> pa = versionParts(a, &okA);
    const QList<qlonglong> pb = versionParts(b, &okB);
    if (ok)
        *ok = okA && okB;
    // The 0 returned here equals the result for equal versions, so only ok tells the two apart.
    if (!okA || !okB)
        return 0;
    // Parts are compared as numbers from the left, and value(i) supplies 0 past the end of the
    // shorter list. So "1.10" is above "1.9", and "1.2" equals "1.2.0".
    for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qlonglong x = pa.value(i), y = pb.value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool UpdateDialogue::isNewerRelease(const QString& current, const QJsonValue& versions)
{
    // The server may send a version in two forms. A dotted string is compared part by part; a
    // number, or a string without dots, is compared with the current version's digits joined
    // together. With "1.4.2" installed the local value is 142, so 143 is newer and 142 is not.
    if (versions.isString() && versions.toString().contains(QLatin1Char('.'))) {
        bool ok = false;
        const int order = compareVersions(versions.toString(), current, &ok);
        return ok && order > 0;
    }
    bool ok = false;
    qlonglong remote = 0;
    if (versions.isDouble()) {
        const double d = versions.toDouble();
        // Only whole numbers a qlonglong holds (2^53 keeps the conversion
        // exact and defined); anything else is no version.
        ok = d >= 0 && d <= 9007199254740992.0 && d == std::floor(d);
        remote = ok ? qlonglong(d) : 0;
    } else if (versions.isString()) {
        remote = versions.toString().trimmed().toLongLong(&ok);
    }
    if (!ok)
        return false;
    bool localOk = false;
    // Checked before the dots are removed, because afterwards a malformed "1..2" would look like a
    // proper 12.
    versionParts(current, &localOk);
    if (!localOk)
        return false;
    // Joined digits too long for a qlonglong make toLongLong fail, and the answer is then not
    // newer.
    const qlonglong local = QString(current).remove(QLatin1Char('.')).toLongLong(&localOk);
    return localOk && local < remote;
}

void UpdateDialogue::on_startButton_clicked()
{
    if (isDownloading())
        return; // one download at a time, into one file, until it is started or refused
    // The address is tested before any file is touched: strict parsing, https only, and a host
    // must be present.
    const QUrl url(m_downloadAddress, QUrl::StrictMode);
    if (m_downloadAddress.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https")
        || url.host().isEmpty()) {
        warn(tr("地址错误"));
        return;
    }
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_startButton->hide();

    // Opening with Truncate empties any installer left from an earlier attempt. If it fails,
    // m_stage has not been changed yet, so showing the button again is enough to allow another
    // try.
    m_installerFile = new QFile(installerPath());
    if (!m_installerFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete m_installerFile;
        m_installerFile = nullptr;
        m_progressBar->hide();
        m_startButton->show();
        warn(tr("无法创建文件"));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_downloadStallMs);
    // Redirects are followed, but not from https down to http, which would undo the scheme test
    // above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_stage = Downloading;
    m_downloadReply = m_downloadManager->get(request);
    connect(m_downloadReply, &QIODevice::readyRead, this, &UpdateDialogue::readContent);
    connect(m_downloadReply, &QNetworkReply::errorOccurred, this, &UpdateDialogue::loadError);
    connect(m_downloadReply, &QNetworkReply::downloadProgress, this, &UpdateDialogue::loadProgress);
}

void UpdateDialogue::readContent()
{
    // Each chunk goes to the file as it arrives, so the installer does not have to fit into memory
    // as a whole.
    if (m_downloadReply && m_installerFile)
        m_installerFile->write(m_downloadReply->readAll());
}

void UpdateDialogue::loadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    // Qt reports -1 when the total size is unknown; the bar then stays where it is. Despite its
    // name the first argument counts received bytes: 50 of 200 shows 25.
    if (bytesTotal > 0)
        m_progressBar->setValue(int(bytesSent * 100 / bytesTotal));
}

void UpdateDialogue::loadError(QNetworkReply::NetworkError error)
{
    // Only a log line: the finished signal follows an error as well, and replyFinished does the
    // clean-up.
    qDebug() << "Error: " << errorName(error);
}

void UpdateDialogue::replyFinished(QNetworkReply* reply)
{
    if (reply != m_downloadReply) {
        reply->deleteLater();
        return;
    }
    // Fetches what arrived after the last readyRead, so it must run before the file is closed.
    // Closing in turn comes before finishDownload, because the file is then removed, or checked
    // and started, by its path.
    readContent();
    qDebug() << "下载结束了。。。";
    m_installerFile->close();
    delete m_installerFile;
    m_installerFile = nullptr;
    m_downloadReply = nullptr;
    // The reply lives until control returns to the event loop, so finishDownload can still read
    // its error and status.
    reply->deleteLater();
    finishDownload(reply);
}

void UpdateDialogue::finishDownload(QNetworkReply* reply)
{
    const QString path = installerPath();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The absence of a network error is not enough: a status such as 204 is no error for Qt, yet
    // brings no installer.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        m_stage = Idle;
        // After a time-out the bar stays where the transfer stopped; other failures set it back to
        // 0.
        if (reply->error() != QNetworkReply::OperationCanceledError)
            m_progressBar->setValue(0);
        QFile::remove(path); // a partial installer is never started
        m_startButton->show();
        showTransferError(reply, reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                          : QStringLiteral("HTTP %1").arg(status));
        return;
    }
    // Without a known total size loadProgress never moved the bar, so the end is set here.
    m_progressBar->setValue(100);
    checkSignature(path);
}

void UpdateDialogue::showStatus(const char* source, const QString& argument)
{
    // While the installer is checked or started the dialog keeps saying so;
    // what the version query or the transfer has to say waits.
    if (m_stage == Checking || m_stage == Starting) {
        // Only the latest waiting message is kept; restoreStatus shows it if the check or the
        // launch fails.
        m_savedStatusSource = source;
        m_savedStatusArgument = argument;
        return;
    }
    m_statusSource = source;
    setStatus(argument);
}

void UpdateDialogue::showProgress(const char* source)
{
    // Saved only on entering the first of the two steps. Going from verifying to starting must not
    // store the verifying text, or a failed launch would bring that back.
    if (m_statusSource != kVerifying && m_statusSource != kStarting) {
        m_savedStatusSource = m_statusSource;
        m_savedStatusArgument = m_statusArgument;
    }
    m_statusSource = source;
    setStatus(QStringLiteral(""));
}

void UpdateDialogue::restoreStatus()
{
    m_statusSource = m_savedStatusSource;
    setStatus(m_savedStatusArgument);
}

// osslsigncode may take a while (up to a minute before it is given up): it
// runs on a pool thread while the dialog says that it checks.
void UpdateDialogue::checkSignature(const QString& path)
{
    m_stage = Checking;
    showProgress(kVerifying);
    // The settings are read here on the dialog's thread and copied into the task, so the pool
    // thread does not touch ServiceSettings.
    platform::CodeSignaturePolicy policy;
    policy.publisher = ServiceSettings::updatePublisher();
    policy.extraCaFile = ServiceSettings::updateCaFile();
    const QPointer<UpdateDialogue> self(this);
    QThreadPool::globalInstance()->start([self, path, policy] {
        const platform::CodeSignatureResult check = QFile::exists(path)
            ? platform::verifyCodeSignature(path, policy)
            : platform::CodeSignatureResult{false, QString(), QStringLiteral("no file")};
        // The result goes back through qApp's event queue, so it is handled on the application's
        // thread and does not need the dialog to exist. self is tested there, because the dialog
        // may have been destroyed during the check.
        QMetaObject::invokeMethod(
            qApp,
            [self, path, check] {
                if (self)
                    self->signatureChecked(path, check);
            },
            Qt::QueuedConnection);
    });
}

void UpdateDialogue::signatureChecked(const QString& path, const platform::CodeSignatureResult& check)
{
    // The file is removed before the warning opens, so a refused installer is gone by the time the
    // user reads about it. Idle and the visible button allow a new download.
    if (!check.trusted) {
        m_stage = Idle;
        qWarning() << "installer failed its signature check:" << check.error << "signer" << check.signer;
        QFile::remove(path);
        restoreStatus();
        m_progressBar->setValue(0);
        m_startButton->show();
        warn(tr("安装程序未通过签名校验，已删除，不会运行。"));
        return;
    }
    // Set before shellOpen, so query messages that arrive during the launch keep waiting in
    // showStatus.
    m_stage = Starting;
    showProgress(kStarting);
    const QPointer<UpdateDialogue> self(this);
    platform::shellOpen(
        path, appDir(), this,
        [self, path](bool started, const QString& detail) {
            if (self)
                self->installerLaunched(path, started, detail);
        },
        m_launchBoundMs);
}

void UpdateDialogue::installerLaunched(const QString& path, bool started, const QString& detail)
{
    m_stage = Idle;
    if (started) {
        // Emitted before quit, so directly connected receivers run while the application is still
        // up.
        emit installerStarted(path);
        QCoreApplication::quit();
        return;
    }
    // The program stays; the verified installer is kept for the user.
    qWarning() << "installer could not be started:" << detail;
    restoreStatus();
    // The button is offered again, but a click downloads anew and overwrites the installer whose
    // path the warning names.
    m_startButton->show();
    warn(tr("无法启动安装程序。已通过签名校验的安装程序保存在：\n%1").arg(QDir::toNativeSeparators(path)));
}
