#include "device/input/myglobalshortcut.h"

#include "device/input/keyinjection.h"
#include "platform/win32/win32.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>

namespace {

// Ids held by live shortcuts. "Virtual key xor modifiers" is not unique
// ("Alt+x" and "Y" both give 0x59), so a shortcut whose id is taken gets a
// free one: clearing or retrying an id must never touch another shortcut.
QSet<int>& idsInUse()
{
    static QSet<int>* ids = new QSet<int>;   // outlives shortcuts held by statics
    return *ids;
}

constexpr int kFirstSpareId = 0xC000;

} // namespace

bool MyWinEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY)
        return false;
    const unsigned int vk = HIWORD(msg->lParam);
    const unsigned int mods = LOWORD(msg->lParam);
    MyGlobalShortCut* target = m_shortcut->shortcuts.value(qMakePair(vk, mods), nullptr);
    // Only the registration this shortcut holds: a shortcut whose
    // registration failed never answers for the one that holds the key.
    if (!target || !target->registered || int(msg->wParam) != target->m_id)
        return false;
    emit target->activated();
    return true;
}

MyGlobalShortCut::MyGlobalShortCut(QString keyText, QObject* parent)
    : QObject(parent)
    , keySequence(keyText, QKeySequence::NativeText)
{
    eventFilter = new MyWinEventFilter(this);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(eventFilter);
        connect(app, &QCoreApplication::aboutToQuit, this, &MyGlobalShortCut::release);
    }
    if (!keySequence.isEmpty()) {
        key = keySequence[0] & ~int(Qt::KeyboardModifierMask);
        modifiers = Qt::KeyboardModifiers(keySequence[0] & int(Qt::KeyboardModifierMask));
    }
    m_id = idFor(0);
    qDebug() << "hotkey id" << m_id;

    // A registration left from before is let go first. Nothing waits after
    // it: the ungrab and the grab that follows travel over the one
    // connection to the X server, which takes them in order.
    if (!UnregisterHotKey(nullptr, m_id))
        qWarning() << "UnregisterHotKey failed:" << GetLastError();

    bool ok = registerNativeHotKey(0);
    if (!ok) {
        const DWORD error = GetLastError();
        qWarning() << "RegisterHotKey failed:" << error;
        if (error == ERROR_HOTKEY_ALREADY_REGISTERED) {
            qDebug() << "hotkey already registered, id" << m_id;
            if (!UnregisterHotKey(nullptr, m_id))
                qWarning() << "UnregisterHotKey failed:" << GetLastError();
            ok = registerNativeHotKey(0);
        }
    }
    registered = ok;
}

MyGlobalShortCut::~MyGlobalShortCut()
{
    qDebug() << "MyGlobalShortCut destructed.";
    release();
    idsInUse().remove(m_id);
}

void MyGlobalShortCut::release()
{
    if (m_released)
        return;
    m_released = true;
    unregisterNativeHotKey();
    registered = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(eventFilter);
    delete eventFilter;
    eventFilter = nullptr;
}

unsigned int MyGlobalShortCut::virtualKey() const
{
    return qtKeyToVirtualKey(key);
}

unsigned int MyGlobalShortCut::nativeModifiers() const
{
    return qtModifiersToNative(modifiers);
}

int MyGlobalShortCut::idFor(int idOffset)
{
    QSet<int>& ids = idsInUse();
    ids.remove(m_id);
    int id = int((unsigned(idOffset) + virtualKey()) ^ nativeModifiers());
    if (ids.contains(id)) {
        id = kFirstSpareId;
        while (ids.contains(id))
            ++id;
    }
    ids.insert(id);
    return id;
}

bool MyGlobalShortCut::registerNativeHotKey(int idOffset)
{
    const unsigned int vk = virtualKey();
    const unsigned int mods = nativeModifiers();
    shortcuts.insert(qMakePair(vk, mods), this);
    m_id = idFor(idOffset);
    qDebug() << "register hotkey id" << m_id << "modifiers" << mods << "virtual key" << vk;
    registered = RegisterHotKey(nullptr, m_id, mods, vk) != FALSE;
    return registered;
}

bool MyGlobalShortCut::unregisterNativeHotKey()
{
    const bool ok = UnregisterHotKey(nullptr, m_id) != FALSE;
    if (!ok)
        qWarning() << "UnregisterHotKey failed:" << GetLastError();
    return ok;
}
