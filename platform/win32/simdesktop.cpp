/*
 * Simulates a desktop in memory: the backend answers the Win32 calls from fields that the win32sim
 * functions set, and it records injected keys instead of sending them. The simulated key, mouse,
 * hot key and device events go out through the same deliver functions that backends use, so they
 * reach the hooks and registrations made through the Win32 calls. install() has to run before
 * another backend has been created. The control functions reach the backend through sim(), and do
 * nothing or return an empty result when there is none.
 */
#include "platform/win32/backend.h"
#include "platform/win32/vkmap.h"
#include "platform/win32/win32sim.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace win32;
using namespace win32::detail;

namespace {

class SimBackend;
// Does not own the object, which belongs to the Win32 layer. It is set by the constructor and
// cleared by the destructor, so it is null while another backend is in force and after shutdown.
SimBackend* s_sim = nullptr;

class SimBackend : public Backend
{
public:
    SimBackend() { s_sim = this; }
    ~SimBackend() override
    {
        // Leaves the pointer alone when a newer instance has already replaced this one.
        if (s_sim == this)
            s_sim = nullptr;
    }

    QString name() const override { return QStringLiteral("sim"); }
    bool inputAvailable() const override { return !unavailable; }

    DWORD grabHotKey(UINT modifiers, UINT vk) override
    {
        QMutexLocker lock(&mutex);
        // Checked before the key itself, so a combination marked as taken reports that even when
        // its key is unknown. A successful grab is not recorded here, which is why ungrabHotKey()
        // has nothing to undo.
        if (taken.contains(key(modifiers, vk)))
            return ERROR_HOTKEY_ALREADY_REGISTERED;
        if (!findVk(vk))
            return ERROR_INVALID_PARAMETER;
        return ERROR_SUCCESS;
    }
    void ungrabHotKey(UINT, UINT) override {}

    bool injectKey(UINT vk, UINT scan, DWORD flags, bool viaSendInput) override
    {
        QMutexLocker lock(&mutex);
        // Each forced failure uses up one count and records nothing. The error is set here so that
        // SendInput() passes it on instead of choosing its own.
        if (failInjections > 0) {
            --failInjections;
            SetLastError(ERROR_NOT_SUPPORTED);
            return false;
        }
        win32sim::KeyInput in;
        // An event given by scan code is stored with virtual key 0, which injectedKeyTrace()
        // relies on to tell the two kinds apart. Otherwise the caller's scan code is ignored in
        // favour of the table's. mapVirtualKey() must not lock the mutex, which is already held
        // here and is not recursive.
        if (flags & KEYEVENTF_SCANCODE) {
            in.vk = 0;
            in.scan = scan;
        } else {
            in.vk = vk;
            in.scan = mapVirtualKey(vk, MAPVK_VK_TO_VSC);
        }
        in.flags = flags;
        in.sendInput = viaSendInput;
        injected.append(in);
        return true;
    }

    UINT mapVirtualKey(UINT code, UINT type) override
    {
        switch (type) {
        case MAPVK_VK_TO_VSC:
        case MAPVK_VK_TO_VSC_EX:
            if (const VkKey* k = findVk(code))
                return k->keycode;
            return 0;
        case MAPVK_VSC_TO_VK:
            // Keycode 64 is 0xA4 (left Alt) from vkForKeycode(); this mapping reduces it to 0x12,
            // while the _EX mapping below keeps the side.
            return sideNeutralVk(vkForKeycode(code));
        case MAPVK_VSC_TO_VK_EX:
            return vkForKeycode(code);
        default:
            return 0;
        }
    }

    bool watchKeyboard(bool) override { return !unavailable; }
    bool watchMouse(bool) override { return !unavailable; }
    bool cursorPos(POINT* p) override
    {
        p->x = cursor.x();
        p->y = cursor.y();
        return true;
    }
    HWND foregroundWindow() override { return foreground; }
    bool windowClass(HWND window, QString* instance, QString* className) override
    {
        QMutexLocker lock(&mutex);
        const auto it = classes.constFind(window);
        if (it == classes.constEnd())
            return false;
        *instance = it->first;
        *className = it->second;
        return true;
    }

    // Any thread: the reads of the selected text may run off the GUI thread.
    SelectionRead readNewSelection(QString* text, int, int maxChars) override
    {
        QMutexLocker lock(&mutex);
        // Counted before the outcome is known, so failed reads and reads that find nothing new
        // count too.
        ++selectionReads;
        if (failSelectionReads > 0) {
            --failSelectionReads;
            return SelectionRead::Failed;
        }
        // What is new is decided by the counters, not by the text: setting the same text again
        // counts as a new selection, while two changes before a read give only the later text. A
        // failed read above leaves selectionSeen alone, so the next one still finds the selection.
        if (selectionChanges == selectionSeen)
            return SelectionRead::NoNewSelection;
        selectionSeen = selectionChanges;
        *text = selection.left(maxChars);
        return SelectionRead::NewText;
    }
    void forgetSelection() override
    {
        QMutexLocker lock(&mutex);
        selectionSeen = selectionChanges;
    }

    bool watchDevices(bool on) override
    {
        devicesWatched = on;
        return true;
    }
    void shutdown() override {}

    // Packs both values into one set key: modifiers 0x2 with key 0x41 give 0x00020041. The virtual
    // key must fit in 16 bits.
    static quint32 key(UINT modifiers, UINT vk) { return (modifiers << 16) | vk; }

    QMutex mutex;
    bool unavailable = false;
    QSet<quint32> taken;
    QVector<win32sim::KeyInput> injected;
    int failInjections = 0;
    QPoint cursor;
    HWND foreground = nullptr;
    QHash<HWND, QPair<QString, QString>> classes;   // instance and class
    QString selection;
    // Number of selections made so far; selectionSeen is its value at the last successful read or
    // forgetSelection(). Equal values mean that nothing is new.
    quint64 selectionChanges = 0;
    quint64 selectionSeen = 0;
    int failSelectionReads = 0;
    int selectionReads = 0;
    bool devicesWatched = false;
    // These two follow the Alt and Control events sent through keyEvent(), which uses them to
    // choose between plain and system key messages.
    bool altHeld = false;
    bool ctrlHeld = false;
    QVector<win32sim::HotKey> hotKeysCache;
};

SimBackend* sim()
{
    // Called for its side effect: it creates the backend on first use, and the constructor then
    // sets s_sim.
    backend();
    return s_sim;
}

} // namespace

namespace win32 {
namespace detail {
Backend* createSimBackend()
{
    return new SimBackend;
}
} // namespace detail
} // namespace win32

namespace win32sim {

bool install()
{
    bool other = false;
    // The request must come before sim(), because sim() creates the backend and the kind is chosen
    // at that moment.
    requestSimulatedBackend(&other);
    return !other && sim() != nullptr;
}

bool isInstalled()
{
    return backendName() == QLatin1String("sim");
}

void reset()
{
    // Hot keys, hooks and device registrations are kept by the Win32 layer and survive this, as do
    // the cursor position and devicesWatched.
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->unavailable = false;
        s->taken.clear();
        s->injected.clear();
        s->failInjections = 0;
        s->foreground = nullptr;
        s->classes.clear();
        s->selection.clear();
        // The change counter keeps running; catching up with it marks the selection as read, so
        // the next read reports nothing new.
        s->selectionSeen = s->selectionChanges;
        s->failSelectionReads = 0;
        s->selectionReads = 0;
        s->altHeld = s->ctrlHeld = false;
    }
}

void setUnavailable(bool unavailable)
{
    if (SimBackend* s = sim())
        s->unavailable = unavailable;
}

QVector<KeyInput> injectedKeys()
{
    SimBackend* s = sim();
    if (!s)
        return {};
    QMutexLocker lock(&s->mutex);
    return s->injected;
}

QString injectedKeyTrace()
{
    QStringList parts;
    // Pressing and releasing Control+V by virtual key reads "+11 +56 -56 -11". A press of keycode
    // 55 by scan code reads "+s55", in decimal.
    for (const KeyInput& k : injectedKeys()) {
        QString p = k.up() ? QStringLiteral("-") : QStringLiteral("+");
        if (k.vk == 0)
            p += QLatin1Char('s') + QString::number(k.scan);
        else
            p += QString::number(k.vk, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        parts << p;
    }
    return parts.join(QLatin1Char(' '));
}

void clearInjectedKeys()
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->injected.clear();
    }
}

void failNextInjections(int count)
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->failInjections = count;
    }
}

void setHotKeyTaken(UINT modifiers, UINT vk, bool taken)
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        if (taken)
            s->taken.insert(SimBackend::key(modifiers, vk));
        else
            s->taken.remove(SimBackend::key(modifiers, vk));
    }
}

bool pressHotKey(UINT modifiers, UINT vk)
{
    if (!sim())
        return false;
    // Registrations hold only these four bits, so an extra one such as MOD_NOREPEAT would make the
    // comparison below fail.
    modifiers &= MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
    const QVector<HotKey> all = registeredHotKeys();
    const bool registered = std::any_of(all.cbegin(), all.cend(), [&](const HotKey& h) {
        return h.modifiers == modifiers && h.vk == vk;
    });
    // Delivered only for a registered combination. The result tells whether it was registered, not
    // whether a filter handled the message.
    if (registered)
        deliverHotKey(modifiers, vk);
    return registered;
}

bool keyEvent(UINT vk, bool down, DWORD extraFlags)
{
    SimBackend* s = sim();
    // Without a keyboard hook the event is dropped entirely, and the held state of Alt and Control
    // does not change either.
    if (!s || hookCount(WH_KEYBOARD_LL) == 0)
        return false;
    if (vk == 0x12 || vk == 0xA4 || vk == 0xA5)
        s->altHeld = down;
    if (vk == 0x11 || vk == 0xA2 || vk == 0xA3)
        s->ctrlHeld = down;
    // The held state is already updated here, so on the release of Alt altHeld is false; the test
    // of the key itself keeps that release a WM_SYSKEYUP. Alt down and then F4 down both give
    // WM_SYSKEYDOWN, but with Control held as well F4 gives WM_KEYDOWN.
    const bool sys = (s->altHeld || vk == 0x12 || vk == 0xA4 || vk == 0xA5) && !s->ctrlHeld;
    KBDLLHOOKSTRUCT data{};
    data.vkCode = vk;
    data.scanCode = s->mapVirtualKey(vk, MAPVK_VK_TO_VSC);
    data.flags = extraFlags | (down ? 0 : LLKHF_UP) | (s->altHeld ? LLKHF_ALTDOWN : 0);
    const WPARAM message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    deliverKeyboard(message, data);
    return true;
}

bool mouseEvent(UINT message, QPoint pos, DWORD mouseData)
{
    SimBackend* s = sim();
    if (!s)
        return false;
    // The cursor moves even when no mouse hook is set and the function returns false.
    setCursorPos(pos);
    if (hookCount(WH_MOUSE_LL) == 0)
        return false;
    MSLLHOOKSTRUCT data{};
    data.pt.x = pos.x();
    data.pt.y = pos.y();
    data.mouseData = mouseData;
    deliverMouse(message, data);
    return true;
}

void setCursorPos(QPoint pos)
{
    if (SimBackend* s = sim())
        s->cursor = pos;
    // QCursor needs a GUI application; under a plain QCoreApplication only the simulated position
    // changes.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QCursor::setPos(pos);
}

void setSelection(const QString& text)
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->selection = text;
        ++s->selectionChanges;
    }
}

void failNextSelectionReads(int count)
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->failSelectionReads = count;
    }
}

int selectionReadCount()
{
    SimBackend* s = sim();
    if (!s)
        return 0;
    QMutexLocker lock(&s->mutex);
    return s->selectionReads;
}

void setForegroundWindow(HWND window)
{
    if (SimBackend* s = sim())
        s->foreground = window;
}

void setWindowClass(HWND window, const QString& instance, const QString& className)
{
    if (SimBackend* s = sim()) {
        QMutexLocker lock(&s->mutex);
        s->classes.insert(window, qMakePair(instance, className));
    }
}

void deviceArrived(quint16 vendorId, quint16 productId, const QString& node)
{
    // Calling sim() first makes sure the backend exists. The change then goes to the recipients
    // registered at this moment, so with none registered nothing is sent.
    if (sim())
        deliverDeviceChange(true, win32::deviceInterfacePath(vendorId, productId, node));
}

void deviceRemoved(quint16 vendorId, quint16 productId, const QString& node)
{
    if (sim())
        deliverDeviceChange(false, win32::deviceInterfacePath(vendorId, productId, node));
}

bool devicesWatched()
{
    SimBackend* s = sim();
    return s && s->devicesWatched;
}

} // namespace win32sim
