/*
 * Checks that log output goes where LogWidget's switch and buttons send it, judged by the
 * installed Qt message handler, the window's outputFlag and the text in its view. The handler is
 * global to the process, so the tests that change it end with qInstallMessageHandler(nullptr),
 * which brings back Qt's default.
 */
#include "widgets/logwidget.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Qt has no getter for the handler, so this installs the default to learn the old one and puts
// that back at once.
QtMessageHandler currentHandler()
{
    QtMessageHandler h = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(h);
    return h;
}

// Calls the handler directly, so the result doesn't depend on which one is installed.
void logOnce(const QString& message)
{
    QMessageLogContext ctx;
    fileMessageHandler(QtDebugMsg, ctx, message);
}
} // namespace

class TestLogWidget : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }

    // The switch takes effect at once both ways, with or without a log
    // window.
    void logSwitchWithoutWindow()
    {
        qInstallMessageHandler(consoleMessageHandler);
        QVERIFY(!LogWidget::instance());
        LogWidget::logSwitch(true);
        QVERIFY(currentHandler() == QtMessageHandler(fileMessageHandler));
        // The file is read while the handler is still in use, so the line must be on disk without
        // waiting for a close.
        qDebug() << "written at once";
        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("written at once"));
        log.close();
        LogWidget::logSwitch(false);
        QVERIFY(currentHandler() == QtMessageHandler(consoleMessageHandler));
        LogWidget::logSwitch(true);
        QVERIFY(currentHandler() == QtMessageHandler(fileMessageHandler));
        qInstallMessageHandler(consoleMessageHandler);

        LogWidget w;
        LogWidget::logSwitch(true);
        QVERIFY(currentHandler() == QtMessageHandler(fileMessageHandler));
        QCOMPARE(w.outputFlag(), 1);
        LogWidget::logSwitch(false);
        QVERIFY(currentHandler() == QtMessageHandler(consoleMessageHandler));
        qInstallMessageHandler(nullptr);
    }

    void buttonsChooseHandlers()
    {
        LogWidget w;
        QCOMPARE(LogWidget::instance(), &w);
        w.on_radioButton_ToFile_clicked();
        QCOMPARE(w.outputFlag(), 1);
        QVERIFY(currentHandler() == QtMessageHandler(fileMessageHandler));
        // The window choice keeps fileMessageHandler installed; the flag, 0 instead of 1, makes
        // the difference.
        w.on_radioButton_toControl_clicked();
        QCOMPARE(w.outputFlag(), 0);
        QVERIFY(currentHandler() == QtMessageHandler(fileMessageHandler));
        w.on_radioButton_ToDebug_clicked();
        QVERIFY(currentHandler() == QtMessageHandler(consoleMessageHandler));
        qInstallMessageHandler(nullptr);
    }

    void windowChoiceFeedsView()
    {
        LogWidget w;
        w.on_radioButton_toControl_clicked();
        logOnce(QStringLiteral("shown in window"));
        QTRY_VERIFY(w.view()->toPlainText().endsWith(QStringLiteral("<<Debug>>  0  shown in window")));
        w.on_radioButton_ToFile_clicked();
        logOnce(QStringLiteral("file only"));
        // Gives a queued line time to arrive; without the wait the check could pass too early.
        QTest::qWait(20);
        QVERIFY(!w.view()->toPlainText().contains(QStringLiteral("file only")));
        qInstallMessageHandler(nullptr);
    }

    void viewEmptiesPastLimit()
    {
        LogWidget w;
        // 2097153 is 2 * 1024 * 1024 + 1. The next call drops this text whole instead of trimming
        // it, and later lines are appended as usual.
        w.showLog(QString(2097153, QLatin1Char('a')));
        w.showLog(QStringLiteral("next"));
        QCOMPARE(w.view()->toPlainText(), QStringLiteral("next"));
        w.showLog(QStringLiteral("more"));
        QCOMPARE(w.view()->toPlainText(), QStringLiteral("next\nmore"));
    }
};

QTEST_MAIN(TestLogWidget)
#include "test_logwidget.moc"
