#pragma once
// One system-wide hotkey: registered from construction to destruction,
// reported by activated() on the GUI thread. When isRegistered() is false the
// owner falls back to the keyboard hook of GlobalMouse.
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>

class MyGlobalShortCut;

class MyWinEventFilter : public QAbstractNativeEventFilter
{
public:
    explicit MyWinEventFilter(MyGlobalShortCut* shortcut) : m_shortcut(shortcut) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    MyGlobalShortCut* m_shortcut;
};

class MyGlobalShortCut : public QObject
{
    Q_OBJECT
public:
    explicit MyGlobalShortCut(QString keyText, QObject* parent = nullptr);
    ~MyGlobalShortCut() override;

    bool isRegistered() const { return registered; }
    bool registerNativeHotKey(int idOffset);
    bool unregisterNativeHotKey();

    // The hotkey id, virtual key and native modifiers in use.
    int hotKeyId() const { return m_id; }
    unsigned int virtualKey() const;
    unsigned int nativeModifiers() const;

signals:
    void activated();

private:
    friend class MyWinEventFilter;
    void release();
    int idFor(int idOffset);

    QHash<QPair<unsigned int, unsigned int>, MyGlobalShortCut*> shortcuts;
    MyWinEventFilter* eventFilter = nullptr;
    QKeySequence keySequence;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool registered = false;
    int m_id = 0;
    bool m_released = false;
};
