// A voice input ends in the focused window of an X11 session: the dispatcher
// streams the audio to the fake dictation service, and the recognised text
// reaches a focused line edit through the clipboard and injected keys:
// pasted at the end (whole sentence) or typed piece by piece (dynamic); also
// when that window belongs to a busy application that handles each key late.
#include "dispatch/typingqueue.h"
#include "tests/support/voicefixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>

using namespace voicefixture;

class TestDispatchX11 : public QObject
{
    Q_OBJECT
    Services m_services;

    // A focused line edit, as the user's application.
    std::unique_ptr<QLineEdit> focusedEdit()
    {
        auto edit = std::make_unique<QLineEdit>();
        edit->setGeometry(20, 200, 400, 30);
        edit->show();
        edit->activateWindow();
        if (!QTest::qWaitForWindowActive(edit.get()))
            return nullptr;
        edit->setFocus();
        return edit;
    }

    // Another application, busy: it handles each key press delayMs late and
    // pastes from the clipboard when it handles the Ctrl+V.
    struct BusyApplication
    {
        QProcess process;
        QByteArray output;
        bool start(int delayMs)
        {
            const QString program = qEnvironmentVariable("TAVRIK_PASTE_TARGET");
            if (program.isEmpty())
                return false;
            QObject::connect(&process, &QProcess::readyReadStandardOutput,
                             [this] { output += process.readAllStandardOutput(); });
            process.start(program, {QString::number(delayMs)});
            return process.waitForStarted(5000)
                && QTest::qWaitFor([this] { return output.contains("ready\n"); }, 10000);
        }
        // Its text after its last change.
        QString text() const
        {
            QString last;
            for (const QByteArray& line : output.split('\n'))
                if (line.startsWith("text "))
                    last = QString::fromUtf8(QByteArray::fromHex(line.mid(5)));
            return last;
        }
        ~BusyApplication()
        {
            process.kill();
            process.waitForFinished(3000);
        }
    };

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    // Before the clipboard gets the next text, the busy application has read
    // the one before (it reads it only when it handles that Ctrl+V): the
    // whole text arrives, in order, typed piece by piece or pasted sentence
    // by sentence.
    void busyApplicationGetsTheWholeText_data()
    {
        QTest::addColumn<bool>("dynamic");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("dynamic typing, 150 ms a key") << true << 150;
        QTest::newRow("dynamic typing, 400 ms a key") << true << 400;
        QTest::newRow("whole sentences, 150 ms a key") << false << 150;
        QTest::newRow("whole sentences, 400 ms a key") << false << 400;
    }
    void busyApplicationGetsTheWholeText()
    {
        QFETCH(bool, dynamic);
        QFETCH(int, delayMs);
        BusyApplication target;
        QVERIFY2(target.start(delayMs), "the busy application did not start");
        FunControlCenter fcc;   // the process's typing queue, on the desktop
        fcc.setDynamicTyping(dynamic);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        using K = QZASRResultType;
        // The service corrects itself on the way; a hold of two utterances.
        const QList<QPair<K, QString>> results =
            dynamic ? QList<QPair<K, QString>>{{K::ShowText, "今天"},
                                               {K::ShowText, "今天天汽"},
                                               {K::ShowText, "今天天气"},
                                               {K::ShowText, "今天天气怎么样？"},
                                               {K::Finish, "今天天气怎么样？"}}
                    : QList<QPair<K, QString>>{{K::Finish, "今天天气"}, {K::Finish, "怎么样？"}};
        for (const auto& r : results) {
            fcc.meetProcessingRecognitionResults(true, r.second, r.first);
            QTest::qWait(60);
        }
        const QString expected = QStringLiteral("今天天气怎么样？");
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= (dynamic ? 1 : 2), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(target.text(), expected, 15000);
        QTest::qWait(2 * delayMs + 500);   // nothing late changes it
        QCOMPARE(target.text(), expected);
    }
    void init() { m_services.newDictation(); }

    void wholeSentenceIsPastedIntoTheFocusedWindow()
    {
        m_services.iat->addSession(sentence());
        auto edit = focusedEdit();
        QVERIFY(edit);
        FunControlCenter fcc;
        m_services.attach(fcc);
        fcc.setDynamicTyping(false);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), kSentence, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(edit->hasFocus());
    }

    void dynamicTypingTypesIntoTheFocusedWindow()
    {
        m_services.iat->addSession(sentence());
        auto edit = focusedEdit();
        QVERIFY(edit);
        edit->setText(QStringLiteral("前文："));
        edit->end(false);
        FunControlCenter fcc;   // the process's typing queue, on the desktop
        m_services.attach(fcc);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(edit->text(), QStringLiteral("前文：") + kSentence);
    }
};

QTEST_MAIN(TestDispatchX11)
#include "test_dispatch_x11.moc"
