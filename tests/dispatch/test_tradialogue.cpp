/*
 * Drives the process's single TraDialogue through its display operations and checks what each
 * leaves behind: the parts shown, the texts, the icon, the language combo, the copied text, the
 * signals, the auto-hide timer, the log and the repaints. initTestCase() points the home and the
 * language tables at temporary folders, has the dialog build its content and shortens its delays.
 * The same dialog serves every test, so init() puts back the options and the table folder, hides
 * the dialog and stops its timer before each one. Its texts and its place on the screen do carry
 * over, so a test first performs the display operations it depends on.
 */
#include "base/inifileinf.h"
#include "dispatch/tradialogue.h"
#include "tests/support/namedchild.h"
#include "tests/support/optionfile.h"
#include "dispatch/waveformwidget.h"
#include "tests/support/logcapture.h"
#include "widgets/anim/cwidgetae.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/frameshadow.h"
#include "widgets/el/input.h"
#include "widgets/lang/languagetable.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// A small language table: header, then one row per code; the display name
// in column c is "<code> name<c>".
void writeTable(const QString& path, const QStringList& codes)
{
    // A QVERIFY that fails in a helper returns from the helper only; the calling test function
    // goes on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringList header{QStringLiteral("header"), QStringLiteral("代号")};
    // The names fill columns 2 to 14, because the tests read a different column for each interface
    // language: 3 for en_US, 7 for ja_JP and 14 for ru_RU.
    for (int c = 2; c <= 14; ++c)
        header << QStringLiteral("col%1").arg(c);
    f.write(header.join(QLatin1Char(',')).toUtf8() + "\n");
    for (int i = 0; i < codes.size(); ++i) {
        // Column 0 is a running number and column 1 the code, so the first row for "vt-a" reads
        // "1,vt-a,vt-a name2,...,vt-a name14". The cells are joined by bare commas with no
        // quoting, so a code must not contain a comma.
        QStringList row{QString::number(i + 1), codes.at(i)};
        for (int c = 2; c <= 14; ++c)
            row << QStringLiteral("%1 name%2").arg(codes.at(i)).arg(c);
        f.write(row.join(QLatin1Char(',')).toUtf8() + "\n");
    }
}

QStringList comboTexts(QComboBox* combo)
{
    // Taken in row order, so comparing the list checks the number of items and their order as well
    // as the names.
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. freshDialog() depends on this:
// it checks the state before the first display operation, so a test that displays something must
// be declared after it.
class TestTraDialogue : public QObject
{
    Q_OBJECT
private:
    // The temporary folders are members, so they last for the whole run and are removed with the
    // test object.
    QTemporaryDir m_home;
    QTemporaryDir m_tables;
    // Set once in initTestCase() and held to the end, so the window and its state pass from one
    // test to the next.
    QSharedPointer<TraDialogue> m_dlg;


    // Looks a widget up by its object name at each call, so no pointer is kept here. The text
    // boxes exist only once ensureContent() has run, which initTestCase() sees to before the first
    // init().
    template <typename T>
    T* child(const char* name)
    {
        return namedChild<T>(m_dlg.data(), name);
    }
    QLabel* title() { return child<QLabel>("titleLabel"); }
    QLabel* icon() { return child<QLabel>("iconLabel"); }
    CWidgetAE* mic() { return child<CWidgetAE>("micAnimation"); }
    QTextEdit* source() { return child<QTextEdit>("sourceText"); }
    QTextEdit* target() { return child<QTextEdit>("targetText"); }
    QFrame* targetArea() { return child<QFrame>("mTargetWidget"); }
    el::Select* combo() { return child<el::Select>("mTargetLangSelect"); }
    el::Button* copy() { return child<el::Button>("copyButton"); }
    QTimer* autoHide() { return child<QTimer>("autoHideTimer"); }

    // The piece of state every display operation sets: what is visible.
    void verifyChrome(bool iconShown, bool micShown, bool targetShown, bool comboShown)
    {
        // isHidden() tells whether the widget itself was hidden, whatever its window does.
        // isVisible() would be false for every part while the dialog is closed, and freshDialog()
        // makes this check on a closed dialog.
        QCOMPARE(icon()->isHidden(), !iconShown);
        QCOMPARE(mic()->isHidden(), !micShown);
        QCOMPARE(targetArea()->isHidden(), !targetShown);
        QCOMPARE(combo()->isHidden(), !comboShown);
        // Nothing ever shows the waveform or the playback button.
        QVERIFY(child<WaveformWidget>("waveform")->isHidden());
        QVERIFY(child<QPushButton>("playbackButton")->isHidden());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_tables.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // The three tables differ in prefix and in length (3, 2 and 4 rows), so the items in the
        // combo tell which table filled it.
        writeTable(m_tables.filePath(QStringLiteral("voice_translate.csv")), {"vt-a", "vt-b", "vt-c"});
        writeTable(m_tables.filePath(QStringLiteral("ocr_translate.csv")), {"ot-a", "ot-b"});
        writeTable(m_tables.filePath(QStringLiteral("words_translate.csv")), {"wt-a", "wt-b", "wt-c", "wt-d"});
        m_dlg = TraDialogue::instance();
        QVERIFY(m_dlg);
        // Made with the dispatcher at start-up, the dialog builds its
        // content only for its first display; the tests below start from it.
        QVERIFY(!m_dlg->hasContent());
        QVERIFY(!m_dlg->waveform());
        QVERIFY(m_dlg->findChildren<QTextEdit*>().isEmpty());
        m_dlg->ensureContent();
        QVERIFY(m_dlg->waveform());
        // Sixty milliseconds keep the waits short: tests that expect the dialog to stay open wait
        // three times this delay, 180 ms. The copied caption still lasts long enough to be read
        // right after the click.
        m_dlg->setAutoHideDelay(60);
        m_dlg->setCopiedCaptionDelay(60);
    }

    void init()
    {
        // Runs before each data row too. The folder is set again because realTable() switches to
        // the built-in table. The stored codes are not the first rows of their tables: "vt-b" and
        // "ot-b" are at index 1 and "wt-c" at index 2, so a combo left at its first item is
        // noticed.
        setLanguageTableFolder(m_tables.path());
        replaceOptions({{"sysLang", "en_US"},
                    {"translatelangstr", "vt-b"},
                    {"ocrtargetlangstr", "ot-b"},
                    {"screentranlangstr", "wt-c"}});
        m_dlg->hide();
        // A timer left running by the last test would otherwise hide the dialog in the middle of
        // the next one.
        autoHide()->stop();
    }

    void cleanupTestCase() { setLanguageTableFolder(QString()); }

    void oneDialogPerProcess()
    {
        QCOMPARE(TraDialogue::instance().data(), m_dlg.data());
    }

    // Shown without activation, never focused, but taking mouse input.
    void windowTakesNoFocus()
    {
        const Qt::WindowFlags f = m_dlg->windowFlags();
        // The window type is a value of several bits, and Qt::Tool shares some of them with plain
        // windows and dialogs. It has to be masked out and compared; a simple test of f & Qt::Tool
        // would hold for those as well.
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(f & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(!(f & Qt::WindowTransparentForInput));
        QVERIFY(m_dlg->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(m_dlg->size(), QSize(400, 300));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(m_dlg->minimumSize(), m_dlg->maximumSize());
    }

    // Runs before any display operation.
    void freshDialog()
    {
        QVERIFY(!m_dlg->isVisible());
        // Both the icon and the microphone are shown at first. The display operations checked
        // further on leave just one of the two: the microphone for voice, the icon for screenshots
        // and words.
        verifyChrome(true, true, false, false);
        QCOMPARE(title()->text(), QStringLiteral("语音翻译"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("正在识别语音"));
        QCOMPARE(child<WaveformWidget>("waveform")->minimumSize(), QSize(100, 30));
        QCOMPARE(copy()->text(), QStringLiteral("复制"));
        QCOMPARE(mic()->frameSize(), QSize(30, 30));
        QCOMPARE(mic()->framePaths().size(), 28);
        // The animation is visible but stands still until startMicAnimation() is called.
        QVERIFY(!mic()->isRunning());
        QVERIFY(!icon()->pixmap(Qt::ReturnByValue).isNull());
    }

    void cornerPosition_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // The expected x is the left edge plus the width of the available area less the dialog's
        // width, and y is its top: 0 + 1920 - 400 = 1520. QRect::right() is one less than left
        // plus width, so a position worked out from it without a correction would be one pixel
        // off.
        QTest::newRow("plain screen") << QRect(0, 0, 1920, 1080) << QPoint(1520, 0);
        QTest::newRow("panel at the top") << QRect(0, 32, 1920, 1048) << QPoint(1520, 32);
        // A panel at the left moves the left edge but not the right one: 64 + 1856 - 400 is again
        // 1520.
        QTest::newRow("panel at the left") << QRect(64, 0, 1856, 1080) << QPoint(1520, 0);
        QTest::newRow("primary on the right") << QRect(1920, 0, 1280, 1024) << QPoint(2800, 0);
        // Screens left of the origin have negative coordinates: -1280 + 1280 - 400 = -400.
        QTest::newRow("primary on the left") << QRect(-1280, 24, 1280, 1000) << QPoint(-400, 24);
    }
    void cornerPosition()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(TraDialogue::cornerPosition(available, QSize(400, 300)), expected);
    }

    void placedInCornerOfPrimaryScreen()
    {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // Moved off every screen first, so that the dialog can be in the corner only because
        // showRecognizing() put it there.
        m_dlg->move(-5000, -5000);
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        QCOMPARE(m_dlg->pos(), TraDialogue::cornerPosition(avail, m_dlg->size()));
    }

    // A dialog the user dragged stays where it was put.
    void userPlaceIsKept()
    {
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        auto* container = child<QWidget>("container");
        // Two pixels below the top edge, in the middle, the point should lie on the container
        // itself and not on a label or button. The widgetAt() check makes sure of that before the
        // drag starts.
        const QPoint start = container->mapToGlobal(QPoint(container->width() / 2, 2));
        QCOMPARE(QApplication::widgetAt(start), container);
        QCursor::setPos(start);
        // The events go to the dialog directly. The local position is worked out anew for each
        // one, as the dialog may have moved since the last. As in Qt's own events, a move carries
        // no button but the left one as held, and a release names the left button but holds none.
        auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons, Qt::MouseButton button) {
            QMouseEvent e(type, m_dlg->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(m_dlg.data(), &e);
        };
        const QPoint before = m_dlg->pos();
        // The dialog starts in the top right corner, so a drag to the left and down keeps it on
        // the screen, where its place is one to keep.
        const QPoint to = start + QPoint(-100, 40);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
        const QPoint moved = m_dlg->pos();
        QCOMPARE(moved, before + QPoint(-100, 40));
        // Hidden and shown again, because showing is when the dialog could be put back into the
        // corner.
        m_dlg->hide();
        m_dlg->setShowText(QStringLiteral("新的结果"));
        QCOMPARE(m_dlg->pos(), moved);

        // A place on no screen any more goes back to the corner.
        m_dlg->move(-5000, -5000);
        m_dlg->setShowText(QStringLiteral("新的结果"));
        QCOMPARE(m_dlg->pos(),
                 TraDialogue::cornerPosition(QGuiApplication::primaryScreen()->availableGeometry(), m_dlg->size()));
    }

    void voiceInput()
    {
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        QVERIFY(m_dlg->isVisible());
        QCOMPARE(title()->text(), QStringLiteral("语音输入"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("正在识别语音"));
        verifyChrome(false, true, false, false);
        m_dlg->startMicAnimation();
        QVERIFY(mic()->isRunning());

        m_dlg->setShowText(QStringLiteral("今天"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("今天"));
        // Each call replaces the text, so a longer running result is passed whole and not as an
        // addition.
        m_dlg->setShowText(QStringLiteral("今天天气很好"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("今天天气很好"));
        QCOMPARE(title()->text(), QStringLiteral("语音输入"));
        verifyChrome(false, true, false, false);
        QVERIFY(m_dlg->isVisible());

        m_dlg->stopMicAnimation();
        QVERIFY(!mic()->isRunning());
        // Finishing only starts the timer: the dialog is still visible right after the call and
        // goes once the event loop has run for the delay.
        m_dlg->onFinishTask(VOICE_INPUT);
        QVERIFY(autoHide()->isActive());
        QVERIFY(m_dlg->isVisible());
        QTRY_VERIFY(!m_dlg->isVisible());
        // Hidden, not deleted.
        QCOMPARE(TraDialogue::instance().data(), m_dlg.data());
    }

    void finishHidesOnlyShortTasks_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("hides");
        // The data column is an int, so the scenes are given as numbers and cast to SENCE_TYPE in
        // the test. Only 0, 2 and 3 start the timer.
        QTest::newRow("voice input") << 0 << true;
        QTest::newRow("voice translation") << 1 << false;
        QTest::newRow("voice search") << 2 << true;
        QTest::newRow("assistant") << 3 << true;
        QTest::newRow("screenshot OCR") << 4 << false;
        QTest::newRow("screenshot translation") << 5 << false;
        QTest::newRow("word translation") << 6 << false;
        QTest::newRow("meeting") << 7 << false;
    }
    void finishHidesOnlyShortTasks()
    {
        QFETCH(int, scene);
        QFETCH(bool, hides);
        // init() has hidden the dialog, so a result is shown first; without it the rows that
        // expect the dialog to stay visible could not pass.
        m_dlg->setShowText(QStringLiteral("结果"));
        m_dlg->onFinishTask(SENCE_TYPE(scene));
        // Checked before the event loop runs again, so a timer that was started cannot have fired
        // yet.
        QCOMPARE(autoHide()->isActive(), hides);
        if (hides) {
            QTRY_VERIFY(!m_dlg->isVisible());
        } else {
            QTest::qWait(m_dlg->autoHideDelay() * 3);
            QVERIFY(m_dlg->isVisible());
        }
    }

    // A new result while the auto-hide timer runs keeps the dialog open.
    void newResultStopsAutoHide_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("recognising") << "recognising";
        QTest::newRow("text") << "text";
        QTest::newRow("ocr") << "ocr";
        QTest::newRow("word") << "word";
    }
    void newResultStopsAutoHide()
    {
        QFETCH(QString, operation);
        m_dlg->setShowText(QStringLiteral("第一句"));
        m_dlg->onFinishTask(VOICE_INPUT);
        // Makes sure that the timer runs, or the check after the operation would pass without
        // proving anything.
        QVERIFY(autoHide()->isActive());
        if (operation == QLatin1String("recognising"))
            m_dlg->showRecognizing(QStringLiteral("语音输入"));
        else if (operation == QLatin1String("text"))
            m_dlg->setShowText(QStringLiteral("第二句"));
        else if (operation == QLatin1String("ocr"))
            m_dlg->setShowOcrText(QStringLiteral("图片文字"), SCREENSHOT_OCR);
        else
            m_dlg->setShowWordText(QStringLiteral("选中的文字"));
        QVERIFY(!autoHide()->isActive());
        // Waits past the delay as well, which would catch a timer started again after the check.
        QTest::qWait(m_dlg->autoHideDelay() * 3);
        QVERIFY(m_dlg->isVisible());
    }

    void voiceTranslation()
    {
        // Made before the first fill, so that a signal sent while the combo is being filled is
        // counted too.
        QSignalSpy changed(m_dlg.data(), &TraDialogue::onComboBoxLangChanged);
        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(QStringLiteral("你好"));
        verifyChrome(false, true, false, false);
        m_dlg->setShowTargetText(QStringLiteral("Hello"));
        // The translation brings up the target box and the combo together; the recognised text
        // alone showed neither.
        verifyChrome(false, true, true, true);
        QCOMPARE(target()->toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("你好"));
        // The voice-translation table, English names (sysLang en_US), the
        // stored target selected; filling emitted nothing.
        QCOMPARE(comboTexts(combo()), QStringList({"vt-a name3", "vt-b name3", "vt-c name3"}));
        QCOMPARE(combo()->currentIndex(), 1);
        m_dlg->onFinishTask(VOICE_TRANSLATION);
        QVERIFY(!autoHide()->isActive());
        QCOMPARE(changed.count(), 0);
    }

    void ocrResult_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        // Text recognition fills the combo from the voice-translation table; only the translation
        // of a screenshot uses the OCR table.
        QTest::newRow("recognition") << 4 << QStringLiteral("图片识别-文字识别")
                                     << QStringList({"vt-a name3", "vt-b name3", "vt-c name3"});
        QTest::newRow("translation") << 5 << QStringLiteral("图片识别-文字翻译")
                                     << QStringList({"ot-a name3", "ot-b name3"});
    }
    void ocrResult()
    {
        QFETCH(int, scene);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        // The voice translation before it leaves the microphone, the target box and the combo
        // shown. The screenshot's text has to undo all three and refill the combo.
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        m_dlg->setShowText(QStringLiteral("之前的文字")); // fills the voice-translation table
        m_dlg->setShowTargetText(QStringLiteral("earlier"));
        m_dlg->setShowOcrText(QStringLiteral("截图里的文字"), SENCE_TYPE(scene));
        QVERIFY(m_dlg->isVisible());
        // The fetched QString named title hides the accessor of the same name, hence the this->.
        QCOMPARE(this->title()->text(), title);
        QCOMPARE(source()->toPlainText(), QStringLiteral("截图里的文字"));
        verifyChrome(true, false, false, false);
        QVERIFY(!icon()->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(comboTexts(combo()), items);

        m_dlg->setShowTargetOcrText(QStringLiteral("Text in the capture"));
        verifyChrome(true, false, true, true);
        QCOMPARE(target()->toPlainText(), QStringLiteral("Text in the capture"));
        m_dlg->onFinishTask(SENCE_TYPE(scene));
        QTest::qWait(m_dlg->autoHideDelay() * 3);
        QVERIFY(m_dlg->isVisible());
    }

    void wordTranslation()
    {
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        m_dlg->setShowWordText(QStringLiteral("选中的文字"));
        QCOMPARE(title()->text(), QStringLiteral("划词识别-文字翻译"));
        QCOMPARE(source()->toPlainText(), QStringLiteral("选中的文字"));
        // The target area stays as it was (hidden after recognising).
        verifyChrome(true, false, false, false);
        QCOMPARE(comboTexts(combo()), QStringList({"wt-a name3", "wt-b name3", "wt-c name3", "wt-d name3"}));
        // The stored code "wt-c" is the third row of its table.
        QCOMPARE(combo()->currentIndex(), 2);
        m_dlg->setShowWordTargetText(QStringLiteral("selected text"));
        verifyChrome(true, false, true, true);
        QCOMPARE(target()->toPlainText(), QStringLiteral("selected text"));
    }

    // The translation shown belongs to the text it was made of: a new
    // selection, or a failed translation (its error shown in the text box),
    // takes it away, and the copy button copies what is shown.
    void oldTranslationIsTakenAway_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("new selection") << "select";
        QTest::newRow("failed translation") << "fail";
        QTest::newRow("new selection, then its translation fails") << "select,fail";
    }
    void oldTranslationIsTakenAway()
    {
        QFETCH(QString, then);
        m_dlg->setShowWordText(QStringLiteral("旧的文字"));
        m_dlg->setShowWordTargetText(QStringLiteral("old text"));
        verifyChrome(true, false, true, true);
        // The steps are split at the commas and done in order, so "select,fail" shows a new
        // selection and then an error. A failure takes two calls: setShowText() puts the error
        // into the source box and clearTranslation() removes the old translation.
        for (const QString& step : then.split(QLatin1Char(','))) {
            if (step == QLatin1String("select")) {
                m_dlg->setShowWordText(QStringLiteral("新的文字"));
            } else {
                m_dlg->setShowText(QStringLiteral("无法连接服务"));
                m_dlg->clearTranslation();
            }
        }
        // The icon of the word translation is still there after the error, since setShowText()
        // leaves it as it was.
        verifyChrome(true, false, false, false);
        QCOMPARE(target()->toPlainText(), QString());
        // Emptied first, so that text from an earlier copy cannot pass for this one.
        QApplication::clipboard()->clear();
        QTest::mouseClick(copy(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), source()->toPlainText());
    }

    // The icon of a word translation differs from the screenshot's.
    void iconFollowsFunction()
    {
        // Both operations get the same text, so only the kind of result can make the icons differ.
        // They are compared as images because QPixmap has no comparison of its contents.
        m_dlg->setShowWordText(QStringLiteral("字"));
        const QImage word = icon()->pixmap(Qt::ReturnByValue).toImage();
        m_dlg->setShowOcrText(QStringLiteral("字"), SCREENSHOT_OCR);
        const QImage ocr = icon()->pixmap(Qt::ReturnByValue).toImage();
        QVERIFY(!word.isNull());
        QVERIFY(!ocr.isNull());
        QVERIFY(word != ocr);
    }

    // The outcome of a voice instruction shows the target box, not the combo.
    void searchResultLeavesComboAlone()
    {
        m_dlg->showRecognizing(QStringLiteral("语音搜索"));
        m_dlg->setShowText(QStringLiteral("打开记事本"));
        m_dlg->setShowTargetSearchResult(QStringLiteral("已打开"));
        // The target box without the combo is a state of its own, and it decides what the copy
        // button takes.
        verifyChrome(false, true, true, false);
        QCOMPARE(target()->toPlainText(), QStringLiteral("已打开"));
    }

    // Copy takes the source while the language choice is hidden, else the
    // target.
    void copyShownText_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("recognised text") << "none" << "识别的文字";
        QTest::newRow("translation") << "translation" << "the translation";
        // The target box shows "the outcome" here, yet the source is copied, because the combo is
        // still hidden.
        QTest::newRow("instruction outcome") << "search" << "识别的文字";
    }
    void copyShownText()
    {
        QFETCH(QString, last);
        QFETCH(QString, expected);
        QApplication::clipboard()->clear();
        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(QStringLiteral("识别的文字"));
        if (last == QLatin1String("translation"))
            m_dlg->setShowTargetText(QStringLiteral("the translation"));
        else if (last == QLatin1String("search"))
            m_dlg->setShowTargetSearchResult(QStringLiteral("the outcome"));
        QTest::mouseClick(copy(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QCOMPARE(copy()->text(), QStringLiteral("已复制"));
        // The caption goes back by itself after the delay set in initTestCase(), so this waits for
        // it.
        QTRY_COMPARE(copy()->text(), QStringLiteral("复制"));
    }

    // Only a choice in the combo emits, with the source text and the code of
    // the chosen row.
    void choosingLanguageEmits_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        // Each row picks an index other than the stored one (1, 1 and 2 for the three tables).
        // QComboBox reports no change when the current index is set again, so a row with the
        // stored index would see no signal.
        QTest::newRow("voice translation, first") << "voice" << 0 << "vt-a";
        QTest::newRow("voice translation, last") << "voice" << 2 << "vt-c";
        QTest::newRow("screenshot translation") << "ocr" << 0 << "ot-a";
        QTest::newRow("word translation") << "word" << 3 << "wt-d";
    }
    void choosingLanguageEmits()
    {
        QFETCH(QString, function);
        QFETCH(int, index);
        QFETCH(QString, code);
        QSignalSpy changed(m_dlg.data(), &TraDialogue::onComboBoxLangChanged);
        const QString text = QStringLiteral("要翻译的文字");
        if (function == QLatin1String("voice")) {
            m_dlg->setShowText(text);
            m_dlg->setShowTargetText(QStringLiteral("x"));
        } else if (function == QLatin1String("ocr")) {
            m_dlg->setShowOcrText(text, SCREENSHOT_TRANSLATION);
            m_dlg->setShowTargetOcrText(QStringLiteral("x"));
        } else {
            m_dlg->setShowWordText(text);
            m_dlg->setShowWordTargetText(QStringLiteral("x"));
        }
        // Showing the text and its translation filled the combo and selected the stored code, and
        // none of that may count as a choice.
        QCOMPARE(changed.count(), 0);
        combo()->setCurrentIndex(index);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), text);
        QCOMPARE(changed.at(0).at(1).toString(), code);
    }

    // Results are plain text: markup-like text is shown, copied and sent for
    // re-translation as it came, in every area of the dialog.
    void textIsPlain_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("text");
        // Read as rich text, "<b>if</b>" would come back from toPlainText() as "if", and in the
        // second sample the entities would turn into characters. Either way the comparison would
        // fail.
        const QString code = QStringLiteral("<b>if</b> (a<b) x");
        const QString html = QStringLiteral("<p style=\"color:red\">&amp; &lt;tag&gt;</p>");
        for (const char* f : {"voice", "target", "ocr", "word", "wordTarget", "search"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 code").arg(QLatin1String(f)))) << f << code;
            QTest::newRow(qPrintable(QStringLiteral("%1 html").arg(QLatin1String(f)))) << f << html;
        }
    }
    void textIsPlain()
    {
        QFETCH(QString, function);
        QFETCH(QString, text);
        QSignalSpy changed(m_dlg.data(), &TraDialogue::onComboBoxLangChanged);
        // The box that should hold the sample; the other one gets "x". In the rows about the
        // source, the "x" translation also brings up the combo, which the check of re-translation
        // needs.
        QTextEdit* shownIn = source();
        if (function == QLatin1String("voice")) {
            m_dlg->showRecognizing(QStringLiteral("语音翻译"));
            m_dlg->setShowText(text);
            m_dlg->setShowTargetText(QStringLiteral("x"));
        } else if (function == QLatin1String("target")) {
            m_dlg->setShowText(QStringLiteral("x"));
            m_dlg->setShowTargetText(text);
            shownIn = target();
        } else if (function == QLatin1String("ocr")) {
            m_dlg->setShowOcrText(text, SCREENSHOT_TRANSLATION);
            m_dlg->setShowTargetOcrText(QStringLiteral("x"));
        } else if (function == QLatin1String("word")) {
            m_dlg->setShowWordText(text);
            m_dlg->setShowWordTargetText(QStringLiteral("x"));
        } else if (function == QLatin1String("wordTarget")) {
            m_dlg->setShowWordText(QStringLiteral("x"));
            m_dlg->setShowWordTargetText(text);
            shownIn = target();
        } else {
            m_dlg->showRecognizing(QStringLiteral("语音搜索"));
            m_dlg->setShowText(QStringLiteral("x"));
            m_dlg->setShowTargetSearchResult(text);
            shownIn = target();
        }
        QCOMPARE(shownIn->toPlainText(), text);
        QApplication::clipboard()->clear();
        QTest::mouseClick(copy(), Qt::LeftButton);
        // The outcome of a search is left out because copying takes the source there, which is
        // "x".
        if (shownIn == target() && function != QLatin1String("search"))
            QCOMPARE(QApplication::clipboard()->text(), text);
        if (shownIn == source() && !combo()->isHidden()) {
            // Picks an index that surely differs from the current one: 1 if it is 0, otherwise 0.
            // Each table has at least two rows, so both exist.
            combo()->setCurrentIndex(combo()->currentIndex() == 0 ? 1 : 0);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toString(), text);
        }
    }

    // Refills (new results, a new interface language) never emit, and a
    // stored code the table lacks leaves no current item.
    void refillNeverEmits()
    {
        QSignalSpy changed(m_dlg.data(), &TraDialogue::onComboBoxLangChanged);
        m_dlg->setShowText(QStringLiteral("一"));
        m_dlg->setShowWordText(QStringLiteral("二"));
        m_dlg->setShowOcrText(QStringLiteral("三"), SCREENSHOT_TRANSLATION);
        // The last text shown was a screenshot translation, so retranslate() refills from the OCR
        // table, now with the names of column 7.
        replaceOptions({{"sysLang", "ja_JP"}, {"ocrtargetlangstr", "missing"}});
        m_dlg->retranslate();
        QCOMPARE(comboTexts(combo()), QStringList({"ot-a name7", "ot-b name7"}));
        QCOMPARE(combo()->currentIndex(), -1);
        // The header's code is not a language either.
        replaceOptions({{"sysLang", "ja_JP"}, {"ocrtargetlangstr", "代号"}});
        m_dlg->retranslate();
        QCOMPARE(combo()->currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
    }

    void retranslateKeepsTitleAndResetsCaptions()
    {
        m_dlg->setShowWordText(QStringLiteral("字"));
        QTest::mouseClick(copy(), Qt::LeftButton);
        QCOMPARE(copy()->text(), QStringLiteral("已复制"));
        replaceOptions({{"sysLang", "ru_RU"}, {"screentranlangstr", "wt-a"}});
        m_dlg->retranslate();
        // Nothing waits between the click and this check, so the caption is reset by retranslate()
        // and not by its own delay.
        QCOMPARE(copy()->text(), QStringLiteral("复制"));
        QCOMPARE(child<QPushButton>("playbackButton")->text(), QStringLiteral("Playback"));
        QCOMPARE(title()->text(), QStringLiteral("划词识别-文字翻译"));
        // Refilled for the word-translation scene, Russian names.
        QCOMPARE(combo()->itemText(0), QStringLiteral("wt-a name14"));
        QCOMPARE(combo()->currentIndex(), 0);
    }

    // The real voice-translation table from the resources.
    void realTable()
    {
        // An empty folder name selects the built-in table. The next init() goes back to the small
        // ones.
        setLanguageTableFolder(QString());
        replaceOptions({{"sysLang", "en_US"}, {"translatelangstr", "en"}});
        m_dlg->setShowText(QStringLiteral("你好"));
        QVERIFY(combo()->count() > 100);
        QCOMPARE(combo()->itemText(0), QStringLiteral("Chinese (Simplified)"));
        QCOMPARE(combo()->currentText(), QStringLiteral("English"));
    }

    // Shown, typed or pasted text never reaches the log: only its length.
    void logsLengthsNotText()
    {
        const QString secret = QStringLiteral("secret words");
        LogCapture log;
        m_dlg->showRecognizing(QStringLiteral("语音翻译"));
        m_dlg->setShowText(secret);
        m_dlg->setShowTargetText(secret);
        m_dlg->setShowOcrText(secret, SCREENSHOT_TRANSLATION);
        m_dlg->setShowTargetOcrText(secret);
        m_dlg->setShowWordText(secret);
        m_dlg->setShowWordTargetText(secret);
        m_dlg->setShowTargetSearchResult(secret);
        QTest::mouseClick(copy(), Qt::LeftButton);
        // With no lines at all the loop below would pass without checking anything.
        QVERIFY(!log.lines().isEmpty());
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line));
        // "secret words" has 12 characters, so the length is logged where the text is not.
        QVERIFY(log.contains(QStringLiteral("setShowText success： length 12")));
    }

    // While the microphone animation plays (twenty frames a second), only
    // the animation repaints: the text below it and the frame's shadow are
    // not painted again for each frame.
    void animationRepaintsOnlyItself()
    {
        struct PaintCounter : QObject
        {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // Adds 1 for a paint event and 0 for any other. Returning false lets the event go
                // on to the widget, so counting does not change what is painted.
                count += e->type() == QEvent::Paint;
                return false;
            }
        };
        m_dlg->showRecognizing(QStringLiteral("语音输入"));
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.data()));
        // The first paints of a window just shown must be over before the filters go in, or they
        // would be counted as caused by the animation.
        QTest::qWait(100);
        PaintCounter text, animation;
        // A QTextEdit paints its text in its viewport, so the paint events arrive there and not at
        // the edit itself. Qt drops a filter when its object is destroyed, so the local counters
        // need no removal.
        source()->viewport()->installEventFilter(&text);
        mic()->installEventFilter(&animation);
        m_dlg->startMicAnimation();
        // Waits for five paints of the animation, so that the zero for the text is taken while
        // frames were really drawn.
        QTRY_VERIFY_WITH_TIMEOUT(animation.count >= 5, 3000);
        m_dlg->stopMicAnimation();
        QCOMPARE(text.count, 0);
        auto* shadow = m_dlg->findChild<el::FrameShadow*>();
        QVERIFY(shadow);
        // The shadow has made one picture in all, so the frames of the animation did not have it
        // drawn again.
        QCOMPARE(shadow->pictureCount(), 1);
        m_dlg->hide();
    }

    void closeOnlyHides()
    {
        m_dlg->setShowText(QStringLiteral("字"));
        QVERIFY(m_dlg->isVisible());
        QTest::mouseClick(child<QPushButton>("closeButton"), Qt::LeftButton);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(TraDialogue::instance().data(), m_dlg.data());
        // The dialog belongs to a shared pointer; deleting it on close would leave that pointer,
        // and every holder of it, with a dead object.
        QVERIFY(!m_dlg->testAttribute(Qt::WA_DeleteOnClose));
    }

    void hiddenWhenApplicationQuits()
    {
        m_dlg->setShowText(QStringLiteral("字"));
        QVERIFY(m_dlg->isVisible());
        // aboutToQuit is a private signal that code outside its class cannot emit, so it is
        // invoked by name. The direct connection has its receivers run before the next line, and
        // the application itself does not quit.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        QVERIFY(!m_dlg->isVisible());
    }

    void playbackButtonAsksForPlayback()
    {
        QSignalSpy asked(m_dlg.data(), &TraDialogue::playbackRequested);
        // The button stays hidden, so it is pressed through click(), which works on a hidden
        // button, and not with a simulated mouse.
        child<QPushButton>("playbackButton")->click();
        QCOMPARE(asked.count(), 1);
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestTraDialogue)
#include "test_tradialogue.moc"
