// Renders every widget of the kit offscreen into <build>/gallery/*.png for
// review by eye; the test checks that each picture was drawn and written.
#include "widgets/anim/cwidgetae.h"
#include "widgets/anim/loadinganim.h"
#include "widgets/dialogs/customdialog.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/checkbox.h"
#include "widgets/el/input.h"
#include "widgets/el/messagebox.h"
#include "widgets/el/switch.h"
#include "widgets/framelesswindow.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The drawing slots build a group of widgets and, except in pictureLabel, hand the top one to
// save() with a name of its own; a repeated name would overwrite the earlier picture. No widget is
// shown, since grab() also renders hidden ones. initTestCase has to come first because it loads
// the icon font and sets m_outDir.
class TestWidgetGallery : public QObject
{
    Q_OBJECT
private:
    QString m_outDir;

    // Uses the size a test chose with resize(), or else the size hint: Qt sets WA_Resized on an
    // explicit resize. A failed check leaves this helper alone, so the calling test goes on, but
    // Qt Test still records the failure.
    void save(QWidget* w, const QString& name)
    {
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
        w->ensurePolished();
        const QImage img = w->grab().toImage();
        QVERIFY2(!img.isNull(), qPrintable(name));
        bool drawn = false;
        // Looks for one pixel that isn't fully transparent and ends both loops as soon as it is
        // found.
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY2(drawn, qPrintable(name));
        const QString path = m_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(img.save(path), qPrintable(path));
        QVERIFY(QFileInfo(path).size() > 0);
    }

    // The caller owns the result unless a parent is given. Auto fill is needed for the white to be
    // painted when the panel is a child widget, as in framelessMainWindow.
    QWidget* panel(QWidget* parent = nullptr)
    {
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::white);
        w->setPalette(pal);
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        // Without TAVRIK_BINARY_DIR the pictures go to gallery under the current directory. mkpath
        // also succeeds if the folder is already there.
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + QStringLiteral("/gallery");
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void buttons()
    {
        std::unique_ptr<QWidget> w(panel());
        auto* grid = new QGridLayout(w.get());
        const char* types[] = {"Default", "Primary", "Success", "Warning", "Danger", "Info"};
        // One row per type: columns 0 to 2 show the styles, 3 an icon with text and 4 a circle
        // with an icon alone, so 6 * 5 = 30 buttons. The names must follow the ButtonType order
        // because t is cast to it. The layout makes w the parent of the buttons, so they are
        // deleted with it.
        for (int t = 0; t < 6; ++t) {
            for (int s = 0; s < 3; ++s)
                grid->addWidget(new el::Button(QString::fromLatin1(types[t]), el::Button::ButtonType(t),
                                               el::Button::ButtonStyle(s)),
                                t, s);
            grid->addWidget(new el::Button(QStringLiteral("搜索"), 0xf002, el::Button::ButtonType(t)), t, 3);
            grid->addWidget(new el::Button(0xf013, el::Button::ButtonType(t), el::Button::BS_Circle), t, 4);
        }
        save(w.get(), QStringLiteral("el_buttons"));
    }

    void checkables()
    {
        std::unique_ptr<QWidget> w(panel());
        auto* grid = new QGridLayout(w.get());
        // Row 0 is unchecked and enabled, row 1 checked and enabled, row 2 checked and disabled.
        for (int row = 0; row < 3; ++row) {
            auto* c = new el::Checkbox(QStringLiteral("复选框"), row % 2);
            auto* r = new el::Radio(QStringLiteral("单选框"), row % 2);
            c->setChecked(row > 0);
            r->setChecked(row > 0);
            c->setEnabled(row < 2);
            r->setEnabled(row < 2);
            grid->addWidget(c, row, 0);
            grid->addWidget(r, row, 1);
        }
        save(w.get(), QStringLiteral("el_checkbox_radio"));
    }

    void inputsAndSelect()
    {
        std::unique_ptr<QWidget> w(panel());
        auto* col = new QVBoxLayout(w.get());
        for (int t = 0; t < 4; ++t) {
            auto* in = new el::Input(el::Input::Type(t));
            in->setText(QStringLiteral("输入 %1").arg(t));
            col->addWidget(in);
        }
        auto* sel = new el::Select;
        sel->addItems({QStringLiteral("中文"), QStringLiteral("English")});
        col->addWidget(sel);
        // An explicit size, so save() doesn't shrink the panel to its size hint.
        w->resize(320, 280);
        save(w.get(), QStringLiteral("el_input_select"));
    }

    void switches()
    {
        std::unique_ptr<QWidget> w(panel());
        auto* col = new QVBoxLayout(w.get());
        // Each pair is the checked state, then the enabled state; the label follows the second.
        const bool states[][2] = {{false, true}, {true, true}, {false, false}, {true, false}};
        for (const auto& s : states) {
            auto* sw = new el::Switch(s[1] ? QStringLiteral("启用") : QStringLiteral("禁用"));
            sw->setChecked(s[0]);
            // Jumps to the end of the animation. No event loop runs between setChecked and the
            // grab, so the picture could otherwise show the switch before it has moved.
            sw->animation()->setCurrentTime(sw->animation()->duration());
            sw->setEnabled(s[1]);
            col->addWidget(sw);
        }
        save(w.get(), QStringLiteral("el_switch"));
    }

    void messageBox()
    {
        QVariantMap o{{"color", QColor("#e6a23c")}};
        el::ElMessageBox box(el::Awesome::instance()->icon(fa::fa_solid, 0xf059, o), QStringLiteral("提示"),
                             QStringLiteral("确定要删除这条记录吗？"));
        box.addButton(el::ElMessageBox::Cancel, QStringLiteral("取消"));
        box.addButton(el::ElMessageBox::Ok, QStringLiteral("确定"));
        box.resize(400, 200);
        save(&box, QStringLiteral("el_messagebox"));
    }

    void customDialog()
    {
        CustomDialog dlg(QStringLiteral("按键设置"), QString());
        auto* in = new el::Input(el::Input::Clearable);
        in->setText(QStringLiteral("https://example.org"));
        dlg.addContentWidget(in);
        dlg.addContentWidget(new el::Switch(QStringLiteral("开关")));
        dlg.resize(420, 240);
        save(&dlg, QStringLiteral("customdialog"));
    }

    void formItemsAndPage()
    {
        StackedWidgetBase page;
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->addWidget(new FormItem(new QLabel(QStringLiteral("通用设置")), nullptr, FormItem::FT_P1));
        col->addWidget(new FormItem(new QLabel(QStringLiteral("开机启动")), new el::Switch, FormItem::FT_P2, 120, 200));
        auto* sel = new el::Select;
        sel->addItem(QStringLiteral("简体中文"));
        col->addWidget(new FormItem(new QLabel(QStringLiteral("界面语言")), sel, FormItem::FT_P2, 120, 200));
        // This row has neither label nor content, so FormItem must accept null for both.
        col->addWidget(new FormItem(nullptr, nullptr, FormItem::FT_P3));
        col->addWidget(new IconButton(QStringLiteral("语音输入"), IconButton::IBT_VOICE));
        auto* shown = new IconButton(QStringLiteral("翻译"), IconButton::IBT_TRA);
        // Just this button gets a text through showText, so the picture has one with it and one
        // without.
        shown->showText(QStringLiteral("Ctrl+Alt+T"));
        col->addWidget(shown);
        page.addContentWidget(box, 20);
        page.setAutoFillBackground(true);
        save(&page, QStringLiteral("formitem_iconbutton"));
    }

    void navigation()
    {
        std::unique_ptr<QWidget> w(panel());
        auto* col = new QVBoxLayout(w.get());
        const char* names[] = {"fa-solid fa-house", "fa-solid fa-language", "fa-regular fa-keyboard",
                               "fa-solid fa-gear"};
        ImageButton* first = nullptr;
        for (const char* n : names) {
            // Section -1 is the part after the last hyphen: "fa-solid fa-house" gives the label
            // "house", while the full string goes in as the second argument.
            auto* b = new ImageButton(QString::fromLatin1(n).section(QLatin1Char('-'), -1),
                                      QString::fromLatin1(n), QColor(Qt::black));
            col->addWidget(b);
            if (!first)
                first = b;
        }
        // One active button next to three inactive ones lets the picture show both looks.
        first->setActive();
        w->resize(220, 220);
        save(w.get(), QStringLiteral("imagebutton"));
    }

    void menuAndTips()
    {
        CustomMenu menu;
        menu.addAction(QStringLiteral("打开主界面"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("退出"))->setEnabled(false);
        save(&menu, QStringLiteral("custommenu"));
        tipsDlg tips;
        save(&tips, QStringLiteral("tipsdlg"));
    }

    void pictureLabel()
    {
        AspectRatioPixmapLabel label;
        // The label is 2:1 and the pixmap 4:3, so a fit that keeps the shape is limited by the
        // height: 300 / 3 = 100 and 400 / 3 = 133, which leaves part of the width free.
        label.resize(200, 100);
        QPixmap pm(400, 300);
        pm.fill(QColor("#409eff"));
        label.setPixmap(pm);
        const QImage img = label.grab().toImage();
        QVERIFY(img.save(m_outDir + QStringLiteral("/aspectratiopixmaplabel.png")));
    }

    void animations()
    {
        QTemporaryDir dir;
        QImage frame(40, 40, QImage::Format_ARGB32);
        frame.fill(QColor("#409eff"));
        // The frame has to be on disk before CWidgetAE is given the folder. As dir is declared
        // before ae, it is destroyed after it, so the folder outlives the widget.
        QVERIFY(frame.save(dir.path() + QStringLiteral("/v_00.png")));
        CWidgetAE ae(dir.path());
        // Stopped so that the animation doesn't move on before the grab.
        ae.stop();
        save(&ae, QStringLiteral("cwidgetae"));
        RippleWave wave;
        wave.setAngle(120);
        save(&wave, QStringLiteral("ripplewave"));
    }

    void framelessMainWindow()
    {
        FramelessWindow<QMainWindow> win(true, nullptr, true);
        // No unique_ptr here: setCentralWidget makes the window the owner of the panel, and so of
        // the label and button inside it.
        auto* central = panel();
        auto* col = new QVBoxLayout(central);
        col->addWidget(new QLabel(QStringLiteral("无边框主窗口")));
        col->addWidget(new el::Button(QStringLiteral("确定"), el::Button::BT_Primary));
        win.setCentralWidget(central);
        win.resize(300, 160);
        save(&win, QStringLiteral("frameless_mainwindow"));
    }
};

// Creates the QApplication without which no QWidget may be constructed.
QTEST_MAIN(TestWidgetGallery)
#include "test_widget_gallery.moc"
