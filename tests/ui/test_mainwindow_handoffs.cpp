// The main window's hand-offs end to end, against the fake OCR, translation
// and dictation services: Alt+X and the header's capture button open the
// capture tool, its picture is read by the OCR service and the text (or its
// translation) reaches the result dialog; a voice search runs the voice
// instruction its phrase matches.
#include "capture/screenview.h"
#include "device/input/globalmouse.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/tradialogue.h"
#include "platform/win32/win32sim.h"
#include "tests/support/dialogtexts.h"
#include "tests/support/urlsink.h"
#include "tests/support/voicefixture.h"
#include "ui/mainwindow.h"
#include "widgets/el/awesome.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>

using namespace voicefixture;

class TestMainWindowHandOffs : public QObject
{
    Q_OBJECT
    Services m_services;
    UrlSink m_sink;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_calls;

    static void mouse(ScreenView* view, QEvent::Type type, const QPoint& pos, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, view->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(win32sim::install());
        QVERIFY(m_services.start());
        m_services.newDictation();
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        m_sink.install();
        MainWindow::setDeviceProvider([] { return nullptr; });
        m_window.reset(new MainWindow);
        FunControlCenter* d = FunControlCenter::instance().data();
        shortCaptureDelays(*d);
        d->setCallTrace([this](const QString& call) { m_calls << call; });
        TraDialogue::instance()->setAutoHideDelay(60000);
    }
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        m_calls.clear();
        m_sink.opened.clear();
        win32sim::reset();
    }

    // Alt+X or the header's button opens the capture; a selection handed to
    // text recognition or translation is read by the OCR service, the
    // picture is removed, and the dialog shows the text or its translation.
    void captureHandOff_data()
    {
        QTest::addColumn<bool>("altX");
        QTest::addColumn<bool>("translate");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Alt+X, text") << true << false << QStringList{"图片文字"};
        QTest::newRow("button, translation") << false << true << QStringList{"图片文字", "画像の文字"};
    }
    void captureHandOff()
    {
        QFETCH(bool, altX);
        QFETCH(bool, translate);
        QFETCH(QStringList, shown);
        IniFileInf::setValue(QStringLiteral("sysocrkey"), QStringLiteral("1"));
        IniFileInf::setValue(QStringLiteral("ocrtargetlangstr"), QStringLiteral("ja"));
        m_services.translator->addTranslation(QStringLiteral("图片文字"), QStringLiteral("ja"),
                                              QStringLiteral("画像の文字"));
        if (altX)
            QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        else
            m_window->findChild<QPushButton*>(QStringLiteral("screenButton"))->click();
        // The capture starts once the window is off the screen (at once
        // when it is not shown; after the bound here, with nothing to
        // minimise it once an earlier row has shown it).
        QTRY_COMPARE(ScreenView::openViews().size(), QGuiApplication::screens().size());
        QVERIFY(m_calls.contains(QStringLiteral("capture.startCapture")));

        ScreenView* view = ScreenView::openViews().first();
        // The OCR service knows the picture the hand-off writes.
        const QString picture = m_services.env.home.filePath(QStringLiteral("ocr.png"));
        connect(view, &ScreenView::onSignalsTransferButtonClicked, this, [&] {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadOnly));
            m_services.ocr->addImage(file.readAll(), QStringLiteral("图片文字"));
        });
        mouse(view, QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton);
        mouse(view, QEvent::MouseMove, QPoint(120, 90), Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, QPoint(200, 140), {});
        QCOMPARE(view->state(), ScreenView::Done);
        if (translate)
            view->findChild<QPushButton*>(QStringLiteral("translateButton"))->click();
        else
            QTest::keyClick(view, Qt::Key_O);
        QTRY_VERIFY(ScreenView::openViews().isEmpty());

        for (const QString& text : shown)
            QTRY_VERIFY_WITH_TIMEOUT(resultDialogTexts().contains(text), 10000);
        QCOMPARE(FunControlCenter::instance()->scene(), translate ? SCREENSHOT_TRANSLATION : SCREENSHOT_OCR);
        // Read first, then removed.
        const int path = m_calls.indexOf(QStringLiteral("ocr.setFilePath ") + picture);
        const int request = m_calls.indexOf(QStringLiteral("xfOcr.requestOcr"));
        const int release = m_calls.indexOf(QStringLiteral("capture.releaseOcrImage"));
        QVERIFY2(path >= 0 && path < request && request < release, qPrintable(m_calls.join(", ")));
        QVERIFY(!QFile::exists(picture));
        QCOMPARE(m_calls.contains(QStringLiteral("xfTranslator.translate auto ja")), translate);
    }

    // Text selected in another application is translated through the
    // floating button; a selection whose translation fails shows the error
    // and no translation: the last one belongs to the text before.
    void selectionTranslationFailureClearsTheLastOne()
    {
        IniFileInf::setValue(QStringLiteral("country"), QStringLiteral("cn"));
        IniFileInf::setValue(QStringLiteral("screentranlangstr"), QStringLiteral("en"));
        m_services.translator->addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        MainWindow::Delays delays;
        delays.selectionRead = 1;
        m_window->setDelays(delays);
        const auto select = [this](const QString& text) {
            win32sim::setSelection(text);
            emit GlobalMouse::instance()->mouseEvent(std::make_shared<QMouseEvent>(
                QEvent::MouseButtonRelease, QPointF(), QPointF(300, 300), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier));
            QTRY_VERIFY(m_window->floatingWindow()->isVisible());
            m_window->floatingButton()->pressed();
        };
        const auto dialog = TraDialogue::instance();
        QTextEdit* target = dialog->findChild<QTextEdit*>(QStringLiteral("targetText"));

        select(QStringLiteral("你好"));
        QTRY_COMPARE_WITH_TIMEOUT(resultDialogTexts(), QStringList({"你好", "hello"}), 10000);

        m_services.translator->setFailure(FakeXfyunTranslator::Failure::ServiceError);
        QSignalSpy shown(FunControlCenter::instance().data(), &FunControlCenter::speechWindowText);
        select(QStringLiteral("再见"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
        QCOMPARE(resultDialogTexts(), QStringList({shown.at(0).at(0).toString()}));
        QVERIFY(target->toPlainText().isEmpty());
        m_services.translator->setFailure(FakeXfyunTranslator::Failure::None);
    }

    // The voice key set to voice search: the recognised phrase runs its
    // instruction, or a web search whose address the dialog shows.
    void voiceSearchRunsInstructions_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");
        QTest::newRow("matched website") << "Tavrik Home。" << "https://www.example.com/tavrik" << "";
        QTest::newRow("web search") << "天气" << "https://www.bing.com/search?q=%E5%A4%A9%E6%B0%94"
                                    << "https://www.bing.com/search?q=天气";
    }
    void voiceSearchRunsInstructions()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        using namespace IatReply;
        m_services.iat->addSession(IatScript().atLastFrame().send(result(1, spoken, true, 2, "apd")));
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("aiAssistantKey"));
        IniFileInf::setCmdKey(QStringLiteral("2|tavrik home|www.example.com/tavrik"));
        IniFileInf::setValue(QStringLiteral("searchnetstr"), QString());
        FunControlCenter* d = FunControlCenter::instance().data();
        m_services.attach(*d);
        QSignalSpy asked(d, &FunControlCenter::voiceAssCallback);

        m_services.speak(*d, 600);
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
        // Without a matching instruction the launchers are looked for on the
        // thread pool first: the web search follows.
        QTRY_COMPARE(m_sink.opened.size(), 1);
        QCOMPARE(QString::fromUtf8(m_sink.opened.first().toEncoded()), opened);
        if (shown.isEmpty())
            QVERIFY(!resultDialogTexts().join('\n').contains(QStringLiteral("search?q=")));
        else
            QTRY_VERIFY(resultDialogTexts().contains(shown));
    }
};

QTEST_MAIN(TestMainWindowHandOffs)
#include "test_mainwindow_handoffs.moc"
