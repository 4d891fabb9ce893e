#pragma once
// The dialogs of the key settings page: one per configurable mouse key. They
// store the key's functions in the options (where the short-press table and
// the voice functions read them) and set the keys' press modes in the mouse.
#include "widgets/dialogs/customdialog.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPointer>

class MouseDevice;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
namespace el {
class Input;
class Radio;
class Select;
}

// A read-only field that takes a key combination as it is pressed and shows
// it in QKeySequence's portable text (the stored form).
class ShortcutLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ShortcutLineEdit(QWidget* parent = nullptr);
    QPushButton* clearButton() const { return m_clearButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QPushButton* m_clearButton = nullptr;
};

// The voice, translation and assistant keys: a short-press function from a
// list or a typed key sequence, and a long-press function.
class VoiceTraAssSetting : public CustomDialog
{
    Q_OBJECT
public:
    VoiceTraAssSetting(const char* shortKey, const char* longKey, const char* shortIndexKey,
                       const char* longIndexKey, MouseDevice* mouse, QWidget* parent = nullptr);

    void custShow();
    void retranslate();

    el::Select* shortSelector() const { return m_shortSelect; }
    el::Select* longSelector() const { return m_longSelect; }
    ShortcutLineEdit* shortcutField() const { return m_shortcut; }
    // The mouse key whose press mode this dialog sets (129, 130 or 131).
    int mouseKey() const;

public slots:
    void onClickChanged(int index);
    void onLongClickChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fillShortList();
    void fillLongList();
    void onShortcutChanged(const QString& text);
    void setKeyMode(int mode);
    QString titleText() const;

    QByteArray m_shortKey;
    QByteArray m_longKey;
    QByteArray m_shortIndexKey;
    QByteArray m_longIndexKey;
    QPointer<MouseDevice> m_mouse;
    el::Select* m_shortSelect = nullptr;
    el::Select* m_longSelect = nullptr;
    QLabel* m_shortLabel = nullptr;
    QLabel* m_longLabel = nullptr;
    QLabel* m_shortcutLabel = nullptr;
    ShortcutLineEdit* m_shortcut = nullptr;
};

// The custom key: long- and short-press functions as radio buttons and the
// address of the short-press function "web".
class AKeySetting : public CustomDialog
{
    Q_OBJECT
public:
    explicit AKeySetting(MouseDevice* mouse, QWidget* parent = nullptr);
    void retranslate();

    QList<el::Radio*> longButtons() const { return m_longButtons; }
    QList<el::Radio*> shortButtons() const { return m_shortButtons; }
    el::Input* addressField() const { return m_address; }

public slots:
    void onButtonClicked(QAbstractButton* button);
    void onInputChange(QString text);

private:
    QPointer<MouseDevice> m_mouse;
    QList<el::Radio*> m_longButtons;
    QList<el::Radio*> m_shortButtons;
    QLabel* m_longLabel = nullptr;
    QLabel* m_shortLabel = nullptr;
    el::Input* m_address = nullptr;
};

// The wheel key: open the web address or not; the mouse keeps the setting.
class WheelSetting : public CustomDialog
{
    Q_OBJECT
public:
    explicit WheelSetting(MouseDevice* mouse, QWidget* parent = nullptr);
    void retranslate();

    el::Radio* openButton() const { return m_open; }
    el::Radio* closedButton() const { return m_closed; }
    // Shows the mouse's setting; every information report of the mouse
    // does it too.
    void followMouse();

public slots:
    void onButtonClicked(QAbstractButton* button);

private:
    QPointer<MouseDevice> m_mouse;
    el::Radio* m_open = nullptr;
    el::Radio* m_closed = nullptr;
};
