#include "device/keypressmachine.h"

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
    m_model = model;
    m_productModel = productModel;
}

int KeyPressMachine::count(int key) const
{
    const int i = keyIndex(key);
    return i >= 0 ? m_keyCount[i] : 0;
}

bool KeyPressMachine::modelContains(std::initializer_list<const char*> texts) const
{
    for (const char* t : texts)
        if (m_model.contains(QLatin1String(t)))
            return true;
    return false;
}

bool KeyPressMachine::isRemappedProduct() const
{
    return m_productModel == QLatin1String("WyK518") || m_productModel == QLatin1String("WyK260")
        || m_productModel == QLatin1String("WyBT5.2 Mouse");
}

// The logical key whose press and long-release signals a physical key 129
// to 131 gives, by model.
int KeyPressMachine::routedKey(int key) const
{
    if (key == 129)
        return modelContains({"T402", "K3", "ZO06"}) ? 130 : isRemappedProduct() ? 131 : 129;
    if (key == 130)
        return modelContains({"K3"}) ? 129 : 130;
    if (key == 131)
        return isRemappedProduct() ? 129 : 131;
    return key;
}

// The logical key whose short release a physical key gives; 0 for none.
int KeyPressMachine::shortReleaseKey(int key) const
{
    if (key == 130)
        return modelContains({"ZE08", "T406"}) ? 130 : modelContains({"K3"}) ? 129 : 0;
    if (key == 129 || key == 131)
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
    if (key == 132) {
        if (c == 1)
            emit pressed(132, 1);
    } else {
        const int m = m_keyMode[i];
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
    if (key == 132) {
        if (c >= 1)
            emit released(132, c);
    } else {
        const int m = m_keyMode[i];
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
