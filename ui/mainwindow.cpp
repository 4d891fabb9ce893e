#include "ui/mainwindow.h"
#include "ui/mainwindow_p.h"

#include "cloud/aliyunmeetingapi.h"
#include "cloud/asrresulttype.h"
#include "device/audioplayer.h"
#include "device/hiddevice.h"
#include "device/input/globalmouse.h"
#include "device/mousedevice.h"
#include "dispatch/debugpage.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/mouseaccess.h"
#include "dispatch/tradialogue.h"
#include "dispatch/voiceinstructions.h"
#include "ui/aisetting.h"
#include "ui/aiwindow.h"
#include "ui/inssetting.h"
#include "ui/meetinglist.h"
#include "ui/setting.h"
#include "ui/systemsetting.h"
#include "ui/trasetting.h"
#include "ui/webainav.h"
#include "ui/webhelp.h"
#include "ui/webmeeting.h"
#include "widgets/el/messagebox.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Construction of the window and the wiring between the long-lived objects.
// The tray, header and navigation, the status footer and the device and key
// handling are in the other mainwindow*.cpp files.

namespace mainwindowdetail {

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

QWidget* fixedBox(QWidget* parent, QHBoxLayout** layout)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(200, 60);
    *layout = new QHBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return box;
}

} // namespace mainwindowdetail

using namespace mainwindowdetail;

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
    qRegisterMetaType<AliyunMeetingApi::MeetingResultType>("AliyunMeetingApi::MeetingResultType");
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
    // Construction order of the pages. The pages not shown at start build
    // their content when first shown.
    const ContentBuild later = ContentBuild::OnFirstShow;
    m_aiSetting = std::make_unique<AiSetting>(nullptr, later);
    m_setting = std::make_unique<Setting>();
    m_traSetting = std::make_unique<TraSetting>(nullptr, later);
    m_insSetting = std::make_unique<InsSetting>(nullptr, later);
    m_systemSetting = std::make_unique<SystemSetting>(nullptr, later);
    m_webHelp = std::make_unique<WebHelp>();
    m_webAiNav = std::make_unique<WebAiNav>();
    // The factory gives the one mouse of the process; the diagnostics page
    // wires its keys.
    m_debug = std::make_unique<Debug>(deviceProvider() ? deviceProvider()() : nullptr);
    m_meetingList = std::make_unique<MeetingList>(nullptr, QString(), nullptr, later);
    m_webMeeting = std::make_unique<WebMeeting>();
}

QWidget* MainWindow::page(PageIndex index) const
{
    return m_stack ? m_stack->widget(index) : nullptr;
}

ImageButton* MainWindow::navButton(int id) const
{
    return id >= 0 && id < NavCount ? m_nav[id] : nullptr;
}

void MainWindow::initUi()
{
    // The window's style sheet is set once, before any child exists, and the
    // frame below it is built before the pages go into it: a change of the
    // style sheet or of a parent re-polishes every widget below.
    {
        QFile qss(QStringLiteral(":/resources/style/mainwindow.qss"));
        setStyleSheet(qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll())
                                                    : QStringLiteral("border-radius: 4px;"));
    }
    setMinimumSize(1280, 768);

    initTray();

    m_aiWindow = new AiWindow();
    m_aiWindow->hide();

    initHeader();
    initNavigation();

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("widgetCentral"));
    auto* row = new QWidget(m_central);
    m_stack = new QStackedWidget(row);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // In the order of PageIndex.
    const std::initializer_list<QWidget*> pages = {m_setting.get(), m_aiSetting.get(), m_traSetting.get(),
                                                   m_insSetting.get(), m_systemSetting.get(), m_webHelp.get(),
                                                   m_debug.get(), m_webMeeting.get(), m_webAiNav.get()};
    for (QWidget* p : pages)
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

    setObjectName(QStringLiteral("FramelessWnd"));

    auto* vbox = new QVBoxLayout(m_central);
    vbox->setSpacing(0);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->addWidget(m_header);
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
    connect(m_debug.get(), &Debug::receiveMouseInfo, m_systemSetting.get(), &SystemSetting::setDeviceInfo);
    connect(m_systemSetting.get(), &SystemSetting::logSwitchSign, m_debug.get(), &Debug::logSwitch);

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
    // A voice search's text runs the voice instructions; what they report
    // (a failure, the web-search address) goes to the result dialog.
    auto* instructions = new VoiceInstructions(this);
    connect(d, &FunControlCenter::voiceAssCallback, instructions, &VoiceInstructions::executeInstruction);
    connect(instructions, &VoiceInstructions::instructionOutcome, dialog, &TraDialogue::setShowTargetSearchResult);
    connect(d, &FunControlCenter::LongPressAiGpt, this, &MainWindow::onNavButtonClicked);

    if (m_device)
        d->setMouse(MouseAccess::of(m_device));

    wireMeetings();

    m_links.refreshCredentials = [d] { return d->getKey(); };
    m_links.setBusy = [d](int value) { d->setBusy(value); };
    m_links.startScreenCapture = [d] { d->startScreenCapture(); };
    m_links.showWordText = [dialog](const QString& text) { dialog->setShowWordText(text); };
    m_links.translateSelectedText = [d](const QString& text) { d->translateSelectedText(text); };
}

void MainWindow::wireMeetings()
{
    m_meetingPlayer = new AudioPlayer(this);
    m_meetingList->wireDispatcher(m_dispatcher, m_meetingPlayer);
    // A failed meeting says why under the minutes window's record button;
    // when that window is not on the screen (a meeting of the web meeting
    // page) a box says it, once the failure has been dealt with.
    connect(
        m_dispatcher, &FunControlCenter::meetingFailed, this,
        [this](const QString& reason) {
            if (!m_meetingList->minutes()->isVisible())
                information(tr("提示"), tr("会议记录出错：%1").arg(reason), tr("知道了"));
        },
        Qt::QueuedConnection);
}

void MainWindow::setDelays(const Delays& delays)
{
    m_delays = delays;
    if (m_fadeAnimation)
        m_fadeAnimation->setDuration(delays.fade);
}

void MainWindow::onVoiceAiText(const QString& text)
{
    qDebug() << "接入语音大模型 ; 识别到的文字长度： " << text.size();
    m_aiWindow->windowShow();
    QTimer::singleShot(m_delays.aiVoiceChange, this, [this, text] {
        m_aiWindow->sendEvent(QStringLiteral("voiceChange"), text);
        QTimer::singleShot(m_delays.aiSendData, this,
                           [this, text] { m_aiWindow->sendEvent(QStringLiteral("onSendData"), text); });
    });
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
