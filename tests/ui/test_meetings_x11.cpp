// Pictures of the meeting windows under Xvfb, saved to
// <build>/screenshots/meeting-*.png for review (not kept in the tree).
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

class TestMeetingsX11 : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_outDir;
    void save(QWidget& w, const char* name)
    {
        QVERIFY(w.grab().save(m_outDir + "/meeting-" + name + ".png"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QDir::setCurrent(m_home.path());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void windows()
    {
        MeetingList list(nullptr, m_home.filePath("test.db"), [](const QString&, const QString&) {});
        MeetingMinutes* m = list.minutes();
        m->toggleRecording();
        m->updateMeetingContent(true, QStringLiteral("大家好，今天讨论第三季度的发布计划。首先请产品组介绍进展。"),
                                QZASRResultType::Continue);
        m->toggleRecording();
        m->updateTranslation(QStringLiteral("Hello everyone, today we discuss the Q3 release plan."));
        m->summaryBox()->setHtml(QStringLiteral("<h3>要点</h3><ul><li>第三季度发布</li><li>产品组汇报</li></ul>"));
        emit m->tranlateFinish(QStringLiteral("第二次会议：预算评审"), QStringLiteral("Budget review"));
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        save(*m, "minutes");
        m->hide();
        list.resize(900, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.table()->rowCount(), 2);
        save(list, "list");
    }
};

QTEST_MAIN(TestMeetingsX11)
#include "test_meetings_x11.moc"
