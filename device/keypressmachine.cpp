/*
 * Counts the events of a key's hold and turns the count into signals. keyEvent emits the press
 * once the count fits the key's mode and restarts that key's timer; when the timer runs out,
 * release chooses a long or short release from the count and sets it back to zero. Counts, modes
 * and timers belong to the physical key, and the logical key is worked out just before a signal of
 * keys 129 to 131 is emitted.
 */
#include "device/keypressmachine.h"
#include "base/mousemodels.h"
#include "device/mousekey.h"

#include <QDebug>

namespace {

// Logical key number to its slot in the per-key arrays.
int keyIndex(int key)
{
    return (key >= KeyPressMachine::kFirstKey && key <= KeyPressMachine::kLastKey) ? key - KeyPressMachine::kFirstKey
                                                                                    : -1;
}

} // namespace

KeyPressMachine::KeyPressMachine(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < 4; ++i) {
        m_releaseTimer[i].setSingleShot(true);
        const int key = kFirstKey + i;
        QObject::connect(&m_releaseTimer[i], &QTimer::timeout, this, [this, key] { release(key); });
    }
}

void KeyPressMachine::setKeyMode(int key, int mode)
{
    // Key 132 has index 3, one past the end of m_keyMode, hence the tighter bound than in count().
    const int i = keyIndex(key);
    if (i >= 0 && i < 3)
        m_keyMode[i] = mode;
}

int KeyPressMachine::keyMode(int key) const
{
    const int i = keyIndex(key);
    return (i >= 0 && i < 3) ? m_keyMode[i] : 0;
}

void KeyPressMachine::setModel(const QString& model, const QString& productModel)
{
    m_productModel = productModel;
    m_layout = mousemodel::keyLayout(model);
}

int KeyPressMachine::count(int key) const
{
    const int i = keyIndex(key);
    return i >= 0 ? m_keyCount[i] : 0;
}

bool KeyPressMachine::hasLayout(unsigned feature) const
{
    return (m_layout & feature) != 0;
}

// The logical key whose press and long-release signals a physical key 129
// to 131 gives, by the model's key layout; the translation key of an AI key
// product is the AI key, with keys 129 and 131 swapped.
int KeyPressMachine::routedKey(int key) const
{
    // The layout feature is tested before the AI key: with both, key 129 gives the voice key,
    // while key 131 still gives the translation key.
    const bool aiKey = mousemodel::hasAiKey(m_productModel);
    if (key == kTranslationKey)
        return hasLayout(mousemodel::VoiceOnTranslationKey) ? kVoiceKey : aiKey ? kAssistantKey : kTranslationKey;
    if (key == kVoiceKey)
        return hasLayout(mousemodel::TranslationOnVoiceKey) ? kTranslationKey : kVoiceKey;
    if (key == kAssistantKey)
        return aiKey ? kTranslationKey : kAssistantKey;
    return key;
}

// The logical key whose short release a physical key gives; 0 for none.
int KeyPressMachine::shortReleaseKey(int key) const
{
    if (key == kVoiceKey) {
        if (hasLayout(mousemodel::ShortVoiceOnVoiceKey))
            return kVoiceKey;
        return hasLayout(mousemodel::ShortTranslationOnVoiceKey) ? kTranslationKey : 0;
    }
    if (key == kTranslationKey || key == kAssistantKey)
        return routedKey(key);
    return 0;
}

void KeyPressMachine::keyEvent(int key)
{
    const int i = keyIndex(key);
    if (i < 0)
        return;
    qDebug().noquote() << QStringLiteral("按下了%1").arg(key);
    int& c = m_keyCount[i];
    if (key == kSearchKey) {
        if (c == 1)
            emit pressed(kSearchKey, 1);
    } else {
        const int m = m_keyMode[i];
        // The count is read before it is raised, so the press carries 0 in mode 0 and 1 in mode 1.
        if ((c == 0 && m == 0) || (c == 1 && m == 1))
            emit pressed(routedKey(key), c);
    }
    ++c;
    m_releaseTimer[i].start(m_releaseInterval);
}

void KeyPressMachine::release(int key)
{
    const int i = keyIndex(key);
    if (i < 0)
        return;
    int& c = m_keyCount[i];
    qDebug() << "抬起了" << c;
    if (key == kSearchKey) {
        if (c >= 1)
            emit released(kSearchKey, c);
    } else {
        const int m = m_keyMode[i];
        // In mode 1 a count of 1 means that no press was emitted, so the hold ends as a short
        // release or, without a target, silently. From two events on it is a long release.
        if (m == 1 && c == 1) {
            const int target = shortReleaseKey(key);
            if (target != 0)
                emit shortReleased(target, 1);
        } else if (c >= (m == 1 ? 2 : 1)) {
            emit released(routedKey(key), c);
        }
    }
    c = 0;
    m_releaseTimer[i].stop();
}
