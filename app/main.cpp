#include "base/appdir.h"
#include "base/options.h"
#include "base/logging.h"
#include "base/servicesettings.h"
#include "app/singleapplication.h"
#include "base/startup.h"
#include "device/msbc.h"
#include "platform/cef/qcefconfig.h"
#include "platform/cef/qcefcontext.h"
#include "platform/crashdump/crashdump.h"
#include "ui/downloadmanager.h"
#include "ui/mainwindow.h"
#include "widgets/el/awesome.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <curl/curl.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

namespace {

const char kVersion[] = "5.0.54";

} // namespace

int main(int argc, char** argv)
{
    // Messages before the handler is chosen in step 4 (the read of isLog may
    // warn about option.ini) go to standard error as always and, with file
    // logging on, to Log.txt once it is chosen.
    keepEarlyMessages();

    // 0. fontconfig reads its configuration and font caches (milliseconds)
    // at the first font lookup, which the main window's layout makes before
    // the window shows. That first step runs on a thread of its own while
    // the application object is made; fontconfig's initialisation is thread
    // safe, and a lookup that comes first does the same work itself.
    std::thread fontconfigInit([] { FcInit(); });
    struct Joiner
    {
        std::thread& thread;
        ~Joiner() { thread.join(); }
    } joinFontconfigInit{fontconfigInit};

    // 1. Before the application object exists.
    qputenv("QT_MULTIMEDIA_PREFERRED_PLUGINS", "windowsmediafoundation");
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // 2. The application object.
    SingleApplication app(argc, argv);

    // 3. Application font.
    const int fontId = QFontDatabase::addApplicationFont(
        QStringLiteral(":/resources/fonts/AlibabaPuHuiTi-3-55-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        QApplication::setFont(QFont(families.first()));

    // 4. Message handler.
    const bool fileLog = Options::fileLogging();
    qDebug() << "program init 1:" << fileLog;
    if (fileLog) {
        qDebug() << "program init 1";
        installMessageHandler(fileMessageHandler);
    } else {
        qDebug() << "program init 2";
        installMessageHandler(consoleMessageHandler);
    }
    qDebug().noquote() << "\n\n\n\n\n\n\nprogram init" << kVersion << QSysInfo::prettyProductName();

    // 5. A second instance stops here.
    if (app.isRunning())
        return 1;

    // 6. Crash dumps.
    CrashDumpHandler::instance()->setDumpPath(appDir() + QStringLiteral("/Dump/"));

    // 7. Style sheet.
    {
        QFile qss(QStringLiteral(":/resources/style/appstyles.qss"));
        QString style;
        if (qss.open(QIODevice::ReadOnly))
            style = QString::fromUtf8(qss.readAll());
        app.setStyleSheet(style);
    }

    // 8. Translation; 9. first-run defaults of the interface language.
    QTranslator translator;
    const QString sysLang = setupTranslation(translator, languageOnlySystemLocaleName());
    app.installTranslator(&translator);
    if (checkFirstRunByFile(QStringLiteral("main")))
        applyLanguageDefaults(sysLang);

    // 10. The icon font.
    el::Awesome::instance()->initFontAwesome();

    // 11. The program lives in the tray; only the exit command ends it.
    app.setQuitOnLastWindowClosed(false);

    // 12. The mouse-audio decoder.
    msbcDecoder();

    // 13. The embedded browser. Its pages may use the bridge only from the
    // maker's sites of service.ini (and local pages). Only the configuration
    // happens here: the engine starts when a web page is first shown.
    QCefConfig config;
    config.setUserAgent(QStringLiteral("QCefViewTest"));
    config.setLogLevel(0);
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    config.setBackgroundColor(Qt::lightGray);
    config.setWindowlessRenderingEnabled(true);
    config.addCommandLineSwitch(QStringLiteral("use-mock-keychain"));
    config.addCommandLineSwitchWithValue(QStringLiteral("renderer-process-limit"), QStringLiteral("1"));
    config.setCachePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    qDebug() << "QLocale::system12" << sysLang;
    config.setLocale(sysLang);
    config.setAcceptLanguageList(sysLang);
    qDebug() << "acc :" << config.acceptLanguageList();
    for (const QString& site : {ServiceSettings::helpSite(), ServiceSettings::aiWebApp(),
                                ServiceSettings::aiNavPage(), ServiceSettings::meetingSite(),
                                ServiceSettings::cloudSite(), ServiceSettings::adminServer(),
                                ServiceSettings::contentServer()}) {
        if (!site.isEmpty())
            config.addAllowedOrigin(site);
    }
    QCefContext cefContext(&app, argc, argv, &config);

    // 14. libcurl is loaded and initialised by its first call
    // (base/curlloader.cpp).
    qDebug() << "curl global init on first use";

    // 15. The main window.
    auto window = std::make_unique<MainWindow>();
    app.mainWindow = window.get();
    window->show();
    // Qt's TLS defaults (protocols, the extra CA of service.ini) with the
    // first turn of the event loop, once the window's map request has gone
    // out: nothing has used Qt's TLS yet (libcurl has its own), and loading
    // the TLS library held up the window.
    QTimer::singleShot(0, &app, [] { ServiceSettings::applyTlsDefaults(); });
    app.exec();

    // Shutdown, in reverse order. Background transfers on the pool finish
    // before libcurl is cleaned up.
    window.reset();
    // Downloads still running end before the browser context does.
    DownloadManager::shutdown();
    QThreadPool::globalInstance()->waitForDone();
    curl_global_cleanup();
    qInstallMessageHandler(nullptr);
    return 0;
}
