// The notice of a failed meeting of the web meeting page under a real window
// manager (openbox, on an Xvfb display of the test's own): the box opens
// above the main window with the reason, its texts whole, in Chinese and in
// English. Pictures of it go to <build>/screenshots/ for review.
#include "base/startup.h"
#include "platform/win32/win32sim.h"
#include "tests/support/openboxdisplay.h"
#include "tests/support/textfit.h"
#include "ui/mainwindow.h"
#include "widgets/el/awesome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

OpenboxDisplay* g_display = nullptr;

// Whether upper is stacked above lower on the X server.
bool isAbove(QWidget* upper, QWidget* lower)
{
    const int u = g_display->stackingIndex(upper->winId());
    const int l = g_display->stackingIndex(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

} // namespace

class TestMeetingNoticeWm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_outDir;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY2(g_display && g_display->isRunning(), g_display ? qPrintable(g_display->error()) : "no display");
        QVERIFY(win32sim::install());
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
        {
            // The meeting service: a port where nothing listens.
            QSettings ini(m_home.filePath("service.ini"), QSettings::IniFormat);
            ini.setValue("aliyun/meetingHost", "127.0.0.1:9");
            ini.setValue("aliyun/meetingAppId", "tw-app-1");
            ini.setValue("aliyun/meetingApiKey", "sk-fake-meeting-key");
        }
        MainWindow::setDeviceProvider([] { return nullptr; });
        m_window.reset(new MainWindow);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->pageStack()->setCurrentIndex(MainWindow::PageWebMeeting);
    }
    void cleanupTestCase() { m_window.reset(); }

    void noticeAboveTheMainWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("start");
        QTest::newRow("zh_CN") << "zh_CN" << QStringLiteral("会议记录出错：");
        QTest::newRow("en_US") << "en_US" << QStringLiteral("Meeting recording failed: ");
    }
    void noticeAboveTheMainWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, start);
        QTranslator translator;
        QVERIFY(loadTavrikTranslation(translator, QLocale(language)));
        QCoreApplication::installTranslator(&translator);

        // The box runs its own event loop: it is looked at, pictured and
        // closed from there.
        bool above = false, closed = false;
        QString text;
        QStringList cut;
        QElapsedTimer waited;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (closed || !box || !box->isVisible())
                return;
            if (!waited.isValid())
                waited.start();
            above = isAbove(box, m_window.get());
            if (!above && waited.elapsed() < 5000)
                return;   // the window manager has not stacked it yet
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().startsWith(start))
                    text = label->text();
            cut = textfit::cutTexts(box);
            QTest::qWait(200);
            m_window->screen()->grabWindow(0).save(m_outDir + "/meeting-failed-notice-" + language + ".png");
            closed = true;
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        poll.start();

        // The page starts a meeting; the service cannot be reached.
        QWidget* page = m_window->page(MainWindow::PageWebMeeting);
        QVERIFY(QMetaObject::invokeMethod(page, "onInvokeMethod", Q_ARG(int, 1), Q_ARG(qint64, 0),
                                          Q_ARG(QString, QStringLiteral("startRecording")),
                                          Q_ARG(QVariantList, QVariantList{QVariantMap()})));
        QTRY_VERIFY_WITH_TIMEOUT(closed, 20000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        poll.stop();
        QVERIFY(above);
        QVERIFY2(text.size() > start.size(), qPrintable(text));
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    OpenboxDisplay display;
    g_display = &display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("TAVRIK_WIN32_BACKEND", "sim");
    QApplication app(argc, argv);
    TestMeetingNoticeWm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_meetingnotice_wm_x11.moc"
