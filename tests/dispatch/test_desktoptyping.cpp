#include "dispatch/desktoptyping.h"
#include "platform/win32/win32sim.h"
#include "tests/support/logcapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

class TestDesktopTyping : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TypingTaskQueue> m_queue;

private slots:
    void initTestCase() { QVERIFY(win32sim::install()); }
    void init()
    {
        win32sim::reset();
        m_queue = std::make_unique<TypingTaskQueue>();
        m_queue->setActions(desktopTypingActions());
        m_queue->setTiming({1, 1, 1, 1});
    }
    void cleanup() { m_queue.reset(); }

    void pasteSetsClipboardThenCtrlV()
    {
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({1, QStringLiteral("识别的文字"), 0});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("识别的文字"));
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11"));
    }

    void deleteSendsBackspacePairs()
    {
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({2, QString(), 3});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+08 -08 +08 -08 +08 -08"));
        for (const auto& k : win32sim::injectedKeys())
            QVERIFY(k.sendInput);
    }

    void failedBackspaceStopsDeleting()
    {
        LogCapture log;
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        win32sim::failNextInjections(1);
        m_queue->addTask({2, QString(), 3});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(win32sim::injectedKeyTrace(), QString());
        QVERIFY(log.contains(QStringLiteral("SendInput failed. Error: 50")));
    }
};

QTEST_MAIN(TestDesktopTyping)
#include "test_desktoptyping.moc"
