/*
 * Ties the window to the mouse, the Alt+X capture and the translate button offered for selected
 * text. Device-change messages pass through handleDeviceChange to the two path links that
 * initDevice fills, and the device's own signals lead back to the footer handlers. Alt+X minimises
 * the window and waits for it to leave the screen before the capture starts. A finished drag
 * starts a timer, then one read at a time on the thread pool, and the result is stored in
 * GlobalMouse, where the button's handler fetches it.
 */
#include "ui/mainwindow.h"
#include "base/options.h"
#include "ui/mainwindow_p.h"

#include "device/hiddevice.h"
#include "device/input/globalmouse.h"
#include "device/input/myglobalshortcut.h"
#include "device/mousedevice.h"
#include "platform/win32/win32.h"
#include "widgets/el/awesome.h"

#include <QDebug>
#include <QDialog>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent>

// The mouse, its arrival and removal, Alt+X and the selection hand-off of
// the mouse hook (the floating translate button).

using namespace mainwindowdetail;

namespace {

// Calls back once a window has left the screen (its native window is no
// longer exposed: unmapped, as a window manager does on minimising), or with
// false when the bound runs out first. Deletes itself after the call.
class ScreenLeaveWatch : public QObject
{
public:
    ScreenLeaveWatch(QWindow* window, int boundMs, std::function<void(bool left)> done, QObject* parent)
        : QObject(parent), m_window(window), m_done(std::move(done))
    {
        window->installEventFilter(this);
        // With this object as context the timer dies with it, so an early finish leaves no late
        // call behind.
        QTimer::singleShot(boundMs, this, [this] { finish(false); });
        // A window that is already unexposed may send no further expose event. The zero timer
        // still reports it, but from the event loop, so the callback does not run inside the
        // constructor.
        if (!window->isExposed())
            QTimer::singleShot(0, this, [this] { finish(true); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends Expose for both gaining and losing exposure, so the state has to be asked as
        // well.
        if (watched == m_window && event->type() == QEvent::Expose && !m_window->isExposed())
            finish(true);
        return false;
    }

private:
    // The expose event, the zero timer and the bound can each arrive here; the first decides the
    // result and the others return at once.
    void finish(bool left)
    {
        if (m_finished)
            return;
        m_finished = true;
        if (m_window)
            m_window->removeEventFilter(this);
        m_done(left);
        // Deferred, because the call may come from this object's own eventFilter.
        deleteLater();
    }

    QPointer<QWindow> m_window;
    std::function<void(bool)> m_done;
    bool m_finished = false;
};

} // namespace

// An application-wide filter sees messages of other windows too, hence the comparison with the
// handle. Returning false lets Qt go on handling the message.
bool MainWindow::NativeMessageForwarder::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_DEVICECHANGE || msg->hwnd != m_hwnd)
        return false;
    m_window->handleDeviceChange(eventType, message, result);
    return false;
}

void MainWindow::initDevice()
{
    // The provider itself may be an empty function, and calling that would throw.
    m_device = deviceProvider() ? deviceProvider()() : nullptr;
    if (!m_device) {
        qWarning() << "no mouse device object";
        return;
    }
    connect(m_device, &HIDDevice::onInfoData, this, &MainWindow::onDeviceInfo);
    connect(m_device, &MouseDevice::onConnectState, this, [this](LinkState state) { onConnectState(state); });
    // A lost Bluetooth LE link shows as no link until the mouse is back.
    connect(m_device, &MouseDevice::linkLost, this, [this] { onConnectState(LinkClosed); });
    // The links hold a guarded pointer, so a call after the mouse is destroyed does nothing.
    // Without a mouse they stay empty, which their callers check.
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
    // Scanning and connecting come after the signals are connected, so what they report finds its
    // slots.
    m_device->emitScanning();
    qDebug().noquote() << m_device->description();
    m_device->connect();
}

void MainWindow::registerDeviceNotifications()
{
    m_deviceFilter = std::make_unique<NativeMessageForwarder>(this);
    // winId() creates the native window if there is none yet; the filter accepts messages for this
    // handle only.
    m_deviceFilter->m_hwnd = reinterpret_cast<HWND>(winId());
    QCoreApplication::instance()->installNativeEventFilter(m_deviceFilter.get());
    for (const GUID& classId : {GUID_DEVINTERFACE_USB_DEVICE, GUID_DEVINTERFACE_DISK}) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        // The structure's size: three 4-byte fields, a 16-byte GUID and one 2-byte character make
        // 30, padded to 32.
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
    // Some device-change messages, such as the general "device nodes changed", carry no structure,
    // so lParam may be zero.
    if (msg->message != WM_DEVICECHANGE || !msg->lParam)
        return false;
    const auto* b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(msg->lParam);
    // The type field lies in the header common to all broadcast structures; the name may be read
    // only once the type is known.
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

void MainWindow::initAltX()
{
    m_altX = new MyGlobalShortCut(QStringLiteral("Alt+x"), this);
    if (!m_altX->isRegistered()) {
        // When the hot key cannot be registered, the keyboard hook reports Alt+X instead. The
        // queued connection runs the handler from the event loop, not inside the emitter's call.
        GlobalMouse::instance()->enableAltX();
        connect(GlobalMouse::instance(), &GlobalMouse::sendAltX, this, &MainWindow::KeyOne133, Qt::QueuedConnection);
    }
    connect(m_altX, &MyGlobalShortCut::activated, this, &MainWindow::KeyOne133);
    GlobalMouse::instance()->installKeyboardHook();
}

void MainWindow::KeyOne133()
{
    if (m_quitting != 0)
        return;
    const bool on = Options::sysOcrKey();
    qInfo() << "shortcut" << on;
    if (on)
        minimiseAndCapture();
}

// Under a window manager minimising is asynchronous: a grab in the same turn
// of the event loop would freeze this window into the capture. The capture
// starts once the window is off the screen (bounded: without a window
// manager it never leaves).
void MainWindow::minimiseAndCapture()
{
    QWindow* handle = windowHandle();
    // Must be read before showMinimized(), which changes the answer.
    const bool onScreen = isVisible() && handle && handle->isExposed();
    showMinimized();
    if (!onScreen) {
        startScreenCapture();
        return;
    }
    // A repeated request during the wait joins the capture already pending.
    if (m_captureWaiting)
        return;
    m_captureWaiting = true;
    const int bound = m_delays.captureLeaveBound;
    new ScreenLeaveWatch(handle, bound, [this, bound](bool left) {
        if (!left)
            qInfo() << "capture: the window was still shown after" << bound << "ms";
        // With the default delays, a window that leaves after 200 ms is captured at about 300 ms;
        // one that never leaves, at about 1000 ms without a further wait.
        QTimer::singleShot(left ? m_delays.captureSettle : 0, this, [this] {
            m_captureWaiting = false;
            startScreenCapture();
        });
    }, this);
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
    // Stopping the animation midway does not emit finished, so restarting the fade for a new
    // selection does not hide the button.
    connect(m_fadeAnimation, &QPropertyAnimation::finished, m_floatWindow, &QWidget::hide);
}

void MainWindow::onMouseSelection(std::shared_ptr<QMouseEvent> event)
{
    // The shared pointer in the lambda keeps the event alive until the timer fires.
    QTimer::singleShot(m_delays.selectionRead, this, [this, event] { translationMouse(event.get()); });
}

void MainWindow::translationMouse(QMouseEvent* event)
{
    if (!event)
        return;
    // The selection's owner answers in its own time: the text is read on
    // Qt's thread pool and the button offered when it is back. A selection
    // made meanwhile is read after it (the newest only).
    m_selectionPos = event->globalPos();
    if (m_selectionRead) {
        // If selections B and C end while A is being read, one more read follows, with C's
        // position.
        m_selectionAgain = true;
        return;
    }
    readSelection();
}

void MainWindow::readSelection()
{
    m_selectionAgain = false;
    const QPoint pos = m_selectionPos;
    auto* watcher = new QFutureWatcher<QString>(this);
    m_selectionRead = watcher;
    // Connected before setFuture(), so that a quick read cannot finish unnoticed.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, pos] {
        watcher->deleteLater();
        // Cleared before the next read may start, since readSelection() puts its own watcher here.
        m_selectionRead = nullptr;
        offerTranslation(watcher->result(), pos);
        if (m_selectionAgain)
            readSelection();
    });
    // Runs on a pool thread and captures nothing, so it touches no member of the window. The copy
    // is tried only when automation yields nothing but blanks.
    watcher->setFuture(QtConcurrent::run([] {
        QString text = selectedTextByAutomation(2);
        qDebug() << "selected text length" << text.size();
        if (text.trimmed().isEmpty())
            text = copySelectedText();
        return text;
    }));
}

void MainWindow::offerTranslation(const QString& text, const QPoint& pos)
{
    // Stored even when blank, so the button's handler never takes an older selection's text for
    // the current one.
    GlobalMouse::instance()->setSelectedText(text);
    // A selection of blanks only has nothing to translate: no button.
    if (text.trimmed().isEmpty())
        return;
    QScreen* screen = QGuiApplication::screenAt(pos);
    // The position may lie on no screen, for instance in a gap between monitors.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    m_floatWindow->move(status::floatingButtonPosition(pos, available, m_floatWindow->width()));
    m_floatWindow->show();
    if (m_fadeAnimation->state() == QAbstractAnimation::Running)
        m_fadeAnimation->stop();
    // A stopped fade leaves the button half transparent. From here it runs the full time again:
    // with 4000 ms, opacity is 0.5 after 2000 ms.
    m_floatEffect->setOpacity(1.0);
    m_fadeAnimation->start();
}

void MainWindow::translationMouseBtn()
{
    const QString text = GlobalMouse::instance()->getSelectedText();
    qDebug() << "translate selected text, length" << text.size();
    // A button still fading from an earlier selection can be pressed after a blank one has
    // replaced the text.
    if (text.trimmed().isEmpty())
        return;
    if (m_links.showWordText)
        m_links.showWordText(text);
    if (m_links.translateSelectedText)
        m_links.translateSelectedText(text);
}
