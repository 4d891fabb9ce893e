#pragma once
#include "device/mousekey.h"

#include <QObject>
#include <QString>
#include <QTimer>

// Turns the repeated key events of the mouse's extra keys into press and
// release. The keys are 129 (F18 and F13), 130 (F19), 131 (F20) and 132
// (F17); the mouse repeats a key while it is held and sends no key-up, so a
// key is released when no event came for the release interval.
//
// Keys 129 to 131 have a press mode: with mode 0 the press comes at the first
// event and every release is a long release; with mode 1 the press comes at
// the second event and a hold of a single event is a short press (no press,
// a short release). Key 132 has no mode: its press comes at the second event.
// Some models put keys 129 to 131 on other logical keys; the signals carry
// the logical key.
class KeyPressMachine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFirstKey = kTranslationKey;
    static constexpr int kLastKey = kSearchKey;

    explicit KeyPressMachine(QObject* parent = nullptr);

    void setReleaseInterval(int ms) { m_releaseInterval = ms; }
    int releaseInterval() const { return m_releaseInterval; }
    // Press mode 0 or 1 of key 129, 130 or 131; other keys are ignored.
    void setKeyMode(int key, int mode);
    int keyMode(int key) const;
    // The mouse's model ("K518") and product model ("WyK518"), which choose
    // the logical key a physical key gives.
    void setModel(const QString& model, const QString& productModel);
    // Events of the current hold of a key.
    int count(int key) const;

public slots:
    // One key event of a physical key; keys outside 129 to 132 are ignored.
    void keyEvent(int key);
    // The release of a physical key (its release timer expired).
    void release(int key);

signals:
    void pressed(int key, int count);
    void released(int key, int count);
    void shortReleased(int key, int count);

private:
    // The model's key layout has the feature (mousemodel::Feature).
    bool hasLayout(unsigned feature) const;
    int routedKey(int key) const;
    int shortReleaseKey(int key) const;

    int m_releaseInterval = 1000;
    QString m_productModel;
    unsigned m_layout = 0;   // the model's key layout features
    int m_keyMode[3] = {0, 0, 0};   // keys 129, 130, 131
    int m_keyCount[4] = {0, 0, 0, 0};
    QTimer m_releaseTimer[4];
};
