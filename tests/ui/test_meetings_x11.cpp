// Pictures of the meeting windows under Xvfb, saved to
// <build>/screenshots/meeting-*.png for review (not kept in the tree); the
// note of a failed translation in each interface language, with no text cut.
#include "base/startup.h"
#include "tests/support/textfit.h"
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "ui/systemsetting.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

// Both tests drive MeetingMinutes through a MeetingList on a database file under m_home, so the
// rows in the list and the text in the window come from the same run. initTestCase() has to come
// first: it sets the program directory, loads the icon font and makes the folder that save()
// writes to.
class TestMeetingsX11 : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_outDir;
    // QVERIFY returns from this helper alone. A picture that cannot be written marks the test as
    // failed, but the caller runs on and still hides its window.
    void save(QWidget& w, const char* name)
    {
        QVERIFY(w.grab().save(m_outDir + "/meeting-" + name + ".png"));
    }
    // A meeting of the window's record button, recorded to its end.
    static void recordMeeting(MeetingMinutes* m)
    {
        m->toggleRecording();
        // The text is handed in directly as a recognition result, so no sound and no speech
        // service are needed.
        m->updateMeetingContent(true, QStringLiteral("大家好，今天讨论第三季度的发布计划。首先请产品组介绍进展。"),
                                QZASRResultType::Continue);
        // The second toggle stops the recording. The EndOfAudio result comes after it with no
        // text, so the sentence above stays the meeting's only one.
        m->toggleRecording();
        m->updateMeetingContent(true, QString(), QZASRResultType::EndOfAudio);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QDir::setCurrent(m_home.path());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        // Without TAVRIK_BINARY_DIR the pictures go below the current directory, which is m_home
        // by now, and are deleted with it.
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void windows()
    {
        MeetingList list(nullptr, m_home.filePath("test.db"), [](const QString&, const QString&) {});
        MeetingMinutes* m = list.minutes();
        recordMeeting(m);
        m->updateTranslation(QStringLiteral("Hello everyone, today we discuss the Q3 release plan."));
        m->summaryBox()->setHtml(QStringLiteral("<h3>要点</h3><ul><li>第三季度发布</li><li>产品组汇报</li></ul>"));
        // Signals are public in Qt, so the test can emit the window's own signals to give the list
        // another finished meeting without recording one.
        emit m->meetingFinished(QStringLiteral("第二次会议：预算评审"));
        emit m->tranlateFinish(list.currentId(), QStringLiteral("Budget review"));
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        save(*m, "minutes");
        m->hide();
        list.resize(900, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // One row comes from recordMeeting() and one from the emitted meetingFinished;
        // recordMeeting() alone gives one row, as translationFailedNote() checks.
        QCOMPARE(list.table()->rowCount(), 2);
        save(list, "list");
    }

    void translationFailedNote_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* name : {"zh_CN", "en_US", "zh_HK", "ru_RU", "vi_VN", "es_ES", "id_ID", "ja_JP", "ko_KR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // A meeting stored at its end whose translation failed: the note under
    // the translation box says so.
    void translationFailedNote()
    {
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(loadTavrikTranslation(translator, QLocale(SystemSetting::translationLocaleFor(language))));
        // Installed before the windows are built, so that they take their texts from it.
        QCoreApplication::installTranslator(&translator);
        // Every language starts without a database, so the single row counted below is this run's
        // own meeting.
        QFile::remove(m_home.filePath("notes.db"));
        MeetingList list(nullptr, m_home.filePath("notes.db"), [](const QString&, const QString&) {});
        MeetingMinutes* m = list.minutes();
        recordMeeting(m);
        m->translationFailed(QStringLiteral("Server error: {\"code\":10163,\"message\":\"text too long\"}"));
        QCOMPARE(list.table()->rowCount(), 1);
        m->resize(1280, 720);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(!m->translationNote().isEmpty());
        // The source texts are Chinese: in any other language a note that still starts with them
        // was not translated.
        if (language != QLatin1String("zh_CN"))
            QVERIFY2(!m->translationNote().startsWith(QStringLiteral("翻译失败")), qPrintable(m->translationNote()));
        // The cut texts are collected while the window is shown but judged last. A failing check
        // returns at once, so the picture is saved, the window hidden and the translator removed
        // before it.
        const QStringList cut = textfit::cutTexts(m);
        save(*m, qPrintable(QStringLiteral("translation-failed-") + language));
        m->hide();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestMeetingsX11)
#include "test_meetings_x11.moc"
