#pragma once
#include "device/mousedevice.h"
#include "ui/statusrules.h"
#include "widgets/framelesswindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <QMouseEvent>

#include <functional>
#include <memory>

class AiSetting;
class AiWindow;
class CustomMenu;
class Debug;
class FunControlCenter;
class InsSetting;
class MeetingList;
class AudioPlayer;
class Setting;
class SystemSetting;
class TraSetting;
class WebAiNav;
class WebHelp;
class WebMeeting;
class MouseDevice;
class TraDialogue;
class MyGlobalShortCut;
class QGraphicsOpacityEffect;
class ImageButton;
class QAction;
class QButtonGroup;
class QDialog;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QTimer;

// The program's settings window and the hub that creates and connects the
// long-lived objects: tray icon and menu, header, navigation, page stack and
// status footer, the AI assistant window and the cloud-services window.
// Closing it from the header hides it to the tray; the program ends through
// the tray menu's exit command after a confirmation.
class MainWindow : public FramelessWindow<QMainWindow>
{
    Q_OBJECT
public:
    // Navigation ids (the button group's ids).
    enum NavId {
        NavMouse = 0,
        NavVoice = 1,
        NavTranslation = 2,
        NavInstructions = 3,
        NavSoftware = 4,
        NavGuide = 5,
        NavAiModel = 6,
        NavDebug = 7,
        NavMeeting = 8,
        NavAiNav = 9,
        NavProduct = 10,
        NavAiClient = 11,
        NavCloud = 12,
        NavCount = 13,
    };
    // Page stack indexes.
    enum PageIndex {
        PageSetting = 0,
        PageAiSetting = 1,
        PageTraSetting = 2,
        PageInsSetting = 3,
        PageSystemSetting = 4,
        PageWebHelp = 5,
        PageDebug = 6,
        PageWebMeeting = 7,
        PageWebAiNav = 8,
    };

    // The modal boxes the window opens; tests replace them (process-wide).
    struct Prompts
    {
        std::function<int(QWidget* parent, const QString& title, const QString& text, const QString& button)>
            information;
        std::function<int(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                          const QString& cancelText)>
            question;
    };
    static void setPrompts(const Prompts& prompts);

    // Where the window takes the mouse from (default: the device factory
    // with the receiver's ids); tests give their own or none (process-wide).
    static void setDeviceProvider(std::function<MouseDevice*()> provider);
    static Prompts defaultPrompts();

    // What the status footer shows of the mouse.
    struct DeviceInfo
    {
        int connectionKind = 0;  // 1 receiver, 2 Bluetooth LE
        int linkModel = 0;
        int battery = 0;
        QString productModel;
        QString model;
        QString displayName;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The step that ends the program once the exit is confirmed
    // (default: QCoreApplication::quit).
    void setQuitAction(std::function<void()> action) { m_quitAction = std::move(action); }

    // What the window asks of the dispatcher and the device. The wiring sets
    // them; tests replace them. Empty members do nothing (refresh: failure).
    struct Links
    {
        std::function<bool()> refreshCredentials;  // true when the fetch succeeded
        std::function<void(int)> setBusy;
        std::function<void()> shutdownDevice;
        std::function<void()> startScreenCapture;
        std::function<void(const QString& path)> deviceArrived;
        std::function<void(const QString& path)> deviceRemoved;
        std::function<void(const QString& text)> showWordText;
        std::function<void(const QString& text)> translateSelectedText;
    };
    void setLinks(const Links& links) { m_links = links; }
    const Links& links() const { return m_links; }

    // The delays of the selection read, the AI hand-off and the floating
    // button's fade (ms); tests shorten them.
    struct Delays
    {
        int selectionRead = 100;
        int aiVoiceChange = 1000;
        int aiSendData = 1500;
        int fade = 4000;
        // A capture from the shown window waits until the window has left
        // the screen, at most captureLeaveBound, then captureSettle more for
        // the windows beneath to repaint.
        int captureLeaveBound = 1000;
        int captureSettle = 100;
    };
    void setDelays(const Delays& delays);

    // Access for the integration with later pages and for tests.
    QWidget* page(PageIndex index) const;
    QStackedWidget* pageStack() const { return m_stack; }
    ImageButton* navButton(int id) const;
    ImageButton* companionButton() const { return m_companionButton; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* modeImageLabel() const { return m_modeImage; }
    QLabel* batteryIconLabel() const { return m_batteryIcon; }
    QLabel* batteryPercentLabel() const { return m_batteryPercent; }
    AiWindow* aiWindow() const { return m_aiWindow; }
    QMainWindow* cloudWindow() const { return m_cloudWindow; }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    CustomMenu* trayMenu() const { return m_trayMenu; }
    int quitting() const { return m_quitting; }
    const status::BatteryWarnings& batteryWarnings() const { return m_batteryWarnings; }

    QDialog* floatingWindow() const { return m_floatWindow; }
    QPushButton* floatingButton() const { return m_floatButton; }
    QPropertyAnimation* fadeAnimation() const { return m_fadeAnimation; }
    MyGlobalShortCut* altXShortcut() const { return m_altX; }
    FunControlCenter* dispatcher() const { return m_dispatcher; }
    MeetingList* meetingList() const { return m_meetingList.get(); }
    AudioPlayer* meetingPlayer() const { return m_meetingPlayer; }
    MouseDevice* device() const { return m_device; }
    int deviceNotificationCount() const { return m_deviceNotifications; }

    // Footer and AI entries for a device report (the body of onDeviceInfo).
    void applyDeviceInfo(const DeviceInfo& info);
    // The connection state (the body of onConnectState).
    void applyConnectState(int state);

    // Selection hand-off: the mouse hook reports a finished drag; the
    // selected text is read shortly after and the translate button offered.
    void onMouseSelection(std::shared_ptr<QMouseEvent> event);
    void translationMouse(QMouseEvent* event);
    void translationMouseBtn();
    // A read of the selected text is under way (on the thread pool).
    bool isReadingSelection() const { return m_selectionRead != nullptr; }
    // The recognised text for the AI assistant window.
    void onVoiceAiText(const QString& text);

    // WM_DEVICECHANGE for this window (the native event filter's target).
    bool handleDeviceChange(const QByteArray& eventType, void* message, long* result);

public slots:
    void onNavButtonClicked(int id);
    void onRefreshClicked();
    void openAppDir();
    void toggleMaximized();
    void updateCompanionButton();
    void onCompanionButtonClicked();

private slots:
    void windowShow();
    void quit();
    void KeyOne133();
    void retranslateUi();

protected:
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    // The selection read on the thread pool, and the button for its text.
    void readSelection();
    void offerTranslation(const QString& text, const QPoint& pos);
    void buildPages();
    void initDevice();
    void onDeviceInfo();
    void onConnectState(int state);
    void registerDeviceNotifications();
    void initFloatingButton();
    void initAltX();
    void wireDispatcher();
    // The meeting minutes window to the dispatcher, its playback to a player;
    // a failed meeting's notice.
    void wireMeetings();
    void initUi();
    void initTray();
    void initHeader();
    void initNavigation();
    void initFooter();
    void closeToTray();
    void updateModelLabel();
    void showBatteryWarning(int level);
    QString findCompanionProgram() const;
    bool refreshCredentials();
    void setDispatcherBusy(int value);
    void shutdownDevice();
    void startScreenCapture();
    // Minimises the window and starts the capture once it is off the screen.
    void minimiseAndCapture();
    int information(const QString& title, const QString& text, const QString& button);

    QSystemTrayIcon* m_trayIcon = nullptr;
    CustomMenu* m_trayMenu = nullptr;
    QAction* m_showAction = nullptr;
    QAction* m_openDirAction = nullptr;
    QAction* m_trayQuitAction = nullptr;

    // Pages, in construction order; the stack shows nine of them, the
    // meeting list is made but never shown. Only the mouse page and the web
    // pages build their content with the window; the others when first
    // shown (the meeting list's when a meeting is stored).
    std::unique_ptr<AiSetting> m_aiSetting;
    std::unique_ptr<Setting> m_setting;
    std::unique_ptr<TraSetting> m_traSetting;
    std::unique_ptr<InsSetting> m_insSetting;
    std::unique_ptr<SystemSetting> m_systemSetting;
    std::unique_ptr<WebHelp> m_webHelp;
    std::unique_ptr<WebAiNav> m_webAiNav;
    std::unique_ptr<Debug> m_debug;
    std::unique_ptr<MeetingList> m_meetingList;
    AudioPlayer* m_meetingPlayer = nullptr;        // plays the minutes window's recording
    std::unique_ptr<WebMeeting> m_webMeeting;

    AiWindow* m_aiWindow = nullptr;      // top level, lives until exit
    QMainWindow* m_cloudWindow = nullptr;
    AiWindow* m_cloudView = nullptr;

    QWidget* m_central = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_navigation = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_footer = nullptr;

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_aiHeaderButton = nullptr;
    QLabel* m_modeTitle = nullptr;
    QLabel* m_modeImage = nullptr;
    QLabel* m_batteryIcon = nullptr;
    QLabel* m_batteryTitle = nullptr;
    QLabel* m_batteryPercent = nullptr;
    QLabel* m_versionTitle = nullptr;
    QLabel* m_versionLabel = nullptr;

    QButtonGroup* m_navGroup = nullptr;   // no parent: deleted by the window
    ImageButton* m_nav[NavCount] = {};
    ImageButton* m_companionButton = nullptr;
    QTimer* m_companionTimer = nullptr;

    QDialog* m_floatWindow = nullptr;
    QPushButton* m_floatButton = nullptr;
    QGraphicsOpacityEffect* m_floatEffect = nullptr;
    QPropertyAnimation* m_fadeAnimation = nullptr;
    QObject* m_selectionRead = nullptr;   // the watcher of the read under way
    QPoint m_selectionPos;                // where the newest selection ended
    bool m_selectionAgain = false;        // a selection came during the read
    MyGlobalShortCut* m_altX = nullptr;
    QPointer<MouseDevice> m_device;                 // from the factory; gone after aboutToQuit
    FunControlCenter* m_dispatcher = nullptr;      // lives in its process-wide holder
    QSharedPointer<TraDialogue> m_resultDialog;    // keeps the dialog alive
    class NativeMessageForwarder;
    std::unique_ptr<NativeMessageForwarder> m_deviceFilter;
    int m_deviceNotifications = 0;
    Delays m_delays;
    bool m_captureWaiting = false;   // a capture waits for the window to leave

    int m_quitting = 0;
    status::BatteryWarnings m_batteryWarnings;
    QString m_productModel;
    QString m_displayName;
    bool m_hasDevice = false;
    std::function<void()> m_quitAction;
    Links m_links;
};
