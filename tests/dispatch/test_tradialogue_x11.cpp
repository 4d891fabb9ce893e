// The result dialog on a real X display: real pointer clicks reach its copy
// button and its language choice while another window keeps the keyboard
// focus; and pictures of the dialog in each of its states are written to
// <build>/screens/result-dialog/ for review by eye.
#include "base/inifileinf.h"
#include "dispatch/tradialogue.h"
#include "tests/support/namedchild.h"
#include "tests/support/optionfile.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"
#include "widgets/lang/languagetable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Pointer input as the X server sees it, through the XTest extension.
class FakePointer
{
public:
    // XOpenDisplay(nullptr) opens the display named by DISPLAY on a connection separate from Qt's
    // own, and gives null when that fails. click() hands the pointer to Xlib unchecked, so
    // isValid() has to be tested first.
    FakePointer() : m_display(XOpenDisplay(nullptr)) {}
    ~FakePointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isValid() const { return m_display != nullptr; }
    // Takes screen coordinates, moves the pointer there, then presses and releases button 1. It
    // returns right after the release is sent, before the dialog has had a chance to react, so
    // callers poll for the effect with the QTRY macros.
    void click(const QPoint& global)
    {
        // Screen -1 means the screen the pointer is already on. Xlib buffers requests, so without
        // XFlush the event would still sit in this process during the wait. The wait itself runs
        // Qt's event loop: the dialog lives on this same thread and has to handle the motion
        // before the press arrives.
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        XFlush(m_display);
        QTest::qWait(30);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XFlush(m_display);
        QTest::qWait(30);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// Gives the centre in Qt's global coordinates. FakePointer passes them on as X pixels, which is
// the same thing as long as the device pixel ratio is 1.
QPoint centreOf(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

} // namespace

class TestTraDialogueX11 : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_outDir;
    // Shared by both tests, which run in the order they are declared, so what the first one leaves
    // in the dialog is still there when the second begins.
    QSharedPointer<TraDialogue> m_dlg;

    // Callers use the result without a null check, so the name has to belong to a child of the
    // dialog that really is a T.
    template <typename T>
    T* child(const char* name)
    {
        return namedChild<T>(m_dlg.data(), name);
    }


    // Two pictures per state: the dialog as Qt draws it, shadow included,
    // over a light desktop; and the screen area it covers as X shows it.
    void save(const QString& name)
    {
        // A failing QVERIFY returns from this helper, not from the test that called it: the test
        // is marked as failed but goes on to its next state.
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.data()));
        // Exposure tells that the window is on the screen, not that the latest text has been
        // painted, hence the extra pause before the pictures are taken.
        QTest::qWait(150);
        const QPixmap dialog = m_dlg->grab();
        QImage composed(dialog.size(), QImage::Format_ARGB32);
        // An opaque ground has to be laid first, so that the translucent shadow pixels of the
        // grabbed dialog blend with it instead of staying see-through in the file.
        composed.fill(QColor(0xe9, 0xec, 0xf1));
        {
            // The inner block ends the painter before the image is saved; an image should not be
            // read while a painter is still active on it.
            QPainter p(&composed);
            p.drawPixmap(0, 0, dialog);
        }
        const QString path = m_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(composed.save(path), qPrintable(path));

        // Window 0 in the call below is the whole desktop, so the rectangle is in screen
        // coordinates and the picture includes whatever overlaps the dialog.
        const QRect area = m_dlg->frameGeometry();
        const QPixmap screen =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        QVERIFY(!screen.isNull());
        QVERIFY(screen.save(m_outDir + QLatin1Char('/') + name + QStringLiteral("-screen.png")));
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole test case. XTest events reach windows of an X
        // server, so another Qt platform would never see the clicks.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // The captions compared later are Chinese, so the interface language is fixed here, before
        // the dialog is created.
        replaceOptions({{"sysLang", "zh_CN"},
                    {"translatelangstr", "en"},
                    {"ocrtargetlangstr", "en"},
                    {"screentranlangstr", "en"}});
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // An unset or empty variable falls back to the working directory. mkpath also succeeds
        // when the folder is left from an earlier run.
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin))
            + QStringLiteral("/screens/result-dialog");
        QVERIFY(QDir().mkpath(m_outDir));
        m_dlg = TraDialogue::instance();
        // Short delays keep the waits in screenshots(), for the copy caption and for the dialog
        // hiding itself, well inside the time limit of the QTRY macros.
        m_dlg->setAutoHideDelay(100);
        m_dlg->setCopiedCaptionDelay(100);
    }

    // Another window keeps the keyboard focus while real clicks copy and
    // choose a language in the dialog.
    void clicksWorkWithoutTakingFocus()
    {
        QWidget editor;
        editor.setWindowTitle(QStringLiteral("editor"));
        auto* line = new QLineEdit(&editor);
        (new QVBoxLayout(&editor))->addWidget(line);
        editor.setGeometry(100, 100, 400, 120);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        line->setFocus();

        QSignalSpy changed(m_dlg.data(), &TraDialogue::onComboBoxLangChanged);
        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(QStringLiteral("今天天气很好"));
        m_dlg->setShowTargetText(QStringLiteral("The weather is nice today"));
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.data()));
        QTest::qWait(100);
        // Checked before the first click as well, so that a later failure can be put down to the
        // click and not to showing the dialog.
        QCOMPARE(QApplication::activeWindow(), &editor);

        FakePointer pointer;
        QVERIFY(pointer.isValid());
        // Emptied first, or a text left by an earlier run could satisfy the comparison below
        // without the click having worked.
        QApplication::clipboard()->clear();
        pointer.click(centreOf(child<el::Button>("copyButton")));
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("The weather is nice today"));
        QCOMPARE(QApplication::activeWindow(), &editor);

        auto* combo = child<el::Select>("mTargetLangSelect");
        pointer.click(centreOf(combo));
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // The language after the stored one (the list is scrolled to it).
        const int row = combo->currentIndex() + 1;
        // The table column has one entry ahead of the combo rows, so row 3 of the list is entry 4
        // of the column. value() gives an empty string past the end, which the next check catches
        // when the stored language is the last one.
        const QString code = languageTableColumn(loadLanguageTable(VT), kLanguageCodeColumn).value(row + 1);
        QVERIFY(!code.isEmpty());
        QTRY_VERIFY(view->visualRect(view->model()->index(row, 0)).isValid());
        // A combo box ignores a release that comes too soon after its popup
        // opened (it takes it for the end of the opening click).
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QRect item = view->visualRect(view->model()->index(row, 0));
        // A row scrolled out of sight still has a rectangle, but a click at its centre would land
        // outside the list.
        QVERIFY(view->viewport()->rect().contains(item));
        pointer.click(view->viewport()->mapToGlobal(item.center()));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("今天天气很好"));
        QCOMPARE(changed.at(0).at(1).toString(), code);
        QCOMPARE(combo->currentIndex(), row);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(QApplication::activeWindow(), &editor);
        QVERIFY(!m_dlg->isActiveWindow());
        m_dlg->hide();
    }

    void screenshots()
    {
        // The copy click of the preceding test changes the caption for a while; the pictures start
        // once the normal one is back.
        QTRY_COMPARE(child<el::Button>("copyButton")->text(), QStringLiteral("复制"));
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        m_dlg->startMicAnimation();
        save(QStringLiteral("01-recognising"));
        m_dlg->setShowText(QStringLiteral("今天"));
        save(QStringLiteral("02-partial-text"));
        m_dlg->setShowText(QStringLiteral("今天天气很好，我们下午去公园散步吧。"));
        m_dlg->stopMicAnimation();
        save(QStringLiteral("03-final-text"));
        // Finishing the task starts the automatic hiding set to 100 above. Waiting for it keeps a
        // late hide from closing the dialog during the next state.
        m_dlg->onFinishTask(VOICE_INPUT);
        QTRY_VERIFY(!m_dlg->isVisible());

        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(QStringLiteral("今天天气很好，我们下午去公园散步吧。"));
        m_dlg->setShowTargetText(QStringLiteral("The weather is nice today; let's take a walk in the park this afternoon."));
        save(QStringLiteral("04-voice-translation"));

        m_dlg->setShowOcrText(QStringLiteral("第一章 概述\n本文介绍鼠标的语音输入功能。"), SCREENSHOT_OCR);
        save(QStringLiteral("05-screenshot-text"));
        m_dlg->setShowOcrText(QStringLiteral("第一章 概述\n本文介绍鼠标的语音输入功能。"), SCREENSHOT_TRANSLATION);
        m_dlg->setShowTargetOcrText(
            QStringLiteral("Chapter 1 Overview\nThis text introduces the voice input of the mouse."));
        save(QStringLiteral("06-screenshot-translation"));

        m_dlg->setShowWordText(QStringLiteral("selection"));
        m_dlg->setShowWordTargetText(QStringLiteral("选择"));
        save(QStringLiteral("07-selected-text-translation"));

        m_dlg->showRecognizing(QStringLiteral("语音搜索"));
        m_dlg->setShowText(QStringLiteral("打开记事本"));
        m_dlg->setShowTargetSearchResult(QStringLiteral("已打开：记事本"));
        save(QStringLiteral("08-voice-search-result"));

        QString longText;
        for (int i = 1; i <= 30; ++i)
            longText += QStringLiteral("第%1句：这是一段很长的识别结果，用来查看滚动条的样子。\n").arg(i);
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        m_dlg->setShowText(longText);
        save(QStringLiteral("09-long-text"));

        // The language choice opened: the popup is a window of its own, so
        // only the screen picture shows it.
        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(QStringLiteral("你好"));
        m_dlg->setShowTargetText(QStringLiteral("Hello"));
        auto* combo = child<el::Select>("mTargetLangSelect");
        // Opened from code, since this test is about the looks and the real click is covered
        // above.
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::qWait(150);
        // Extends the grabbed area 300 pixels below the dialog, where the opened list is expected.
        const QRect area = m_dlg->frameGeometry().adjusted(0, 0, 0, 300);
        const QPixmap popup =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        QVERIFY(popup.save(m_outDir + QStringLiteral("/10-language-choice-screen.png")));
        combo->hidePopup();

        // The interface in English.
        QTranslator english;
        // The dialog already exists with Chinese captions, so the translator and the options have
        // to be in place before retranslate() sets its texts again.
        QVERIFY(english.load(QStringLiteral(":/resources/i18n/tavrik_en_US.qm")));
        QCoreApplication::installTranslator(&english);
        replaceOptions({{"sysLang", "en_US"}, {"translatelangstr", "ja"}, {"ocrtargetlangstr", "ja"}});
        m_dlg->retranslate();
        m_dlg->setShowOcrText(QStringLiteral("第一章 概述"), SCREENSHOT_TRANSLATION);
        m_dlg->setShowTargetOcrText(QStringLiteral("Chapter 1 Overview"));
        save(QStringLiteral("11-english-interface"));
        // Uninstalled by hand so that later code does not run with the English texts.
        QCoreApplication::removeTranslator(&english);
        m_dlg->hide();
    }
};

QTEST_MAIN(TestTraDialogueX11)
#include "test_tradialogue_x11.moc"
