#include "ui/mainwindow.h"

#include "base/appdir.h"
#include "base/inifileinf.h"
#include "base/servicesettings.h"
#include "base/startup.h"
#include "cloud/asrresulttype.h"
#include "cloud/audiosource.h"
#include "device/input/globalmouse.h"
#include "device/hiddevice.h"
#include "device/mousedevice.h"
#include "dispatch/debugpage.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/tradialogue.h"
#include "dispatch/waveformwidget.h"
#include "device/input/myglobalshortcut.h"
#include "platform/win32/win32.h"
#include "ui/placeholders.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/messagebox.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

std::function<MouseDevice*()>& deviceProvider()
{
    static std::function<MouseDevice*()> p = [] {
        return qobject_cast<MouseDevice*>(
            HIDDevice::createDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654")));
    };
    return p;
}

MainWindow::Prompts& prompts()
{
    static MainWindow::Prompts p = MainWindow::defaultPrompts();
    return p;
}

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

QVariantMap menuIconOptions()
{
    QVariantMap o;
    o.insert(QStringLiteral("color"), QColor(QStringLiteral("#606266")));
    o.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409EFF")));
    return o;
}

QWidget* fixedBox(QWidget* parent, QHBoxLayout** layout)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(200, 60);
    *layout = new QHBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return box;
}

// Models that already had their first-connection default in this run: a
// flag file that cannot be written must not reset the option on every report.
QSet<QString>& modelsDefaulted()
{
    static QSet<QString> s;
    return s;
}

} // namespace

// Device-change messages reach the program through the native event
// filters; this one hands those of the window to its handler.
class MainWindow::NativeMessageForwarder : public QAbstractNativeEventFilter
{
public:
    explicit NativeMessageForwarder(MainWindow* window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override
    {
        if (eventType != "windows_generic_MSG" || !message)
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_DEVICECHANGE || msg->hwnd != m_hwnd)
            return false;
        m_window->handleDeviceChange(eventType, message, result);
        return false;
    }
    HWND m_hwnd = nullptr;

private:
    MainWindow* m_window;
};

MainWindow::Prompts MainWindow::defaultPrompts()
{
    Prompts p;
    p.information = [](QWidget* parent, const QString& title, const QString& text, const QString& button) {
        return el::ElMessageBox::information(parent, title, text, button);
    };
    p.question = [](QWidget* parent, const QString& title, const QString& text, const QString& ok,
                    const QString& cancel) { return el::ElMessageBox::question(parent, title, text, ok, cancel); };
    return p;
}

void MainWindow::setDeviceProvider(std::function<MouseDevice*()> provider)
{
    deviceProvider() = std::move(provider);
}

void MainWindow::setPrompts(const Prompts& p)
{
    prompts() = p;
}

MainWindow::MainWindow(QWidget* parent)
    : FramelessWindow<QMainWindow>(true, parent, true),
      m_quitAction([] { QCoreApplication::quit(); })
{
    m_trayIcon = new QSystemTrayIcon(this);
    buildPages();
    m_quitting = 0;
    m_batteryWarnings = status::BatteryWarnings();
    initDevice();
    registerDeviceNotifications();
    initUi();
    setTitleBarWidgets({m_header});
    registerAsrResultType();
    if (QMetaType::type("AliyunMeetingApi::MeetingResultType") == QMetaType::UnknownType)
        QMetaType::registerTypedef("AliyunMeetingApi::MeetingResultType", QMetaType::Int);
}

MainWindow::~MainWindow()
{
    if (m_deviceFilter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_deviceFilter.get());
    // The top-level windows without a parent end with the window.
    delete m_aiWindow;
    m_aiWindow = nullptr;
    delete m_navGroup;
}

void MainWindow::buildPages()
{
    // Construction order of the pages; a real page replaces its placeholder
    // here and nowhere else.
    m_aiSetting = std::make_unique<PlaceholderPage>(QStringLiteral("AiSetting"), tr("智能设置"));
    m_setting = std::make_unique<PlaceholderPage>(QStringLiteral("Setting"), tr("鼠标设置"));
    m_traSetting = std::make_unique<PlaceholderPage>(QStringLiteral("TraSetting"), tr("翻译设置"));
    m_insSetting = std::make_unique<PlaceholderPage>(QStringLiteral("InsSetting"), tr("云指令设置"));
    m_systemSetting = std::make_unique<PlaceholderPage>(QStringLiteral("SystemSetting"), tr("软件设置"));
    m_webHelp = std::make_unique<PlaceholderPage>(QStringLiteral("WebHelp"), tr("使用指南"));
    m_webAiNav = std::make_unique<PlaceholderPage>(QStringLiteral("WebAiNav"), tr("AI导航"));
    // The factory gives the one mouse of the process; the diagnostics page
    // wires its keys.
    m_debug = std::make_unique<Debug>(deviceProvider() ? deviceProvider()() : nullptr);
    m_meetingList = std::make_unique<PlaceholderPage>(QStringLiteral("MeetingList"), tr("会议纪要"));
    m_webMeeting = std::make_unique<PlaceholderPage>(QStringLiteral("WebMeeting"), tr("会议纪要"));
}

QWidget* MainWindow::page(PageIndex index) const
{
    return m_stack ? m_stack->widget(index) : nullptr;
}

ImageButton* MainWindow::navButton(int id) const
{
    return id >= 0 && id < NavCount ? m_nav[id] : nullptr;
}

bool MainWindow::call(QObject* target, const char* method, const QString& arg, bool withArg)
{
    if (!target)
        return false;
    const QByteArray signature = QByteArray(method) + (withArg ? "(QString)" : "()");
    if (target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature.constData())) < 0)
        return false;
    return withArg ? QMetaObject::invokeMethod(target, method, Qt::DirectConnection, Q_ARG(QString, arg))
                   : QMetaObject::invokeMethod(target, method, Qt::DirectConnection);
}

void MainWindow::initUi()
{
    setStyleSheet(QStringLiteral("border-radius: 4px;"));
    setMinimumSize(1280, 768);

    initTray();

    m_aiWindow = new PlaceholderAiWindow();
    m_aiWindow->hide();

    initHeader();
    initNavigation();

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    for (QWidget* p : {m_setting.get(), m_aiSetting.get(), m_traSetting.get(), m_insSetting.get(),
                       m_systemSetting.get(), m_webHelp.get(), m_debug.get(), m_webMeeting.get(),
                       m_webAiNav.get()})
        m_stack->addWidget(p);
    m_stack->setCurrentIndex(PageSetting);

    initFooter();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.x() + (avail.width() - width()) / 2, avail.y() + (avail.height() - height()) / 2);
    }

    m_resizable = true;
    for (int& m : m_resizeMargins)
        m = 2;

    QFile qss(QStringLiteral(":/resources/style/mainwindow.qss"));
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    setObjectName(QStringLiteral("FramelessWnd"));

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("widgetCentral"));
    auto* vbox = new QVBoxLayout(m_central);
    vbox->setSpacing(0);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->addWidget(m_header);
    auto* row = new QWidget(m_central);
    auto* hbox = new QHBoxLayout(row);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->setSpacing(0);
    hbox->addWidget(m_navigation);
    hbox->addWidget(m_stack);
    vbox->addWidget(row);
    vbox->addWidget(m_footer);
    setCentralWidget(m_central);
    // Plain widgets paint the style sheet's backgrounds only when asked to.
    for (QWidget* w : {m_central, m_header, m_navigation, m_footer})
        w->setAttribute(Qt::WA_StyledBackground);

    // The diagnostics page hands the mouse's serial and firmware to the
    // software settings page, which switches the log output through it.
    QWidget* system = m_systemSetting.get();
    if (system->metaObject()->indexOfSlot("setDeviceInfo(QString,QString)") >= 0)
        connect(m_debug.get(), SIGNAL(receiveMouseInfo(QString,QString)), system, SLOT(setDeviceInfo(QString,QString)));
    if (system->metaObject()->indexOfSignal("logSwitchSign(bool)") >= 0)
        connect(system, SIGNAL(logSwitchSign(bool)), m_debug.get(), SLOT(logSwitch(bool)));

    connect(GlobalMouse::instance(), &GlobalMouse::mouseEvent, this, &MainWindow::onMouseSelection);
    initFloatingButton();
    wireDispatcher();
    initAltX();
}

void MainWindow::wireDispatcher()
{
    m_dispatcher = FunControlCenter::instance().data();
    m_resultDialog = TraDialogue::instance();
    FunControlCenter* d = m_dispatcher;
    TraDialogue* dialog = m_resultDialog.data();
    connect(d, &FunControlCenter::ocrCallback, dialog, &TraDialogue::setShowOcrText);
    connect(d, &FunControlCenter::ocrTraCallback, dialog, &TraDialogue::setShowTargetOcrText);
    connect(d, &FunControlCenter::wordTraCallback, dialog, &TraDialogue::setShowWordTargetText);
    connect(d, &FunControlCenter::finishTask, dialog, &TraDialogue::onFinishTask);
    connect(dialog, &TraDialogue::onComboBoxLangChanged, d, &FunControlCenter::changeTargetLanguage);
    connect(d, &FunControlCenter::voiceAICallback, this, &MainWindow::onVoiceAiText);
    connect(d, &FunControlCenter::LongPressAiGpt, this, &MainWindow::onNavButtonClicked);

    if (m_device) {
        QPointer<MouseDevice> dev = m_device;
        FunControlCenter::MouseHooks hooks;
        hooks.productModel = [dev] { return dev ? dev->productModel() : QString(); };
        hooks.startRecord = [dev] {
            if (dev)
                dev->startRecord();
        };
        hooks.stopRecord = [dev] {
            if (dev)
                dev->stopRecord();
        };
        hooks.audioSource = [dev] { return AudioSource::of(dev.data()); };
        d->setMouseHooks(hooks);
        // The result dialog's (hidden) waveform follows the decoded audio.
        if (WaveformWidget* waveform = dialog->waveform())
            connect(m_device, &MouseDevice::onAudioData, waveform, &WaveformWidget::appendChunk);
    }

    m_links.refreshCredentials = [d] { return d->getKey(); };
    m_links.setBusy = [d](int value) { d->setBusy(value); };
    m_links.startScreenCapture = [d] { d->startScreenCapture(); };
    m_links.showWordText = [dialog](const QString& text) { dialog->setShowWordText(text); };
    m_links.translateSelectedText = [d](const QString& text) { d->translateSelectedText(text); };
}

void MainWindow::initDevice()
{
    m_device = deviceProvider() ? deviceProvider()() : nullptr;
    if (!m_device) {
        qWarning() << "no mouse device object";
        return;
    }
    connect(m_device, &HIDDevice::onInfoData, this, &MainWindow::onDeviceInfo);
    connect(m_device, &MouseDevice::onConnectState, this, [this](LinkState state) { onConnectState(state); });
    MouseDevice* device = m_device;
    QPointer<MouseDevice> guarded = device;
    m_links.deviceArrived = [guarded](const QString& path) {
        if (guarded)
            guarded->onDeviceArrived(path);
    };
    m_links.deviceRemoved = [guarded](const QString& path) {
        if (guarded)
            guarded->onDeviceRemoved(path);
    };
    m_links.shutdownDevice = [guarded] {
        if (guarded)
            guarded->shutdown();
    };
    m_device->emitScanning();
    qDebug().noquote() << m_device->description();
    m_device->connect();
}

void MainWindow::onDeviceInfo()
{
    if (!m_device)
        return;
    DeviceInfo info;
    info.connectionKind = m_device->connectionKind();
    info.linkModel = m_device->linkModel();
    info.battery = m_device->battery();
    info.productModel = m_device->productModel();
    info.model = m_device->model();
    info.displayName = m_device->displayModelName();
    applyDeviceInfo(info);
}

void MainWindow::onConnectState(int state)
{
    applyConnectState(state);
}

void MainWindow::registerDeviceNotifications()
{
    m_deviceFilter = std::make_unique<NativeMessageForwarder>(this);
    m_deviceFilter->m_hwnd = reinterpret_cast<HWND>(winId());
    QCoreApplication::instance()->installNativeEventFilter(m_deviceFilter.get());
    for (const GUID& classId : {GUID_DEVINTERFACE_USB_DEVICE, GUID_DEVINTERFACE_DISK}) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = 32;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = classId;
        if (RegisterDeviceNotificationW(m_deviceFilter->m_hwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE))
            ++m_deviceNotifications;
        else
            qDebug() << "注册失败！" << GetLastError();
    }
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    handleDeviceChange(eventType, message, result);
    return false;
}

bool MainWindow::handleDeviceChange(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_DEVICECHANGE || !msg->lParam)
        return false;
    const auto* b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(msg->lParam);
    if (b->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return false;
    const QString path = QString::fromUtf16(b->dbcc_name);
    if (msg->wParam == DBT_DEVICEARRIVAL) {
        qDebug() << "USB设备插入:" << path;
        if (m_links.deviceArrived)
            m_links.deviceArrived(path);
    } else if (msg->wParam == DBT_DEVICEREMOVECOMPLETE) {
        qDebug() << "USB设备拔出:" << path;
        if (m_links.deviceRemoved)
            m_links.deviceRemoved(path);
    }
    return false;
}

void MainWindow::initFloatingButton()
{
    m_floatWindow = new QDialog(this);
    m_floatWindow->setObjectName(QStringLiteral("floatingTranslateWindow"));
    m_floatWindow->setAttribute(Qt::WA_TranslucentBackground);
    m_floatWindow->setWindowFlags(Qt::Dialog | Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QHBoxLayout(m_floatWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    m_floatButton = new QPushButton(m_floatWindow);
    m_floatButton->setObjectName(QStringLiteral("floatingTranslateButton"));
    m_floatButton->setCursor(Qt::PointingHandCursor);
    m_floatButton->setFlat(true);
    m_floatButton->setIcon(el::Awesome::instance()->icon(QStringLiteral("fa-solid fa-language")));
    m_floatButton->setIconSize(QSize(32, 32));
    layout->addWidget(m_floatButton);
    m_floatWindow->setFixedSize(m_floatButton->iconSize());

    m_floatEffect = new QGraphicsOpacityEffect(m_floatButton);
    m_floatEffect->setOpacity(1.0);
    m_floatButton->setGraphicsEffect(m_floatEffect);
    m_fadeAnimation = new QPropertyAnimation(m_floatEffect, "opacity", m_floatWindow);
    m_fadeAnimation->setDuration(m_delays.fade);
    m_fadeAnimation->setStartValue(1.0);
    m_fadeAnimation->setEndValue(0.0);
    connect(m_floatButton, &QPushButton::pressed, this, &MainWindow::translationMouseBtn);
    connect(m_fadeAnimation, &QPropertyAnimation::finished, m_floatWindow, &QWidget::hide);
}

void MainWindow::setDelays(const Delays& delays)
{
    m_delays = delays;
    if (m_fadeAnimation)
        m_fadeAnimation->setDuration(delays.fade);
}

void MainWindow::onMouseSelection(std::shared_ptr<QMouseEvent> event)
{
    QTimer::singleShot(m_delays.selectionRead, this, [this, event] { translationMouse(event.get()); });
}

void MainWindow::translationMouse(QMouseEvent* event)
{
    if (!event)
        return;
    QString text = selectedTextByAutomation(2);
    qDebug() << "selected text length" << text.size();
    GlobalMouse::instance()->setSelectedText(text);
    if (text.isEmpty()) {
        text = copySelectedText();
        if (text.isEmpty())
            return;
        GlobalMouse::instance()->setSelectedText(text);
    }
    const QPoint pos = event->globalPos();
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    m_floatWindow->move(status::floatingButtonPosition(pos, available, m_floatWindow->width()));
    m_floatWindow->show();
    if (m_fadeAnimation->state() == QAbstractAnimation::Running)
        m_fadeAnimation->stop();
    m_floatEffect->setOpacity(1.0);
    m_fadeAnimation->start();
}

void MainWindow::translationMouseBtn()
{
    const QString text = GlobalMouse::instance()->getSelectedText();
    qDebug() << "translate selected text, length" << text.size();
    if (m_links.showWordText)
        m_links.showWordText(text);
    if (m_links.translateSelectedText)
        m_links.translateSelectedText(text);
}

void MainWindow::initAltX()
{
    m_altX = new MyGlobalShortCut(QStringLiteral("Alt+x"), this);
    if (!m_altX->isRegistered()) {
        GlobalMouse::instance()->enableAltX();
        connect(GlobalMouse::instance(), &GlobalMouse::sendAltX, this, &MainWindow::KeyOne133, Qt::QueuedConnection);
    }
    connect(m_altX, SIGNAL(activated()), this, SLOT(KeyOne133()));
    GlobalMouse::instance()->installKeyboardHook();
}

void MainWindow::KeyOne133()
{
    if (m_quitting != 0)
        return;
    const QString value = IniFileInf::getValue(QStringLiteral("sysocrkey"));
    qInfo() << "shortcut" << value;
    if (value == QLatin1String("1")) {
        showMinimized();
        startScreenCapture();
    }
}

void MainWindow::onVoiceAiText(const QString& text)
{
    qDebug() << "接入语音大模型 ; 识别到的文字长度： " << text.size();
    call(m_aiWindow, "windowShow");
    QTimer::singleShot(m_delays.aiVoiceChange, this, [this, text] {
        QMetaObject::invokeMethod(m_aiWindow, "sendEvent", Q_ARG(QString, QStringLiteral("voiceChange")),
                                  Q_ARG(QString, text));
        QTimer::singleShot(m_delays.aiSendData, this, [this, text] {
            QMetaObject::invokeMethod(m_aiWindow, "sendEvent", Q_ARG(QString, QStringLiteral("onSendData")),
                                      Q_ARG(QString, text));
        });
    });
}

void MainWindow::initTray()
{
    m_trayMenu = new CustomMenu(this);
    m_trayMenu->setMinimumWidth(180);
    auto* style = new CenteredMenuStyle();
    style->setParent(m_trayMenu);
    m_trayMenu->setStyle(style);

    el::Awesome* awesome = el::Awesome::instance();
    const QVariantMap opts = menuIconOptions();
    m_showAction = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf1de, opts), tr("打开设置面板"));
    m_openDirAction = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf07c, opts), tr("打开日志目录"));
    m_trayMenu->addSeparator();
    m_quitAction_ = m_trayMenu->addAction(awesome->icon(fa::fa_solid, 0xf2f5, opts), tr("退出程序"));
    connect(m_showAction, &QAction::triggered, this, &MainWindow::windowShow);
    connect(m_openDirAction, &QAction::triggered, this, &MainWindow::openAppDir);
    connect(m_quitAction_, &QAction::triggered, this, &MainWindow::quit);

    m_trayIcon->setIcon(QIcon(QStringLiteral(":/resources/data/logo/Tavrik.ico")));
    m_trayIcon->setToolTip(QStringLiteral("Tavrik"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            windowShow();
    });
    m_trayIcon->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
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
        b->setFocusPolicy(Qt::NoFocus);
        if (rightLayout->count() > 1)
            rightLayout->addSpacing(5);
        rightLayout->addWidget(b);
        return b;
    };
    m_aiHeaderButton = makeButton("aiLabelHeader", 30);
    m_aiHeaderButton->setText(QStringLiteral("AI"));
    QFont f = m_aiHeaderButton->font();
    f.setPixelSize(20);
    m_aiHeaderButton->setFont(f);
    m_aiHeaderButton->hide();
    QPushButton* screen = makeButton("screenButton", 25);
    QPushButton* refresh = makeButton("aiButton", 25);
    refresh->setIcon(el::Awesome::instance()->icon(fa::fa_solid, 0xf2f1));
    refresh->setIconSize(QSize(20, 20));
    QPushButton* minimise = makeButton("pushButtonMin", 25);
    QPushButton* maximise = makeButton("pushButtonMax", 25);
    QPushButton* close = makeButton("pushButtonClose", 25);
    // The window buttons' pictures; their hover look is in the style sheet.
    for (const auto& [button, file] : {std::pair<QPushButton*, const char*>{screen, "screenshot"},
                                       {minimise, "minimize"}, {maximise, "maximize"}, {close, "close"}}) {
        button->setIcon(QIcon(QStringLiteral(":/resources/icons/window/%1.svg").arg(QLatin1String(file))));
        button->setIconSize(QSize(25, 25));
    }
    rightLayout->addSpacing(20);

    connect(m_aiHeaderButton, &QPushButton::clicked, this, [this] { onNavButtonClicked(NavAiModel); });
    connect(screen, &QPushButton::clicked, this, [this] {
        showMinimized();
        startScreenCapture();
    });
    connect(refresh, &QPushButton::clicked, this, &MainWindow::onRefreshClicked);
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(maximise, &QPushButton::clicked, this, &MainWindow::toggleMaximized);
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
        {NavAiClient, QStringLiteral("AI Client"), "", "#606266"},
        {NavCloud, QStringLiteral("Cloud services"), "fa-solid fa-cloud-arrow-up", "#808080"},
    };
    m_navGroup = new QButtonGroup();
    for (const Entry& e : entries) {
        auto* b = new ImageButton(e.text, QString::fromLatin1(e.icon), QColor(QString::fromLatin1(e.colour)));
        b->setParent(m_navigation);
        b->setObjectName(QStringLiteral("nav%1").arg(e.id));
        b->setCursor(Qt::PointingHandCursor);
        if (e.id == NavProduct || e.id == NavAiClient)
            b->setPaddingLeft(50);
        m_navGroup->addButton(b, e.id);
        m_nav[e.id] = b;
    }
    m_companionButton = new ImageButton(tr("一键安装Kormo"), QStringLiteral("fa-solid fa-download"),
                                        QColor(QStringLiteral("#606266")));
    m_companionButton->setParent(m_navigation);
    m_companionButton->setObjectName(QStringLiteral("companionButton"));
    m_companionButton->setCursor(Qt::PointingHandCursor);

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

    m_nav[NavMouse]->setActive();
    m_nav[NavDebug]->hide();
    m_nav[NavInstructions]->hide();

    connect(m_companionButton, &QPushButton::clicked, this, &MainWindow::onCompanionButtonClicked);
    updateCompanionButton();
    m_companionTimer = new QTimer(this);
    m_companionTimer->setInterval(5000);
    connect(m_companionTimer, &QTimer::timeout, this, &MainWindow::updateCompanionButton);
    m_companionTimer->start();

    connect(m_navGroup, &QButtonGroup::idClicked, this, &MainWindow::onNavButtonClicked);
}

void MainWindow::initFooter()
{
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("footerWidget"));
    m_footer->setFixedHeight(60);
    auto* layout = new QHBoxLayout(m_footer);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString textStyle = QStringLiteral("font-size: 14px");

    QHBoxLayout* leftLayout = nullptr;
    QWidget* left = fixedBox(m_footer, &leftLayout);
    leftLayout->addSpacing(20);
    m_modeTitle = new QLabel(tr("连接模式"), left);
    m_modeTitle->setStyleSheet(textStyle);
    m_modeImage = new QLabel(left);
    m_modeImage->setObjectName(QStringLiteral("modeImageLabel"));
    m_modeImage->setFixedSize(59, 36);
    m_modeImage->setStyleSheet(status::linkModeStyle(QStringLiteral("connect_mode0")));
    leftLayout->addWidget(m_modeTitle);
    leftLayout->addWidget(m_modeImage);
    leftLayout->addStretch();

    QHBoxLayout* middleLayout = nullptr;
    QWidget* middle = fixedBox(m_footer, &middleLayout);
    m_batteryIcon = new QLabel(middle);
    m_batteryIcon->setObjectName(QStringLiteral("batteryIconLabel"));
    m_batteryIcon->setFixedSize(34, 21);
    m_batteryIcon->setStyleSheet(QStringLiteral("border-image: url(:/resources/icons/battery/battery_0.png)"));
    m_batteryTitle = new QLabel(tr("电池电量:"), middle);
    m_batteryTitle->setStyleSheet(textStyle);
    m_batteryPercent = new QLabel(QStringLiteral("0"), middle);
    m_batteryPercent->setObjectName(QStringLiteral("batteryPercentLabel"));
    m_batteryPercent->setStyleSheet(textStyle);
    middleLayout->addStretch();
    middleLayout->addWidget(m_batteryIcon);
    middleLayout->addWidget(m_batteryTitle);
    middleLayout->addWidget(m_batteryPercent);
    middleLayout->addStretch();

    QHBoxLayout* rightLayout = nullptr;
    QWidget* right = fixedBox(m_footer, &rightLayout);
    m_versionTitle = new QLabel(tr("版本号"), right);
    m_versionTitle->setStyleSheet(textStyle);
    m_versionLabel = new QLabel(QCoreApplication::applicationVersion(), right);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setStyleSheet(textStyle);
    rightLayout->addStretch();
    rightLayout->addWidget(m_versionTitle);
    rightLayout->addWidget(m_versionLabel);
    rightLayout->addSpacing(20);

    layout->addWidget(left);
    layout->addStretch();
    layout->addWidget(middle);
    layout->addStretch();
    layout->addWidget(right);
}

void MainWindow::windowShow()
{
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
    ImageButton* button = navButton(id);
    if (!button)
        return;
    for (ImageButton* b : m_nav)
        b->setInactive();
    m_titleLabel->setText(button->text().trimmed());
    button->setActive();

    switch (id) {
    case NavVoice:
        call(m_aiSetting.get(), "refresh");
        m_stack->setCurrentIndex(PageAiSetting);
        break;
    case NavTranslation:
        call(m_traSetting.get(), "refresh");
        m_stack->setCurrentIndex(PageTraSetting);
        break;
    case NavGuide:
        if (m_nav[NavAiModel]->isHidden()) {
            m_stack->setCurrentIndex(PageWebHelp);
        } else {
            m_nav[NavProduct]->show();
            m_nav[NavAiClient]->show();
        }
        return;
    case NavAiModel:
        call(m_aiWindow, "windowShow");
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
        call(m_webHelp.get(), "showProductArticle");
        m_stack->setCurrentIndex(PageWebHelp);
        return;
    case NavAiClient:
        call(m_webHelp.get(), "showAiArticle");
        m_stack->setCurrentIndex(PageWebHelp);
        return;
    case NavCloud: {
        if (!m_cloudWindow) {
            m_cloudWindow = new QMainWindow(this);
            m_cloudWindow->setObjectName(QStringLiteral("cloudWindow"));
            m_cloudWindow->setWindowFlags(m_cloudWindow->windowFlags() & ~Qt::WindowMinimizeButtonHint
                                          & ~Qt::WindowMaximizeButtonHint);
            m_cloudView = new PlaceholderAiWindow(m_cloudWindow);
            m_cloudWindow->setCentralWidget(m_cloudView);
            m_cloudWindow->setFixedSize(m_cloudView->size());
        }
        const QString site = ServiceSettings::cloudSite();
        if (site.isEmpty()) {
            qInfo() << "cloud-services site not configured (maker/cloudSite)";
            information(tr("提示"), tr("云服务网站未配置"), tr("知道了"));
            break;
        }
        call(m_cloudView, "navigateTo", site, true);
        m_cloudWindow->show();
        break;
    }
    default:
        m_stack->setCurrentIndex(id);
        break;
    }
    if (!m_nav[NavProduct]->isHidden()) {
        m_nav[NavProduct]->hide();
        m_nav[NavAiClient]->hide();
    }
}

void MainWindow::onRefreshClicked()
{
    call(m_webHelp.get(), "reload");
    call(m_webAiNav.get(), "reload");
    call(m_aiWindow, "reload");
    if (refreshCredentials())
        information(tr("提示"), tr("更新成功"), tr("好的"));
    else
        information(tr("提示"), tr("更新失败，请检查网络后重试"), tr("好的"));
}

void MainWindow::applyDeviceInfo(const DeviceInfo& info)
{
    qDebug() << "linkModel" << info.linkModel;
    m_hasDevice = true;
    m_productModel = info.productModel;
    m_displayName = info.displayName;

    if (info.connectionKind == 1 || info.connectionKind == 2) {
        const QString image = status::linkModeImage(info.productModel, info.linkModel);
        if (!image.isEmpty())
            m_modeImage->setStyleSheet(status::linkModeStyle(image));
    }

    const int b = info.battery;
    const QString icon = status::batteryIcon(b);
    if (!icon.isEmpty()) {
        m_batteryPercent->setText(QString::number(b) + QLatin1Char('%'));
        m_batteryIcon->setStyleSheet(QStringLiteral("border-image: url(%1)").arg(icon));
        // The warning box is modal: it opens after the device's signal has
        // returned, so the device's frame handling never runs inside it.
        if (m_batteryWarnings.report(b))
            QTimer::singleShot(0, this, [this, b] { showBatteryWarning(b); });
    }

    m_nav[NavAiModel]->show();
    m_nav[NavAiNav]->hide();
    // The device's model becomes part of a file name: only a real model, and
    // only its plain characters.
    QString model = info.model;
    model.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._ -]")));
    while (model.startsWith(QLatin1Char('.')))
        model.remove(0, 1);
    model = model.trimmed();
    if (!model.isEmpty() && model != QLatin1String("unknown") && !modelsDefaulted().contains(model)) {
        modelsDefaulted().insert(model);
        if (checkFirstRunByFile(model + QStringLiteral("ai"))) {
            if (IniFileInf::getValue(QStringLiteral("aal")) != QLatin1String("aiGpt"))
                IniFileInf::setValue(QStringLiteral("aal"), QStringLiteral("aiGpt"));
        }
    }
    call(m_webHelp.get(), "setModel", info.model, true);
    updateModelLabel();
    m_nav[NavInstructions]->hide();
}

void MainWindow::showBatteryWarning(int level)
{
    information(tr("低电量警告"), tr("电量仅剩 %1%，请及时充电！").arg(level), tr("知道了"));
    m_batteryWarnings.closed();
}

void MainWindow::applyConnectState(int state)
{
    qDebug() << "connect state" << state;
    if (state != 0)
        return;
    m_modeImage->setStyleSheet(status::linkModeStyle(QStringLiteral("connect_mode0")));
    m_nav[NavAiModel]->hide();
}

void MainWindow::updateModelLabel()
{
    if (!m_hasDevice)
        return;
    m_nav[NavProduct]->setButtonText(status::modelEntryText(m_productModel, m_displayName, tr("Model: ")));
}

void MainWindow::retranslateUi()
{
    if (!m_navGroup || !m_footer)
        return;   // a language change during construction
    const QString texts[] = {tr("鼠标设置"), tr("智能设置"), tr("翻译设置"), tr("云指令设置"),
                             tr("软件设置"), tr("使用指南"), tr("AI大模型")};
    for (int id = 0; id < 7; ++id)
        m_nav[id]->setButtonText(texts[id]);
    m_nav[NavAiNav]->setButtonText(tr("AI导航"));
    m_modeTitle->setText(tr("连接模式"));
    m_batteryTitle->setText(tr("电池电量:"));
    m_versionTitle->setText(tr("版本号"));
    m_quitAction_->setText(tr("退出程序"));
    m_showAction->setText(tr("打开设置面板"));
    m_openDirAction->setText(tr("打开日志目录"));
    m_nav[NavAiClient]->setButtonText(tr("AI Client"));
    m_nav[NavCloud]->setButtonText(tr("Cloud services"));
    m_nav[NavMeeting]->setButtonText(tr("会议纪要"));
    // The title names the entry in force, in the new language.
    QAbstractButton* active = m_navGroup->checkedButton();
    m_titleLabel->setText(active ? active->text().trimmed() : tr("鼠标设置"));
    updateModelLabel();
    call(m_webHelp.get(), "refreshLanguage");
}

void MainWindow::quit()
{
    setDispatcherBusy(1);
    m_quitting = 1;
    const int r = prompts().question(this, tr("温馨提示"), tr("退出后鼠标功能将无法使用，确定要退出此程序吗？"),
                                     tr("确定退出"), tr("我再想想"));
    if (r == el::ElMessageBox::Ok) {
        shutdownDevice();
        if (m_quitAction)
            m_quitAction();
    } else {
        setDispatcherBusy(0);
        m_quitting = 0;
    }
}

QString MainWindow::findCompanionProgram() const
{
    QStringList candidates;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    candidates << data + QStringLiteral("/Programs/Vantor/Vantor.exe") << data + QStringLiteral("/Vantor/Vantor.exe");
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty())
        candidates << local + QStringLiteral("/Programs/Vantor/Vantor.exe") << local + QStringLiteral("/Vantor/Vantor.exe");
    candidates << QStringLiteral("C:/Program Files/Vantor/Vantor.exe")
               << QStringLiteral("C:/Program Files (x86)/Vantor/Vantor.exe");
    for (const QString& path : candidates) {
        const QFileInfo fi(path);
        if (fi.exists() && fi.isFile() && fi.isExecutable())
            return path;
    }
    return QString();
}

void MainWindow::onCompanionButtonClicked()
{
    const QString program = findCompanionProgram();
    if (!program.isEmpty()) {
        if (!QProcess::startDetached(program, {}))
            information(tr("提示"), tr("启动Kormo失败，请手动运行: %1").arg(program), tr("知道了"));
        return;
    }
    const QString installer = appDir() + QStringLiteral("/Vantor-setup-0.1.4-x64.exe");
    if (!QFileInfo::exists(installer)) {
        information(tr("提示"), tr("安装文件不存在: %1").arg(installer), tr("知道了"));
        return;
    }
    if (!QProcess::startDetached(installer, {}))
        information(tr("提示"), tr("启动安装程序失败，请手动运行: %1").arg(installer), tr("知道了"));
}

void MainWindow::updateCompanionButton()
{
    m_companionButton->setButtonText(findCompanionProgram().isEmpty() ? tr("一键安装Kormo") : tr("启动Kormo"));
}

int MainWindow::information(const QString& title, const QString& text, const QString& button)
{
    return prompts().information(this, title, text, button);
}

bool MainWindow::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    return FramelessWindow<QMainWindow>::event(e);
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    FramelessWindow<QMainWindow>::resizeEvent(e);
}

// --- Links to the device and the dispatcher --------------------------------

bool MainWindow::refreshCredentials()
{
    return m_links.refreshCredentials ? m_links.refreshCredentials() : false;
}

void MainWindow::setDispatcherBusy(int value)
{
    if (m_links.setBusy)
        m_links.setBusy(value);
}

void MainWindow::shutdownDevice()
{
    if (m_links.shutdownDevice)
        m_links.shutdownDevice();
}

void MainWindow::startScreenCapture()
{
    if (m_links.startScreenCapture)
        m_links.startScreenCapture();
}
