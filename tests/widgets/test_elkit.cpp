/*
 * Checks the basic controls and the message box through what a user or caller can observe: style
 * sheet text, size hints, emitted signals, painted colours and returned button values. Painted
 * results are grabbed into an image and judged by single pixels or by counting pixels near a
 * colour. A modal box blocks the test that opens it, so the action on the box is armed beforehand;
 * a polling timer runs it inside the box's own event loop, and that action must close the box for
 * the test to go on.
 */
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/checkbox.h"
#include "widgets/el/input.h"
#include "widgets/el/messagebox.h"
#include "widgets/el/switch.h"

#include <QAction>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using el::Button;
using el::ElMessageBox;

namespace {

// Runs `act` on the modal box once it is shown.
void whenBoxShown(std::function<void(ElMessageBox*)> act)
{
    // On the heap because it must outlive this function, which returns before the box exists. The
    // lambda keeps its own copy of act; what act captures by reference stays alive because the
    // caller is blocked in the modal call meanwhile.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast gives null while there is no modal widget or it is of another class; the timer
        // then tries again 10 ms later.
        auto* box = qobject_cast<ElMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before act runs, so an event loop entered by act cannot trigger it a second
        // time. deleteLater() rather than delete, because the timer is still emitting and the
        // running lambda belongs to its connection.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

// Counts nearly opaque pixels whose red, green and blue each lie within the tolerance. With 8, a
// red of 64 accepts 56 to 72. Faint anti-aliased edges drop out through the alpha limit or the
// colour distance.
int countColour(const QImage& img, const QColor& c, int tolerance = 8)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.alpha() > 200 && qAbs(p.red() - c.red()) <= tolerance
                && qAbs(p.green() - c.green()) <= tolerance && qAbs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace

class TestElKit : public QObject
{
    Q_OBJECT
private slots:
    // The icon and glyph checks below need the font; without it the remaining tests are not run.
    void initTestCase() { QVERIFY(el::Awesome::instance()->initFontAwesome()); }

    void buttonStyleSheet_data()
    {
        // The whole string is compared, so the order of the fragments counts as well: font,
        // radius, border, text colour, background. Coloured types have no border, white text and
        // their own hover and pressed backgrounds; the default type has a border and also changes
        // its text colour. A radius of 20px is half the 40-pixel height, which makes round ends.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("warning round")
            << int(Button::BT_Warning) << int(Button::BS_Round)
            << "QPushButton {font-family: Microsoft YaHei; font-size: 14px;}"
               "QPushButton { border-radius: 20px; }"
               "QPushButton { border: none; }"
               "QPushButton { color: #ffffff; }"
               "QPushButton { background: #e6a23c; }"
               "QPushButton:hover { background: #ebb563; }"
               "QPushButton:pressed { background: #cf9236; }";
        QTest::newRow("default default")
            << int(Button::BT_Default) << int(Button::BS_Default)
            << "QPushButton {font-family: Microsoft YaHei; font-size: 14px;}"
               "QPushButton { border-radius: 4px; }"
               "QPushButton { border: 1px solid #dcdfe6; }"
               "QPushButton:pressed { border: 1px solid #c6e2ff; }"
               "QPushButton { color: #606266; }"
               "QPushButton:hover { color: #409eff; }"
               "QPushButton:pressed { color: #409eff; }"
               "QPushButton { background: #ffffff; }"
               "QPushButton:hover { background: #ecf5ff; }"
               "QPushButton:pressed { background: #ecf5ff; }";
        QTest::newRow("info circle")
            << int(Button::BT_Info) << int(Button::BS_Circle)
            << "QPushButton {font-family: Microsoft YaHei; font-size: 14px;}"
               "QPushButton { border-radius: 20px; }"
               "QPushButton { border: none; }"
               "QPushButton { color: #ffffff; }"
               "QPushButton { background: #909399; }"
               "QPushButton:hover { background: #a6a9ad; }"
               "QPushButton:pressed { background: #82848a; }";
        // An unknown style adds no radius and an unknown type no background, while the borderless
        // white-text rules of the coloured types still apply.
        QTest::newRow("unknown type and style")
            << 9 << 7
            << "QPushButton {font-family: Microsoft YaHei; font-size: 14px;}"
               "QPushButton { border: none; }"
               "QPushButton { color: #ffffff; }";
    }
    void buttonStyleSheet()
    {
        QFETCH(int, type);
        QFETCH(int, style);
        QFETCH(QString, expected);
        QCOMPARE(Button::styleSheetFor(type, style), expected);
    }

    void buttonSizes()
    {
        Button iconOnly(0xf013, Button::BT_Primary);
        QVERIFY(iconOnly.minimumSize().width() >= 40 && iconOnly.minimumSize().height() >= 40);
        QCOMPARE(iconOnly.sizeHint(), QSize(40, 40));
        QVERIFY(!iconOnly.icon().isNull());
        QCOMPARE(iconOnly.cursor().shape(), Qt::PointingHandCursor);
        Button text(QStringLiteral("确定"));
        // Measured with the kit font, as the size hint is. The hint adds 30 to the text width: a
        // text 28 pixels wide gives 58 × 40.
        const int w = QFontMetrics(el::kitFont()).boundingRect(QStringLiteral("确定")).width();
        QCOMPARE(text.sizeHint(), QSize(w + 30, 40));
        QVERIFY(text.icon().isNull());
    }

    // stateChanged once per change of a click, and on every setChecked.
    void switchSignals_data()
    {
        // The numbers are Qt::CheckState values: 2 is checked, 0 unchecked. Rows with a comma play
        // their actions in turn on one switch. Setting true twice must give two signals although
        // the second changes nothing, whereas a click must not be reported twice.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("states");
        QTest::newRow("click()") << "click" << QList<int>{2};
        QTest::newRow("click() twice") << "click,click" << QList<int>{2, 0};
        QTest::newRow("mouse click") << "mouse" << QList<int>{2};
        QTest::newRow("space key") << "space" << QList<int>{2};
        QTest::newRow("setChecked true") << "on" << QList<int>{2};
        QTest::newRow("setChecked true twice") << "on,on" << QList<int>{2, 2};
        QTest::newRow("setChecked false on unchecked") << "off" << QList<int>{0};
        QTest::newRow("toggle()") << "toggle" << QList<int>{2};
        QTest::newRow("animateClick") << "animate" << QList<int>{2};
    }
    void switchSignals()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, states);
        el::Switch sw(QStringLiteral("开关"));
        sw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sw));
        // Attached before the first action, as a spy records only what is emitted after it is
        // made.
        QSignalSpy spy(&sw, &el::Switch::stateChanged);
        for (const QString& a : action.split(QLatin1Char(','))) {
            if (a == QLatin1String("click"))
                sw.click();
            else if (a == QLatin1String("mouse"))
                QTest::mouseClick(&sw, Qt::LeftButton, Qt::NoModifier, QPoint(20, 13));
            else if (a == QLatin1String("space")) {
                sw.setFocus();
                QTest::keyClick(&sw, Qt::Key_Space);
            } else if (a == QLatin1String("on"))
                sw.setChecked(true);
            else if (a == QLatin1String("off"))
                sw.setChecked(false);
            else if (a == QLatin1String("toggle"))
                sw.toggle();
            else if (a == QLatin1String("animate")) {
                // The button goes down now and is released by a timer after 1 ms, so the wait is
                // needed before the signals are read.
                sw.animateClick(1);
                QTRY_VERIFY(!sw.isDown());
            }
        }
        QList<int> got;
        for (const auto& args : spy)
            got << args.at(0).toInt();
        QCOMPARE(got, states);
    }

    void switchAnimatesThumb()
    {
        el::Switch sw;
        sw.setChecked(true);
        QCOMPARE(sw.animation()->endValue().toInt(), 36);
        QCOMPARE(sw.animation()->duration(), 150);
        // Runs the event loop until the thumb arrives; the 150 ms animation cannot advance without
        // it.
        QTRY_COMPARE(sw.thumbPosition(), 36);
        QCOMPARE(sw.animation()->state(), QAbstractAnimation::Stopped);
        // Setting the same state again restarts the finished animation.
        sw.setChecked(true);
        QCOMPARE(sw.animation()->state(), QAbstractAnimation::Running);
        sw.setChecked(false);
        QCOMPARE(sw.animation()->endValue().toInt(), 0);
        QTRY_COMPARE(sw.thumbPosition(), 0);
    }

    void switchSizeHint()
    {
        el::Switch sw(QStringLiteral("abc"));
        // 42 × 26 is the switch alone; a text adds just its advance width, as measured by the font
        // of the widget.
        QCOMPARE(sw.sizeHint(), QSize(42 + sw.fontMetrics().horizontalAdvance(QStringLiteral("abc")), 26));
        el::Switch bare;
        QCOMPARE(bare.sizeHint(), QSize(42, 26));
    }

    // Disabled while checked: the thumb sits at the right end at once.
    void disabledCheckedSwitchDrawsThumbRight()
    {
        el::Switch sw;
        sw.resize(42, 26);
        sw.setChecked(true);
        // The thumb is put back to the left with its animation stopped, so a drawing based on the
        // stored position would show it there. White at the right then proves that the disabled
        // drawing goes by the checked state.
        sw.animation()->stop();
        sw.setThumbPosition(0);
        sw.setEnabled(false);
        const QImage img = sw.grab().toImage();
        // In the 42-pixel width, x = 30 lies in the right half and x = 12 in the left; y = 13 is
        // the middle of the 26-pixel height.
        const QColor atRight = img.pixelColor(30, 13);
        const QColor atLeft = img.pixelColor(12, 13);
        QCOMPARE(atRight, QColor(Qt::white));
        QVERIFY(atLeft != QColor(Qt::white));
    }

    void disabledCheckedRadioIsGrey()
    {
        el::Radio radio(QStringLiteral("选项"));
        radio.resize(120, 40);
        radio.setChecked(true);
        radio.setEnabled(false);
        const QImage img = radio.grab().toImage();
        QVERIFY(countColour(img, QColor(QStringLiteral("#C0C4CC"))) > 10);
        // The wider tolerance of 30 makes this stricter: shades merely close to the blue must be
        // absent too.
        QCOMPARE(countColour(img, QColor(QStringLiteral("#409eff")), 30), 0);
        // The same radio enabled again must show the blue, which proves that the count above could
        // have found it.
        radio.setEnabled(true);
        QVERIFY(countColour(radio.grab().toImage(), QColor(QStringLiteral("#409eff"))) > 10);
    }

    void checkboxGlyphColours_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("checked") << true << true << QColor(QStringLiteral("#409eff"));
        QTest::newRow("unchecked") << true << false << QColor(QStringLiteral("#606266"));
        // Disabled wins over checked: the box is checked here and still gets the grey.
        QTest::newRow("disabled") << false << true << QColor(QStringLiteral("#C0C4CC"));
    }
    void checkboxGlyphColours()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(QColor, colour);
        el::Checkbox box(QStringLiteral("记住"), 1);
        box.resize(100, 40);
        box.setChecked(checked);
        box.setEnabled(enabled);
        QCOMPARE(el::checkGlyphColour(enabled, checked), colour);
        // The glyph sits at x = 4 (icon first), 16 × 16.
        const QImage glyph = box.grab().toImage().copy(4, (40 - 16) / 2 + 1, 16, 16);
        // The crop starts at y = (40 - 16) / 2 + 1 = 13 and ends before the text, so text pixels
        // of the same colour cannot make up the count.
        QVERIFY(countColour(glyph, colour) > 10);
    }

    void inputActions()
    {
        el::Input clearable(el::Input::Clearable);
        clearable.setText(QStringLiteral("abc"));
        QCOMPARE(clearable.actions().size(), 1);
        // Triggering the action stands for a click on the icon inside the field.
        clearable.actions().first()->trigger();
        QVERIFY(clearable.text().isEmpty());

        el::Input password(el::Input::ShowPassword);
        QCOMPARE(password.echoMode(), QLineEdit::Password);
        QAction* eye = password.actions().first();
        // The action is a toggle: checked shows the text, unchecked hides it again, as the two
        // triggers below confirm.
        QVERIFY(eye->isCheckable());
        eye->trigger();
        QCOMPARE(password.echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(password.echoMode(), QLineEdit::Password);

        el::Input plain;
        QVERIFY(plain.actions().isEmpty());
        el::Input calendar(el::Input::Calendar);
        QVERIFY(calendar.actions().first()->isCheckable());
    }

    void selectPopupMovesDown()
    {
        el::Select select;
        select.addItems({QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(select.sizeHint(), QSize(200, 40));
        select.show();
        QVERIFY(QTest::qWaitForWindowExposed(&select));
        select.showPopup();
        auto* frame = select.findChild<QFrame*>();
        QVERIFY(frame);
        // Read while the popup is open; the frame found is the container that holds the list.
        const int y = frame->y();
        select.hidePopup();
        // Where a popup opens depends on the style and the screen, so no fixed y can be expected.
        // A plain combo box with the same position, size and style sheet supplies the reference,
        // and the select must lie 4 pixels lower.
        QComboBox plain;
        plain.addItems({QStringLiteral("a"), QStringLiteral("b")});
        plain.move(select.pos());
        plain.resize(select.size());
        plain.setStyleSheet(select.styleSheet());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.showPopup();
        QCOMPARE(y, plain.findChild<QFrame*>()->y() + 4);
        plain.hidePopup();
    }

    // question(): buttons [Cancel][Ok]; the value of the pressed one.
    void questionResults_data()
    {
        // The results are the button values 32 for Cancel, 2 for Ok and 16 for the close glyph;
        // Escape gives 0. The enter row ends with 0 as well, because its box is finally closed by
        // Escape.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("cancel") << "cancel" << 32;
        QTest::newRow("ok") << "ok" << 2;
        QTest::newRow("close glyph") << "close" << 16;
        QTest::newRow("escape") << "escape" << 0;
        QTest::newRow("enter does nothing") << "enter" << 0;
    }
    void questionResults()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        // Starts false so that the callback has to prove it; the next flag starts true because
        // only the enter row sets it.
        bool orderOk = false;
        bool stillOpenAfterEnter = true;
        whenBoxShown([&](ElMessageBox* box) {
            // The box is inspected here, while it is open. Findings go into flags instead of
            // QVERIFY, which would merely leave the lambda and keep the box open with the test
            // blocked.
            Button* ok = box->button(ElMessageBox::Ok);
            Button* cancel = box->button(ElMessageBox::Cancel);
            orderOk = ok && cancel && cancel->x() < ok->x() && ok->text() == QStringLiteral("好")
                && cancel->text() == QStringLiteral("不") && box->iconLabel()->isVisibleTo(box)
                && cancel->isDefault();
            if (action == QLatin1String("cancel"))
                cancel->click();
            else if (action == QLatin1String("ok"))
                ok->click();
            else if (action == QLatin1String("close"))
                box->closeButton()->click();
            else {
                // There may be no focus widget, for instance when the window has not been
                // activated; the keys then go to the box itself.
                QWidget* focus = QApplication::focusWidget();
                if (!focus)
                    focus = box;
                if (action == QLatin1String("enter")) {
                    // Cancel is the default button, yet neither Return nor Enter may press it or
                    // close the box.
                    QTest::keyClick(focus, Qt::Key_Return);
                    QTest::keyClick(focus, Qt::Key_Enter);
                    stillOpenAfterEnter = box->isVisible();
                }
                // Reached by the escape and enter rows. The enter row needs it too, since a box
                // that ignores Enter would otherwise never return.
                QTest::keyClick(focus, Qt::Key_Escape);
            }
        });
        // Blocks until the armed callback has closed the box, so the flags below are set by then.
        const int got = ElMessageBox::question(nullptr, QStringLiteral("标题"), QStringLiteral("正文"),
                                               QStringLiteral("好"), QStringLiteral("不"));
        QVERIFY(orderOk);
        QVERIFY(stillOpenAfterEnter);
        QCOMPARE(got, result);
    }

    void showMessageButtonOrder()
    {
        QStringList order;
        int buttonCount = -1;
        whenBoxShown([&](ElMessageBox* box) {
            QList<Button*> buttons = box->findChildren<Button*>();
            buttonCount = buttons.size();
            // findChildren() does not follow the screen order, so the buttons are sorted by x to
            // read them from left to right.
            std::sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) { return a->x() < b->x(); });
            for (Button* b : buttons)
                order << b->text();
            box->button(ElMessageBox::Yes)->click();
        });
        // The flags are combined in another order than the expected one, so the box must arrange
        // the buttons by itself: Cancel, Close, No, Yes, Ok.
        const auto all = ElMessageBox::StandardButtons(ElMessageBox::NoButton) | ElMessageBox::Ok
            | ElMessageBox::Yes | ElMessageBox::No | ElMessageBox::Close | ElMessageBox::Cancel;
        const int got = ElMessageBox::showMessage(
            nullptr, QIcon(), QStringLiteral("t"), QStringLiteral("m"), all, ElMessageBox::Yes,
            {{ElMessageBox::Ok, "ok"}, {ElMessageBox::Yes, "yes"}, {ElMessageBox::No, "no"},
             {ElMessageBox::Cancel, "cancel"}});
        // 4 is the value of Yes, the button clicked in the callback.
        QCOMPARE(got, 4);
        QCOMPARE(buttonCount, 5); // NoButton never yields one
        // Close has no text in the map: an empty button, not an error.
        QCOMPARE(order, (QStringList{"cancel", "", "no", "yes", "ok"}));
    }

    void informationWithEmptyTexts()
    {
        // Filled with a marker so that the checks for empty text can pass only if the callback has
        // read the box.
        QString title = QStringLiteral("unset");
        QString message = QStringLiteral("unset");
        bool iconHidden = false;
        whenBoxShown([&](ElMessageBox* box) {
            title = box->windowTitle();
            message = box->messageLabel()->text();
            // Asked relative to the box, so this reports whether the label itself was hidden.
            iconHidden = !box->iconLabel()->isVisibleTo(box);
            box->button(ElMessageBox::Ok)->click();
        });
        QCOMPARE(ElMessageBox::information(nullptr, QString(), QString(), QStringLiteral("知道了")), 2);
        QVERIFY(title.isEmpty());
        QVERIFY(message.isEmpty());
        QVERIFY(iconHidden);
    }

    void messageBoxLayout()
    {
        // The box is modal and laid out as soon as it is built, without being shown. A message
        // with markup wraps its lines; the plain text further down does not.
        ElMessageBox box(QIcon(), QStringLiteral("标题"), QStringLiteral("<b>粗体</b>"));
        QVERIFY(box.isModal());
        QCOMPARE(box.minimumSize(), QSize(400, 200));
        QCOMPARE(box.contentsMargins(), QMargins(14, 14, 14, 14));
        QCOMPARE(box.windowTitle(), QStringLiteral("标题"));
        QVERIFY(box.messageLabel()->wordWrap());
        ElMessageBox plain(QIcon(), QStringLiteral("t"), QStringLiteral("plain text"));
        QVERIFY(!plain.messageLabel()->wordWrap());
    }
};

// Supplies main() with the application object that widgets need. The .moc include must follow the
// class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestElKit)
#include "test_elkit.moc"
