/*
 * Turns the short release of a mouse key into an action. The key selects a stored option,
 * keyfunction::shortPressAction maps its text to an action, and runFunction carries it out as
 * injected keystrokes, an opened address, a call through m_actions or a switch of voice input.
 * Text that is no keyword is parsed as a key sequence and typed. The dispatcher is reached only
 * through the callbacks that instance() installs, and the mouse only through m_mouse. Whether
 * voice input is on is kept in voiceInputToggled, so two presses make one start and one stop.
 */
#include "dispatch/shortpress.h"

#include "base/keyfunctions.h"
#include "base/mousemodels.h"
#include "base/options.h"
#include "base/servicesettings.h"
#include "device/input/keyinjection.h"
#include "device/mousekey.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/keydispatch.h"
#include "platform/win32/win32.h"

#include <QDebug>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <vector>

namespace {

constexpr unsigned int kVkBack = 0x08;
constexpr unsigned int kVkReturn = 0x0D;
constexpr unsigned int kVkShift = 0x10;
constexpr unsigned int kVkControl = 0x11;
constexpr unsigned int kVkMenu = 0x12;
constexpr unsigned int kVkPrior = 0x21;
constexpr unsigned int kVkNext = 0x22;
constexpr unsigned int kVkLWin = 0x5B;   // Meta: the left Windows key
constexpr unsigned int kVkRWin = 0x5C;
constexpr unsigned int kVkC = 0x43;
constexpr unsigned int kVkD = 0x44;
constexpr unsigned int kVkV = 0x56;

// The value-initialised INPUT leaves the time at 0, so the system stamps the event itself. With
// KEYEVENTF_SCANCODE in flags Windows goes by scan and ignores vk; without it vk names the key.
INPUT keyInput(WORD vk, WORD scan, DWORD flags)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    return in;
}

// Must be called straight after SendInput, because it reads the thread's last error, which a later
// API call could overwrite.
void logShortfall(UINT sent, UINT wanted)
{
    if (sent == wanted)
        return;
    // Fetched before the log stream is used, whose own work could change it.
    const DWORD error = GetLastError();
    // A complete failure logs the plain error code, a partial one an HRESULT: error 5 becomes
    // 0x80070005, and no error stays 0.
    if (sent == 0)
        qWarning() << "SendInput injected nothing, error" << error;
    else
        qWarning() << "SendInput injected" << sent << "of" << wanted << "inputs, HRESULT"
                   << Qt::hex << (error ? (0x80070000u | (error & 0xFFFF)) : 0u);
}

// keybd_event of a modifier and a key: modifier down, key down, key up, modifier up.
void tapWith(unsigned int modifier, unsigned int key)
{
    keybd_event(BYTE(modifier), 0, 0, 0);
    keybd_event(BYTE(key), 0, 0, 0);
    keybd_event(BYTE(key), 0, KEYEVENTF_KEYUP, 0);
    keybd_event(BYTE(modifier), 0, KEYEVENTF_KEYUP, 0);
}

// Adds no modifier of its own, so one that the user is physically holding still combines with the
// key.
void tap(unsigned int key)
{
    keybd_event(BYTE(key), 0, 0, 0);
    keybd_event(BYTE(key), 0, KEYEVENTF_KEYUP, 0);
}

} // namespace

ShortPress::ShortPress(QObject* parent) : QObject(parent) {}

// The arguments matter only in the call that builds the table; later calls return it unchanged.
// The dispatcher owns the table as its QObject parent, so deleting the dispatcher clears the
// static pointer and the next call builds a new table.
ShortPress* ShortPress::instance(FunControlCenter* dispatcher, MouseDevice* mouse)
{
    static QPointer<ShortPress> table;
    if (table)
        return table;
    table = new ShortPress(dispatcher);
    // The callbacks hold a guarded pointer: once the dispatcher is gone they do nothing, and
    // isChunkedTranscription answers false.
    QPointer<FunControlCenter> d = dispatcher;
    Actions a;
    a.isChunkedTranscription = [d] { return d && d->isChunkedTranscription(); };
    a.startVoiceInput = [d] {
        if (d)
            d->startVoiceInput();
    };
    a.stopRecognition = [d] {
        if (d)
            d->stopRecognition();
    };
    a.startCapture = [d] {
        if (d)
            d->startScreenCapture();
    };
    a.openAiWindow = [d] {
        if (d)
            emit d->LongPressAiGpt(6);
    };
    // A plain pointer is enough here, since the callback is stored in the very table it points to.
    a.linkUnusable = [t = table.data()] { emit t->hintRequested(); };
    table->setActions(a);
    table->setMouse(MouseAccess::of(mouse));
    return table;
}

void ShortPress::onShortPress(int key)
{
    switch (static_cast<MouseKey>(key)) {
    case MouseKey::Translation: onTranslationKeyShortPress(); break;
    case MouseKey::Voice: onVoiceKeyShortPress(); break;
    case MouseKey::Assistant: onAssistantKeyShortPress(); break;
    default: qDebug() << "no short-press function for key" << key; break;
    }
}

void ShortPress::onVoiceKeyShortPress()
{
    runFunction(Options::get(OptionKey::voiceShort));
}

void ShortPress::onAssistantKeyShortPress()
{
    runFunction(Options::get(OptionKey::assistantShort));
}

// On a model with an AI key this key opens the AI window, whatever binding is stored; the stored
// binding runs on the other models.
void ShortPress::onTranslationKeyShortPress()
{
    const QString value = Options::get(OptionKey::translationShort);
    if (mousemodel::hasAiKey(m_mouse->productModel())) {
        if (m_actions.openAiWindow)
            m_actions.openAiWindow();
        return;
    }
    runFunction(value);
}

QString ShortPress::webAddress(const QString& stored)
{
    const QString text = stored.trimmed();
    // A scheme is letters, digits, "+", "-" or "." after a letter, then "://".
    const int colon = text.indexOf(QLatin1String("://"));
    // Without "://" colon is -1, so the test ends before at(0) is reached; that also covers empty
    // text.
    bool hasScheme = colon > 0 && text.at(0).isLetter();
    for (int i = 0; hasScheme && i < colon; ++i) {
        const QChar c = text.at(i);
        hasScheme = c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
    }
    return hasScheme ? text : QStringLiteral("http://") + text;
}

QString ShortPress::searchHomePage()
{
    return ServiceSettings::value(QStringLiteral("search/homePage"), QStringLiteral("https://www.baidu.com"));
}

bool ShortPress::voiceInputOn() const
{
    return voiceInputToggled;
}

bool ShortPress::linkUsable() const
{
    return KeyDispatch::linkUsable(m_mouse->connectionKind(), m_mouse->linkModel());
}

// Both events go into one SendInput call, so no other input can come between the press and the
// release.
void ShortPress::sendKeyPair(unsigned int virtualKey)
{
    const INPUT inputs[2] = {keyInput(WORD(virtualKey), 0, 0), keyInput(WORD(virtualKey), 0, KEYEVENTF_KEYUP)};
    logShortfall(SendInput(2, inputs, sizeof(INPUT)), 2);
}

// Voice input on and off, in the order of a long press: the recogniser
// starts before the recording, and the recording stops before the
// recogniser, so the recording's files are complete when it is read.
void ShortPress::toggleVoiceInput()
{
    if (!voiceInputToggled) {
        // The link is checked only when switching on. Switching off must work without it, or a
        // recording whose link was lost could not be ended.
        if (!linkUsable()) {
            qInfo() << "voiceInput: the mouse has no usable link";
            if (m_actions.linkUnusable)
                m_actions.linkUnusable();
            return;
        }
        if (m_actions.startVoiceInput)
            m_actions.startVoiceInput();
        // Set before startRecord, so the recording begins with the right chunking. A missing
        // callback counts as not chunked.
        m_mouse->setWavChunking(m_actions.isChunkedTranscription && m_actions.isChunkedTranscription());
        m_mouse->startRecord();
        // Reached only past the link check: a refused press leaves the flag off, and the next
        // press tries to start again.
        voiceInputToggled = true;
    } else {
        m_mouse->stopRecord();
        if (m_actions.stopRecognition)
            m_actions.stopRecognition();
        voiceInputToggled = false;
    }
}

void ShortPress::runFunction(const QString& keyword)
{
    qDebug() << "runFunction" << keyword;
    switch (keyfunction::shortPressAction(keyword)) {
    case keyfunction::Action::Enter: sendKeyPair(kVkReturn); break;
    case keyfunction::Action::Delete: sendKeyPair(kVkBack); break;
    case keyfunction::Action::Copy: tapWith(kVkControl, kVkC); break;
    case keyfunction::Action::Paste: tapWith(kVkControl, kVkV); break;
    case keyfunction::Action::PageUp: tap(kVkPrior); break;
    case keyfunction::Action::PageDown: tap(kVkNext); break;
    case keyfunction::Action::OpenAiWindow:
        if (m_actions.openAiWindow)
            m_actions.openAiWindow();
        break;
    case keyfunction::Action::Backspace: tap(kVkBack); break;
    case keyfunction::Action::ScreenCapture:
        if (m_actions.startCapture)
            m_actions.startCapture();
        break;
    case keyfunction::Action::ShowDesktop:
        qDebug() << "keyDesktop";
        // D goes down while the right Windows key is held, which is the system's shortcut for
        // showing the desktop.
        pressVirtualKey(kVkRWin);
        pressVirtualKey(kVkD);
        releaseVirtualKey(kVkRWin);
        releaseVirtualKey(kVkD);
        break;
    case keyfunction::Action::SearchHomePage: QDesktopServices::openUrl(QUrl(searchHomePage())); break;
    case keyfunction::Action::OpenWebAddress:
        QDesktopServices::openUrl(QUrl(webAddress(Options::get(OptionKey::aKeyUrl))));
        break;
    case keyfunction::Action::Nothing: break;
    case keyfunction::Action::ToggleVoiceInput: toggleVoiceInput(); break;
    default:
        // No short-press keyword: a key sequence.
        sendKeySequence(QKeySequence::fromString(keyword, QKeySequence::PortableText));
        break;
    }
}

int ShortPress::sendKeySequence(const QKeySequence& sequence)
{
    qDebug() << "sendKeySequence, combinations:" << sequence.count();
    std::vector<INPUT> inputs;
    // Queues one event by scan code, with the virtual key left at 0; MapVirtualKeyW translates the
    // key to its scan code.
    const auto add = [&inputs](unsigned int vk, bool up) {
        inputs.push_back(keyInput(0, WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)),
                                  KEYEVENTF_SCANCODE | (up ? KEYEVENTF_KEYUP : 0)));
    };
    for (int i = 0; i < sequence.count(); ++i) {
        const int combination = sequence[i];
        // Qt packs the modifiers into the high bits. Ctrl+Shift+A is 0x06000041, and masking
        // leaves 0x41. It yields six inputs: Control, Shift and A down, then A, Shift and Control
        // up.
        const int key = combination & ~int(Qt::KeyboardModifierMask);
        const unsigned int vk = key == Qt::Key_unknown ? 0 : qtKeyToVirtualKey(key);
        // Skips the modifiers along with the unknown key; a Windows key tapped alone would open
        // the Start menu.
        if (vk == 0)
            continue;
        std::vector<unsigned int> modifiers;
        if (combination & Qt::ControlModifier)
            modifiers.push_back(kVkControl);
        if (combination & Qt::AltModifier)
            modifiers.push_back(kVkMenu);
        if (combination & Qt::ShiftModifier)
            modifiers.push_back(kVkShift);
        if (combination & Qt::MetaModifier)
            modifiers.push_back(kVkLWin);
        for (unsigned int m : modifiers)
            add(m, false);
        add(vk, false);
        add(vk, true);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            add(*it, true);
    }
    if (inputs.empty()) {
        qWarning() << "未找到有效的主键";
        return 0;
    }
    // One call for the whole sequence keeps the user's own typing out of it. "Ctrl+K, Ctrl+S" goes
    // out as eight inputs.
    const UINT sent = SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    logShortfall(sent, UINT(inputs.size()));
    return int(sent);
}
