#pragma once
#include "platform/system/codesignature.h"
#include "widgets/framelesswindow.h"

#include <QJsonValue>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFile;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;

namespace el {
class Button;
}

// Asks the maker's update service for a newer release, and on request
// downloads its installer to "Update.exe" in the program directory, checks
// its code signature against the pinned publisher (on a pool thread), starts
// it and quits once the launcher reports the start; a failed start keeps the
// program and the verified installer. One per process; a frameless tool
// window above the others, whose warning boxes open above it.
class UpdateDialogue : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    static std::shared_ptr<UpdateDialogue> instance(QWidget* parent = nullptr);
    explicit UpdateDialogue(QWidget* parent = nullptr);
    ~UpdateDialogue() override;

    // Bounds of the version query and of a download that receives nothing
    // for a while (15 s and 30 s); tests shorten them.
    void setTimeouts(int queryMs, int downloadStallMs);
    // How long the installer's launcher is given to report (10 s).
    void setLaunchBound(int ms);
    // Moves the dialog to the middle of window (the main window), whole on
    // its screen; without a visible window, to the middle of the screen
    // under the pointer.
    void placeOver(const QWidget* window);

    void checkUpdate(const QString& currentVersion);
    void parseUpdateReply(const QByteArray& body);

    // What one reply to the version query says, read without the window.
    struct UpdateReply
    {
        enum Kind { Error, Newer, UpToDate };
        Kind kind = Error;
        QString status;   // Error: the reason; Newer: the version shown
        QString address;  // Newer: the installer's address
    };
    static UpdateReply readUpdateReply(const QByteArray& body, const QString& currentVersion);

    // Orders two dotted versions component by component ("5.0.54" < "5.1.0");
    // a missing component counts as 0. Negative, 0 or positive as a is older,
    // equal or newer; *ok false when either is not a dotted number.
    static int compareVersions(const QString& a, const QString& b, bool* ok = nullptr);
    // Whether the service's "versions" names a release newer than current.
    // A dotted text compares by component; a plain number is the service's
    // integer form, which counts the current version with its dots removed.
    static bool isNewerRelease(const QString& current, const QJsonValue& versions);

    QLabel* statusLabel() const { return m_statusLabel; }
    el::Button* downloadButton() const { return m_startButton; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QString downloadAddress() const { return m_downloadAddress; }
    // What the download button started: the transfer, then the signature
    // check of what it fetched, then the installer's start.
    enum Stage { Idle, Downloading, Checking, Starting };
    Stage stage() const { return m_stage; }
    // True until that ends (started, refused or failed).
    bool isDownloading() const { return m_stage != Idle; }
    QString installerPath() const;

signals:
    // The verified installer was started; the program quits next.
    void installerStarted(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void finishedSlot(QNetworkReply* reply);
    void on_startButton_clicked();
    void replyFinished(QNetworkReply* reply);
    void loadError(QNetworkReply::NetworkError error);
    void loadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void readContent();

private:
    void retranslateUi();
    void warn(const QString& text);
    void showTransferError(QNetworkReply* reply, const QString& reason);
    void setStatus(const QString& text);
    void finishDownload(QNetworkReply* reply);
    void checkSignature(const QString& path);
    void signatureChecked(const QString& path, const platform::CodeSignatureResult& check);
    void installerLaunched(const QString& path, bool started, const QString& detail);
    // A status of the version query or the transfer.
    void showStatus(const char* source, const QString& argument);
    // The status while checking or starting, and the one from before (or
    // what came meanwhile).
    void showProgress(const char* source);
    void restoreStatus();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    el::Button* m_startButton = nullptr;
    QNetworkAccessManager* m_queryManager = nullptr;
    QPointer<QNetworkReply> m_queryReply;
    QString m_currentVersion;
    QNetworkAccessManager* m_downloadManager = nullptr;
    QNetworkReply* m_downloadReply = nullptr;
    QFile* m_installerFile = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QString m_downloadAddress;
    int m_queryTimeoutMs;
    int m_downloadStallMs;
    int m_launchBoundMs;
    Stage m_stage = Idle;
    // The status as a source text and its argument, so that a language
    // change can re-translate it.
    const char* m_statusSource = nullptr;
    QString m_statusArgument;
    const char* m_savedStatusSource = nullptr;
    QString m_savedStatusArgument;
};
