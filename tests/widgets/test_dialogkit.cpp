/*
 * Checks the parts that dialogs are built from: picture labels, form rows, icon and navigation
 * buttons, a fading tip, a frameless dialog, a page and a menu. The tests build their own widgets
 * and read back sizes, margins, flags, texts and animation state, so they share nothing but the
 * glyph font loaded at the start. Where focus or resize events matter, the window is shown and
 * waited for first.
 */
#include "widgets/dialogs/customdialog.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/input.h"
#include "widgets/el/switch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class TestDialogKit : public QObject
{
    Q_OBJECT
private slots:
    // Runs first; if the glyph font cannot be loaded, Qt Test skips the other tests, some of which
    // need glyph icons.
    void initTestCase() { QVERIFY(el::Awesome::instance()->initFontAwesome()); }

    void pictureLabelScaledSize_data()
    {
        // The picture is fitted, keeping its proportions, into 95 % of the label: 200 × 100 gives
        // a box of 190 × 95, so a square becomes 95 × 95. 101 × 0.95 = 95.95 becomes 96, while the
        // 47.5 of the wide picture is cut to 47. A picture smaller than the box is enlarged.
        QTest::addColumn<QSize>("label");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("square into wide") << QSize(200, 100) << QSize(400, 400) << QSize(95, 95);
        QTest::newRow("wide into square") << QSize(100, 100) << QSize(400, 200) << QSize(95, 47);
        QTest::newRow("small picture grows") << QSize(200, 200) << QSize(10, 10) << QSize(190, 190);
        QTest::newRow("rounding") << QSize(101, 101) << QSize(50, 50) << QSize(96, 96);
    }
    void pictureLabelScaledSize()
    {
        QFETCH(QSize, label);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        AspectRatioPixmapLabel l;
        l.resize(label);
        QPixmap pm(picture);
        pm.fill(Qt::red);
        l.setPixmap(pm);
        QCOMPARE(l.pixmap(Qt::ReturnByValue).size(), shown);
    }

    // The full-size picture is kept: shrinking and growing again is sharp.
    void pictureLabelKeepsFullPicture()
    {
        AspectRatioPixmapLabel l;
        l.resize(200, 100);
        l.show();
        // A hidden widget gets its resize events late; once it is shown, the resize() calls below
        // rescale the picture at once.
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QPixmap pm(400, 400);
        pm.fill(Qt::blue);
        l.setPixmap(pm);
        l.resize(20, 20);
        QCOMPARE(l.pixmap(Qt::ReturnByValue).size(), QSize(19, 19));
        l.resize(400, 400);
        QCOMPARE(l.pixmap(Qt::ReturnByValue).size(), QSize(380, 380));
        // An Ignored policy and a 1 × 1 minimum let a layout shrink the label below its picture,
        // which a plain QLabel would not allow.
        QCOMPARE(l.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(l.minimumSize(), QSize(1, 1));
    }

    void formItemRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("leftMargin");
        QTest::newRow("heading") << int(FormItem::FT_P1) << 40 << 0;
        QTest::newRow("normal") << int(FormItem::FT_P2) << 34 << 20;
        QTest::newRow("gap") << int(FormItem::FT_P3) << 20 << 20;
        // 7 is outside FormType and must give the same height and margin as FT_P2.
        QTest::newRow("unknown is normal") << 7 << 34 << 20;
    }
    void formItemRows()
    {
        QFETCH(int, type);
        QFETCH(int, height);
        QFETCH(int, leftMargin);
        auto* left = new QLabel(QStringLiteral("左"));
        auto* right = new QLabel(QStringLiteral("右"));
        FormItem item(left, right, FormItem::FormType(type), 120, 200);
        QCOMPARE(item.width(), 680);
        QCOMPARE(item.row()->objectName(), QStringLiteral("FormItem"));
        QCOMPARE(item.row()->height(), height);
        QCOMPARE(item.row()->layout()->contentsMargins().left(), leftMargin);
        QCOMPARE(left->minimumWidth(), 120);
        QCOMPARE(right->minimumWidth(), 200);
    }

    void formItemKeepsSwitchWidth()
    {
        auto* sw = new el::Switch;
        auto* select = new el::Select;
        FormItem a(new QLabel(QStringLiteral("开关")), sw, FormItem::FT_P2, 100, 300);
        FormItem b(new QLabel(QStringLiteral("选择")), select, FormItem::FT_P2, 100, 300);
        // The requested 300 goes to the select but is withheld from the switch, whose minimum
        // stays 0.
        QCOMPARE(sw->minimumWidth(), 0);
        QCOMPARE(select->minimumWidth(), 300);
        FormItem none(nullptr, nullptr, FormItem::FT_P3);
        QCOMPARE(none.row()->layout()->count(), 1); // the stretch only
    }

    void iconButtonTexts()
    {
        IconButton b(QStringLiteral("设置"), IconButton::IBT_TRA);
        // Despite its name, the signal answers a plain click of the text button.
        QSignalSpy clicks(&b, &IconButton::rightClick);
        b.textButton()->click();
        QCOMPARE(clicks.count(), 1);
        // b is not shown, so isVisible() would be false for both parts; isVisibleTo(&b) asks what
        // would appear along with it.
        QVERIFY(!b.textLabel()->isVisibleTo(&b));
        b.showText(QStringLiteral("已设置"));
        QVERIFY(!b.textButton()->isVisibleTo(&b));
        QVERIFY(b.textLabel()->isVisibleTo(&b));
        // Changes both texts but not which part is in view: the label stays up after showText().
        b.setTexts(QStringLiteral("按钮"), QStringLiteral("标签"));
        QCOMPARE(b.textButton()->text(), QStringLiteral("按钮"));
        QCOMPARE(b.textLabel()->text(), QStringLiteral("标签"));
        QVERIFY(!b.textButton()->isVisibleTo(&b));
        QCOMPARE(b.height(), 36);
    }

    void iconButtonIcons_data()
    {
        // Types 3 and 4 share a picture; values outside 0 to 7 fall back to that of type 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("voice") << 0 << "icon_voice.png";
        QTest::newRow("wheel") << 1 << "icon_wheel.png";
        QTest::newRow("tra") << 2 << "icon_trans.png";
        QTest::newRow("ass") << 3 << "icon_Akey.png";
        QTest::newRow("a") << 4 << "icon_Akey.png";
        QTest::newRow("o") << 5 << "icon_search.png";
        QTest::newRow("m") << 6 << "icon_Mkey.png";
        QTest::newRow("ai") << 7 << "icon_AIkey.png";
        QTest::newRow("above range") << 8 << "icon_voice.png";
        QTest::newRow("negative") << -1 << "icon_voice.png";
    }
    void iconButtonIcons()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QCOMPARE(IconButton::iconPath(type), QStringLiteral(":/resources/icons/") + file);
    }

    void imageButtonExclusivity()
    {
        QWidget nav;
        auto* layout = new QHBoxLayout(&nav);
        ImageButton* entries[3];
        for (int i = 0; i < 3; ++i) {
            entries[i] = new ImageButton(QStringLiteral("项%1").arg(i), QStringLiteral("fa-solid fa-language"),
                                         QColor(Qt::black));
            // The layout makes nav the parent of the buttons. Auto-exclusive buttons form a group
            // only among siblings, and nav also deletes them.
            layout->addWidget(entries[i]);
        }
        QCOMPARE(entries[0]->text(), QStringLiteral(" 项0"));
        QVERIFY(!entries[0]->icon().isNull());
        QCOMPARE(entries[0]->iconSize(), QSize(24, 24));
        QCOMPARE(entries[0]->height(), 40);
        entries[0]->setActive();
        entries[1]->setActive();
        QVERIFY(!entries[0]->isChecked());
        QVERIFY(entries[1]->isChecked());
        QCOMPARE(entries[1]->glyphOptions().value("color").value<QColor>(), QColor(Qt::white));
        // Qt refuses to uncheck the checked button of an exclusive group, so setInactive() has to
        // give up autoExclusive as well as the check.
        entries[1]->setInactive();
        QVERIFY(!entries[1]->isChecked());
        QVERIFY(!entries[1]->isCheckable());
        QVERIFY(!entries[1]->autoExclusive());
        QCOMPARE(entries[1]->glyphOptions().value("color").value<QColor>(), QColor(Qt::black));
        QCOMPARE(entries[1]->glyphOptions().value("color-active").value<QColor>(), QColor("#409EFF"));
        entries[2]->setActive();
        QVERIFY(entries[2]->isChecked());
        entries[1]->setButtonText(QStringLiteral("新"));
        QCOMPARE(entries[1]->text(), QStringLiteral(" 新"));
        entries[1]->setPaddingLeft(40);
        QVERIFY(entries[1]->styleSheet().contains(QStringLiteral(" padding-left: 40px;")));
        // The padding has to be replaced, not added to: no 20px may remain in the sheet.
        QVERIFY(!entries[1]->styleSheet().contains(QStringLiteral("20px")));
    }

    void tipsFadeRestartsAndCloses()
    {
        tipsDlg tips;
        QCOMPARE(tips.windowOpacity(), 0.0);
        tips.show();
        tips.startFade();
        QPropertyAnimation* anim = tips.animation();
        QCOMPARE(anim->duration(), 3000);
        // Jumps two seconds in, so that a restart can be told from a fade that just goes on:
        // afterwards the time must be near 0, with 100 ms of slack.
        anim->setCurrentTime(2000);
        tips.startFade();
        QCOMPARE(anim->state(), QAbstractAnimation::Running);
        QVERIFY(anim->currentTime() < 100);
        anim->setCurrentTime(3000);
        QCOMPARE(anim->state(), QAbstractAnimation::Stopped);
        // Closing may take a turn of the event loop, which QTRY_VERIFY runs while it waits.
        QTRY_VERIFY(!tips.isVisible());
    }

    void customDialogParts()
    {
        CustomDialog dlg(QStringLiteral("标题"), QString());
        const Qt::WindowFlags flags = dlg.windowFlags();
        // Window types share bits: Tool contains those of Popup and Dialog, so the type is
        // compared through the mask, not tested with a single &.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // not a tool-tip window: keeps the focus
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QCOMPARE(dlg.titleLabel()->text(), QStringLiteral("标题"));
        dlg.setTitleText(QStringLiteral("新标题"));
        QCOMPARE(dlg.titleLabel()->text(), QStringLiteral("新标题"));
        QCOMPARE(dlg.iconLabel()->size(), QSize(30, 30));
        QCOMPARE(dlg.closeButton()->iconSize(), QSize(30, 30));

        auto* input = new el::Input;
        dlg.addContentWidget(input);
        QCOMPARE(input->parentWidget(), dlg.contentWidget());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("abc"));
        // Return typed in the input must neither change its text nor close the dialog.
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(input->text(), QStringLiteral("abc"));
        QVERIFY(dlg.isVisible());
        dlg.closeButton()->click();
        QVERIFY(!dlg.isVisible());
    }

    void customDialogCentres()
    {
        CustomDialog dlg(QStringLiteral("t"), QString());
        dlg.resize(300, 200);
        dlg.centerOnPrimaryScreen();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // The origin is added because the available area need not start at 0, for instance beside
        // a task bar. With 1920 × 1040 at (0, 0), a 300 × 200 dialog lands at (810, 420).
        QCOMPARE(dlg.pos(), QPoint(avail.x() + (avail.width() - 300) / 2, avail.y() + (avail.height() - 200) / 2));
    }

    void stackedPageMargins()
    {
        StackedWidgetBase page;
        auto* w = new QWidget;
        page.addContentWidget(w, 30);
        // The 30 becomes the left margin of the widget itself, beside top 10, right 20 and bottom
        // 0; the page's own layout adds nothing.
        QCOMPARE(w->contentsMargins(), QMargins(30, 10, 20, 0));
        QCOMPARE(w->parentWidget(), &page);
        QCOMPARE(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void customMenuLook()
    {
        CustomMenu menu;
        QVERIFY(menu.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
        // Compared as literal text, so a change of spacing in the sheet fails here too.
        QVERIFY(menu.styleSheet().contains(QStringLiteral("QMenu::item:selected { background-color: #ECF5FF; color: #409EFF; }")));
    }
};

QTEST_MAIN(TestDialogKit)
#include "test_dialogkit.moc"
