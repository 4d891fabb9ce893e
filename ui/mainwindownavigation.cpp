/*
 * Builds the tray, header and navigation column, and turns clicks into page changes, extra windows
 * or the exit question. A navigation id is at once the button's id in m_navGroup and its index in
 * m_nav; clicks arrive through the group's idClicked signal at onNavButtonClicked, which the
 * header's AI button calls directly. Whether the AI model entry is hidden, which device reports
 * change, decides what the guide entry does. Closing without a tray and the tray's exit command
 * both end in quit(), and one search for the companion program serves both its button's text and
 * its click.
 */
#include "ui/mainwindow.h"
#include "ui/mainwindow_p.h"

#include "base/appdir.h"
#include "base/servicesettings.h"
#include "ui/aisetting.h"
#include "ui/aiwindow.h"
#include "ui/trasetting.h"
#include "ui/webainav.h"
#include "ui/webhelp.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/messagebox.h"

#include <QAction>
#include <QButtonGroup>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// The tray icon and menu, the header, the navigation and what its entries
// open, the exit confirmation and the companion program.

using namespace mainwindowdetail;

namespace {

// The tray menu's style: the base style's drawing, kept as a class of its
// own so that the menu's look can be adjusted in one place.
class CenteredMenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// One map shared by the three tray actions, so their icons have the same normal and active
// colours.
QVariantMap menuIconOptions()
{
    QVariantMap o;
    o.insert(QStringLiteral("color"), QColor(QStringLiteral("#606266")));
    o.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409EFF")));
    return o;
}

} // namespace

void MainWindow::initTray()
{
    m_trayMenu = new CustomMenu(this);
    m_trayMenu->setMinimumWidth(180);
    auto* style = new CenteredMenuStyle();
    // QWidget::setStyle does not take ownership; making the menu the parent frees the style
    // together with it.
    style->setParent(m_trayMenu);
    m_trayMenu->setStyle(style);

    el::Awesome* awesome = el::Awesome::instance();
    const QVariantMap opts = menuIconOptions();
    // The actions are kept in members because retranslateUi sets their texts again.
    m_showAction = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf1de, opts), tr("打开设置面板"));
    m_openDirAction = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf07c, opts), tr("打开日志目录"));
    m_trayMenu->addSeparator();
    m_trayQuitAction = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf2f5, opts), tr("退出程序"));
    connect(m_showAction, &QAction::triggered, this, &MainWindow::windowShow);
    connect(m_openDirAction, &QAction::triggered, this, &MainWindow::openAppDir);
    connect(m_trayQuitAction, &QAction::triggered, this, &MainWindow::quit);

    // The icon object must already exist; this method only configures and shows it.
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/resources/data/logo/Tavrik.ico")));
    m_trayIcon->setToolTip(QStringLiteral("Tavrik"));
    // The tray icon does not take ownership of the menu, which belongs to the window.
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click. Other reasons are ignored, so a right click opens the menu
        // without also raising the window.
        if (reason == QSystemTrayIcon::Trigger)
            windowShow();
    });
    m_trayIcon->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Static, so the message is logged once per process even if the tray is set up again.
        static bool said = false;
        if (!said) {
            said = true;
            qInfo() << "no system tray: closing the window asks to exit instead of hiding it";
        }
    }
}

void MainWindow::initHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("headerWidget"));
    m_header->setFixedHeight(70);
    auto* layout = new QHBoxLayout(m_header);
    layout->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout* leftLayout = nullptr;
    QWidget* left = fixedBox(m_header, &leftLayout);
    leftLayout->addSpacing(20);
    auto* logo = new QLabel(left);
    logo->setObjectName(QStringLiteral("logoLabel"));
    logo->setFixedSize(94, 45);
    logo->setPixmap(QPixmap(QStringLiteral(":/resources/images/logo/logo.png"))
                        .scaled(95, 45, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    leftLayout->addWidget(logo);
    leftLayout->addStretch();

    QHBoxLayout* middleLayout = nullptr;
    QWidget* middle = fixedBox(m_header, &middleLayout);
    // The title box is at least 200 wide and grows with a longer title: the
    // titles of some languages need more, and the equal side boxes keep it
    // centred.
    middle->setMinimumSize(200, 60);
    middle->setMaximumSize(QWIDGETSIZE_MAX, 60);
    middle->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_titleLabel = new QLabel(tr("鼠标设置"), middle);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("font-size: 24px;"));
    middleLayout->addStretch();
    middleLayout->addWidget(m_titleLabel);
    middleLayout->addStretch();

    QHBoxLayout* rightLayout = nullptr;
    QWidget* right = fixedBox(m_header, &rightLayout);
    rightLayout->addStretch();
    const auto makeButton = [&](const char* name, int w) {
        auto* b = new QPushButton(right);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(w, 25);
        b->setCursor(Qt::PointingHandCursor);
        // A click on a header button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // The stretch is already item one, so the first button sees a count of 1 and gets no gap.
        // The second sees 2 and is placed after a gap of 5.
        if (rightLayout->count() > 1)
            rightLayout->addSpacing(5);
        rightLayout->addWidget(b);
        return b;
    };
    m_aiHeaderButton = makeButton("aiLabelHeader", 30);
    m_aiHeaderButton->setText(QStringLiteral("AI"));
    // font() gives a copy, so the new size takes effect only through the setFont call below.
    QFont f = m_aiHeaderButton->font();
    f.setPixelSize(20);
    m_aiHeaderButton->setFont(f);
    m_aiHeaderButton->hide();
    QPushButton* screen = makeButton("screenButton", 25);
    QPushButton* refresh = makeButton("aiButton", 25);
    // This icon is drawn from the icon font, so the button is left out of the picture list below.
    refresh->setIcon(el::Awesome::instance()->icon(fa::fa_solid, 0xf2f1));
    refresh->setIconSize(QSize(20, 20));
    QPushButton* minimise = makeButton("pushButtonMin", 25);
    QPushButton* maximise = makeButton("pushButtonMax", 25);
    QPushButton* close = makeButton("pushButtonClose", 25);
    // The window buttons' pictures; their hover look is in the style sheet.
    for (const auto& [button, file] : {std::pair<QPushButton*, const char*>{screen, "screenshot"},
                                       {minimise, "minimize"}, {maximise, "maximize"}, {close, "close"}}) {
        // Each short name becomes a resource path: "minimize" gives
        // ":/resources/icons/window/minimize.svg".
        button->setIcon(QIcon(QStringLiteral(":/resources/icons/window/%1.svg").arg(QLatin1String(file))));
        button->setIconSize(QSize(25, 25));
    }
    rightLayout->addSpacing(20);

    // Goes through the navigation handler, so the title and the highlighted entry change just as
    // for a click in the column.
    connect(m_aiHeaderButton, &QPushButton::clicked, this, [this] { onNavButtonClicked(NavAiModel); });
    connect(screen, &QPushButton::clicked, this, &MainWindow::minimiseAndCapture);
    connect(refresh, &QPushButton::clicked, this, &MainWindow::onRefreshClicked);
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(maximise, &QPushButton::clicked, this, &MainWindow::toggleMaximized);
    // Not connected to QWidget::close: closeToTray decides between hiding the window and asking to
    // exit.
    connect(close, &QPushButton::clicked, this, &MainWindow::closeToTray);

    layout->addWidget(left);
    layout->addStretch();
    layout->addWidget(middle);
    layout->addStretch();
    layout->addWidget(right);
}

void MainWindow::initNavigation()
{
    m_navigation = new QWidget(this);
    m_navigation->setObjectName(QStringLiteral("navigationWidget"));
    m_navigation->setFixedWidth(280);
    auto* layout = new QVBoxLayout(m_navigation);
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(14);

    struct Entry
    {
        int id;
        QString text;
        const char* icon;
        const char* colour;
    };
    // The order here does not set the order on screen; the id list passed to the layout further
    // down does. A new entry has to be added to both.
    const Entry entries[] = {
        {NavMouse, tr("鼠标设置"), "fa-solid fa-computer-mouse", "#606266"},
        {NavVoice, tr("智能设置"), "fa-solid fa-robot", "#ffd43b"},
        {NavTranslation, tr("翻译设置"), "fa-solid fa-language", "#63e6be"},
        {NavInstructions, tr("云指令设置"), "fa-solid fa-paperclip", "#606266"},
        {NavSoftware, tr("软件设置"), "fa-regular fa-gear", "#606266"},
        {NavGuide, tr("使用指南"), "fa-solid fa-circle-info", "#606266"},
        {NavAiModel, tr("AI大模型"), "fa-regular fa-chalkboard-user", "#606266"},
        {NavDebug, QStringLiteral("Debug"), "fa-regular fa-gear", "#606266"},
        {NavMeeting, tr("会议纪要"), "fa-regular fa-chalkboard-user", "#606266"},
        {NavAiNav, tr("AI导航"), "fa-regular fa-chalkboard-user", "#606266"},
        {NavProduct, QStringLiteral("product"), "", "#606266"},
        {NavAiClient, tr("AI Client"), "", "#606266"},
        {NavCloud, tr("Cloud services"), "fa-solid fa-cloud-arrow-up", "#808080"},
    };
    m_navGroup = new QButtonGroup();
    for (const Entry& e : entries) {
        auto* b = new ImageButton(e.text, QString::fromLatin1(e.icon), QColor(QString::fromLatin1(e.colour)));
        b->setParent(m_navigation);
        b->setObjectName(QStringLiteral("nav%1").arg(e.id));
        b->setCursor(Qt::PointingHandCursor);
        // These two are sub-entries of the guide, and the wider left padding sets them off beneath
        // it.
        if (e.id == NavProduct || e.id == NavAiClient)
            b->setPaddingLeft(50);
        // The id is given explicitly because idClicked reports it and onNavButtonClicked uses it
        // to find the button.
        m_navGroup->addButton(b, e.id);
        m_nav[e.id] = b;
    }
    m_companionButton = new ImageButton(tr("一键安装Kormo"), QStringLiteral("fa-solid fa-download"),
                                        QColor(QStringLiteral("#606266")));
    m_companionButton->setParent(m_navigation);
    m_companionButton->setObjectName(QStringLiteral("companionButton"));
    m_companionButton->setCursor(Qt::PointingHandCursor);

    // The screen order, with the product and AI-client entries directly below the guide that
    // unfolds them. An id missing here would leave its button in the column without a place in the
    // layout.
    for (int id : {NavMouse, NavVoice, NavTranslation, NavInstructions, NavSoftware, NavGuide, NavProduct,
                   NavAiClient, NavCloud, NavAiModel, NavAiNav, NavDebug, NavMeeting})
        layout->addWidget(m_nav[id]);
    layout->addWidget(m_companionButton);
    layout->addStretch();

    // Hidden at start: the model and AI-client help entries, the AI model
    // entry (until a device reports), the debug and meeting entries and the
    // companion program's button (never shown).
    for (int id : {NavProduct, NavAiClient, NavAiModel, NavMeeting})
        m_nav[id]->hide();
    m_companionButton->hide();

    // Matches the title that initHeader sets at start, so the heading and the highlighted entry
    // agree before the first click.
    m_nav[NavMouse]->setActive();
    m_nav[NavDebug]->hide();
    m_nav[NavInstructions]->hide();

    // This button is not in m_navGroup, so it needs a connection of its own and never reaches
    // onNavButtonClicked.
    connect(m_companionButton, &QPushButton::clicked, this, &MainWindow::onCompanionButtonClicked);
    // Sets the text at once, since the timer first fires after 5000 ms. Later ticks pick up a
    // program installed or removed in the meantime.
    updateCompanionButton();
    m_companionTimer = new QTimer(this);
    m_companionTimer->setInterval(5000);
    connect(m_companionTimer, &QTimer::timeout, this, &MainWindow::updateCompanionButton);
    m_companionTimer->start();

    connect(m_navGroup, &QButtonGroup::idClicked, this, &MainWindow::onNavButtonClicked);
}

void MainWindow::windowShow()
{
    // Read before showNormal(), which clears the maximised state; the last step uses it to restore
    // that state.
    const bool wasMaximised = isMaximized();
    showNormal();
    raise();
    activateWindow();
    qDebug() << "MainWindow::windowShow" << wasMaximised;
    if (wasMaximised)
        showMaximized();
}

void MainWindow::closeToTray()
{
    // Without a tray a hidden window could not be reached again, nor the
    // exit command: closing then asks to exit, and a "no" keeps the window.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        quit();
}

void MainWindow::openAppDir()
{
    qDebug() << "程序所在目录：" << appDir();
    // fromLocalFile turns the path into a file URL, so a drive letter is not taken for a URL
    // scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(appDir()));
}

void MainWindow::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::onNavButtonClicked(int id)
{
    // A null result leaves the title, the highlight and the page as they were.
    ImageButton* button = navButton(id);
    if (!button)
        return;
    // The highlight is set by hand, not by the button group, so all entries are cleared before one
    // is marked. The loop needs every slot of m_nav to be filled, which initNavigation must have
    // done.
    for (ImageButton* b : m_nav)
        b->setInactive();
    m_titleLabel->setText(button->text().trimmed());
    button->setActive();

    // The way a case ends matters: break goes on to the code below the switch, which folds the
    // guide's sub-entries away, while return leaves them as they are.
    switch (id) {
    case NavVoice:
        // Refreshed before the page is raised, as is the translation page below.
        m_aiSetting->refresh();
        m_stack->setCurrentIndex(PageAiSetting);
        break;
    case NavTranslation:
        m_traSetting->refresh();
        m_stack->setCurrentIndex(PageTraSetting);
        break;
    case NavGuide:
        // isHidden() reports the entry's own state; isVisible() would also be false while the
        // whole window is hidden. With the entry hidden the guide opens the help page directly.
        // Otherwise it only unfolds the two sub-entries and the current page stays.
        if (m_nav[NavAiModel]->isHidden()) {
            m_stack->setCurrentIndex(PageWebHelp);
        } else {
            m_nav[NavProduct]->show();
            m_nav[NavAiClient]->show();
        }
        return;
    case NavAiModel:
        // Opens a window of its own; the page in the stack does not change.
        m_aiWindow->windowShow();
        break;
    case NavDebug:
        m_stack->setCurrentIndex(PageDebug);
        break;
    case NavMeeting:
        m_stack->setCurrentIndex(PageWebMeeting);
        break;
    case NavAiNav:
        m_stack->setCurrentIndex(PageWebAiNav);
        break;
    case NavProduct:
        // The article is picked before the page comes up, and the return keeps both sub-entries
        // open so the user can move from one to the other.
        m_webHelp->showProductArticle();
        m_stack->setCurrentIndex(PageWebHelp);
        return;
    case NavAiClient:
        m_webHelp->showAiArticle();
        m_stack->setCurrentIndex(PageWebHelp);
        return;
    case NavCloud: {
        // Built on the first click and reused after that; the main window is its parent and so
        // owns it.
        if (!m_cloudWindow) {
            m_cloudWindow = new QMainWindow(this);
            m_cloudWindow->setObjectName(QStringLiteral("cloudWindow"));
            // The flags are set before the first show(), because changing them on a visible window
            // hides it.
            m_cloudWindow->setWindowFlags(m_cloudWindow->windowFlags() & ~Qt::WindowMinimizeButtonHint
                                          & ~Qt::WindowMaximizeButtonHint);
            m_cloudView = new AiWindow(m_cloudWindow);
            m_cloudWindow->setCentralWidget(m_cloudView);
            // The view's own size fixes the window, so the view has to be created first.
            m_cloudWindow->setFixedSize(m_cloudView->size());
        }
        const QString site = ServiceSettings::cloudSite();
        // With no site set, the window built above stays hidden and a later click can still use
        // it.
        if (site.isEmpty()) {
            qInfo() << "cloud-services site not configured (maker/cloudSite)";
            information(tr("提示"), tr("云服务网站未配置"), tr("知道了"));
            break;
        }
        // Runs on every click, so reopening the window goes back to the configured site rather
        // than the last page visited.
        m_cloudView->navigateTo(site);
        m_cloudWindow->show();
        break;
    }
    default:
        // NavMouse, NavInstructions and NavSoftware end up here: their ids double as page indexes,
        // so the stack must hold their pages at those positions.
        m_stack->setCurrentIndex(id);
        break;
    }
    // The two sub-entries are shown and hidden together, so testing one is enough.
    if (!m_nav[NavProduct]->isHidden()) {
        m_nav[NavProduct]->hide();
        m_nav[NavAiClient]->hide();
    }
}

void MainWindow::onRefreshClicked()
{
    m_webHelp->reload();
    m_webAiNav->reload();
    m_aiWindow->reload();
    // The message reports the outcome of the credentials alone; the results of the three reloads
    // above are not checked.
    if (refreshCredentials())
        information(tr("提示"), tr("更新成功"), tr("好的"));
    else
        information(tr("提示"), tr("更新失败，请检查网络后重试"), tr("好的"));
}

void MainWindow::retranslateUi()
{
    if (!m_navGroup || !m_footer)
        return;   // a language change during construction
    // The position is the navigation id: texts[3] goes to m_nav[3]. Ids 0 to 6 must therefore keep
    // this order, and the loop's bound must match the number of texts.
    const QString texts[] = {tr("鼠标设置"), tr("智能设置"), tr("翻译设置"), tr("云指令设置"),
                             tr("软件设置"), tr("使用指南"), tr("AI大模型")};
    for (int id = 0; id < 7; ++id)
        m_nav[id]->setButtonText(texts[id]);
    // The remaining entries are set by name. The debug entry has a fixed text, and the product
    // entry is rebuilt by updateModelLabel below.
    m_nav[NavAiNav]->setButtonText(tr("AI导航"));
    m_modeTitle->setText(tr("连接模式"));
    m_batteryTitle->setText(tr("电池电量:"));
    m_versionTitle->setText(tr("版本号"));
    m_trayQuitAction->setText(tr("退出程序"));
    m_showAction->setText(tr("打开设置面板"));
    m_openDirAction->setText(tr("打开日志目录"));
    m_nav[NavAiClient]->setButtonText(tr("AI Client"));
    m_nav[NavCloud]->setButtonText(tr("Cloud services"));
    m_nav[NavMeeting]->setButtonText(tr("会议纪要"));
    // The title names the entry in force, in the new language.
    QAbstractButton* active = m_navGroup->checkedButton();
    // Read after the buttons have their new texts. With no button checked the title falls back to
    // the mouse settings.
    m_titleLabel->setText(active ? active->text().trimmed() : tr("鼠标设置"));
    updateModelLabel();
    m_webHelp->refreshLanguage();
}

void MainWindow::quit()
{
    // Both marks are set before the question, since events go on being handled while the box waits
    // for an answer. A refusal takes both back.
    setDispatcherBusy(1);
    m_quitting = 1;
    const int r = prompts().question(this, tr("温馨提示"), tr("退出后鼠标功能将无法使用，确定要退出此程序吗？"),
                                     tr("确定退出"), tr("我再想想"));
    // Any result other than Ok counts as a refusal, so the program keeps running unless the user
    // clearly agrees.
    if (r == el::ElMessageBox::Ok) {
        // The device is shut down ahead of whatever the quit action does; an empty action is
        // skipped.
        shutdownDevice();
        if (m_quitAction)
            m_quitAction();
    } else {
        setDispatcherBusy(0);
        m_quitting = 0;
    }
}

// Tries the per-user folders before the system-wide ones and returns the first match, or an empty
// string that callers test with isEmpty().
QString MainWindow::findCompanionProgram() const
{
    QStringList candidates;
    // On Windows this is normally the same folder as LOCALAPPDATA. The duplicates that result only
    // mean a path is tested twice.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    candidates << data + QStringLiteral("/Programs/Vantor/Vantor.exe") << data + QStringLiteral("/Vantor/Vantor.exe");
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty())
        candidates << local + QStringLiteral("/Programs/Vantor/Vantor.exe") << local + QStringLiteral("/Vantor/Vantor.exe");
    candidates << QStringLiteral("C:/Program Files/Vantor/Vantor.exe")
               << QStringLiteral("C:/Program Files (x86)/Vantor/Vantor.exe");
    for (const QString& path : candidates) {
        const QFileInfo fi(path);
        // isFile() rules out a folder with the program's name, and isExecutable() a file that
        // cannot be started.
        if (fi.exists() && fi.isFile() && fi.isExecutable())
            return path;
    }
    return QString();
}

void MainWindow::onCompanionButtonClicked()
{
    // Searched again on the click, because the button's text can be up to five seconds old.
    const QString program = findCompanionProgram();
    if (!program.isEmpty()) {
        // A detached process keeps running after this program exits. The path is passed apart from
        // the empty argument list, so the spaces in "Program Files" need no quoting. False means
        // it did not start, and the user is then given the path to run by hand.
        if (!QProcess::startDetached(program, {}))
            information(tr("提示"), tr("启动Kormo失败，请手动运行: %1").arg(program), tr("知道了"));
        return;
    }
    // The version is part of the file name, so replacing the installer means changing this line as
    // well.
    const QString installer = appDir() + QStringLiteral("/Vantor-setup-0.1.4-x64.exe");
    // Checked before starting, so a missing file gets its own message rather than the one for a
    // failed start.
    if (!QFileInfo::exists(installer)) {
        information(tr("提示"), tr("安装文件不存在: %1").arg(installer), tr("知道了"));
        return;
    }
    if (!QProcess::startDetached(installer, {}))
        information(tr("提示"), tr("启动安装程序失败，请手动运行: %1").arg(installer), tr("知道了"));
}

void MainWindow::updateCompanionButton()
{
    // retranslateUi does not touch this button; after a language change its text follows at the
    // next timer tick.
    m_companionButton->setButtonText(findCompanionProgram().isEmpty() ? tr("一键安装Kormo") : tr("启动Kormo"));
}
