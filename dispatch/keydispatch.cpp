/*
 * Press and long release work as a pair around one hold: press stores which key acted and whether
 * recording began, and the matching release reads and clears both. A short release stands outside
 * the pair and touches neither. The recording and the voice functions are reached through the
 * mouse access and the callbacks, and each callback is tested before it is called, since any of
 * them may be unset.
 */
#include "dispatch/keydispatch.h"
#include "device/mousekey.h"

#include <QDebug>

KeyDispatch::KeyDispatch(QObject* parent) : QObject(parent) {}

bool KeyDispatch::linkUsable(int connectionKind, int linkModel)
{
    // The pairs don't mix: kind 1 with model 4 passes, kind 1 with model 2 does not.
    return (connectionKind == 1 && (linkModel == 4 || linkModel == 5))
        || (connectionKind == 2 && (linkModel == 2 || linkModel == 3));
}

QString KeyDispatch::pressText(int key)
{
    switch (key) {
    case kTranslationKey: return QStringLiteral("按下了翻译键；次数：");
    case kVoiceKey: return QStringLiteral("按下了语音键；次数：");
    default: return QStringLiteral("按下了搜索键；次数：");
    }
}

QString KeyDispatch::releaseText(int key)
{
    switch (key) {
    case kTranslationKey: return QStringLiteral("抬起了翻译键；次数：");
    case kVoiceKey: return QStringLiteral("抬起了语音键；次数：");
    default: return QStringLiteral("抬起了搜索键；次数：");
    }
}

void KeyDispatch::press(int key, int count)
{
    const int kind = m_mouse->connectionKind();
    const int model = m_mouse->linkModel();
    qDebug() << "key" << key << "press; linkModel" << model << "connection" << kind;
    // A refused press leaves the hold state as it was, so without a hold its long release is
    // ignored too.
    if (!linkUsable(kind, model)) {
        emit hintRequested();
        return;
    }
    if (!m_keyHeld) {
        const QString text = pressText(key) + QString::number(count);
        qDebug().noquote() << text;
        emit keyText(text);
        m_actedKey = key;
        if (m_functions.press)
            m_functions.press(key);
        // Asked only after the press function has run, because the answer is about the start it
        // has just tried. Without a startFailed callback the start counts as successful.
        m_recording = !(m_functions.startFailed && m_functions.startFailed());
        if (!m_recording) {
            qInfo() << "key" << key << ": no recogniser started, nothing is recorded";
        } else {
            m_mouse->setWavChunking(m_functions.isChunkedTranscription && m_functions.isChunkedTranscription());
            m_mouse->startRecord();
        }
    }
    // Set even when nothing is recorded, so repeated presses, also of another key, start nothing
    // until the acting key's long release.
    m_keyHeld = true;
}

void KeyDispatch::longRelease(int key, int count)
{
    // Only the release of the key whose press acted stops what that press
    // started, and it always ends the hold, also when the link went away
    // meanwhile (the recogniser must not stay open, and the next hold must
    // be acted on). A release without an accepted press does nothing.
    if (!m_keyHeld || key != m_actedKey) {
        qDebug() << "key" << key << "release without an accepted press";
        return;
    }
    m_keyHeld = false;
    m_actedKey = 0;
    const QString text = releaseText(key) + QString::number(count);
    qDebug().noquote() << text;
    emit keyText(text);
    if (m_recording)
        m_mouse->stopRecord();
    m_recording = false;
    if (m_functions.release)
        m_functions.release(key);
}

void KeyDispatch::shortRelease(int key, int count)
{
    // A short release shows the "pressed" wording on the label, and it is not tied to a usable
    // link.
    const QString text = pressText(key) + QString::number(count);
    qDebug().noquote() << text;
    emit keyText(text);
    if (m_functions.shortPress)
        m_functions.shortPress(key);
}
