#pragma once
#include "widgets/framelesswindow.h"

#include <QDialog>
#include <QIcon>
#include <QMap>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace el {

class Button;

// A frameless message box, dragged by its body and its text. The static
// helpers run it modally and return the pressed button's value, Close (16)
// for the close glyph in the header and 0 when rejected with Escape.
class ElMessageBox : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    enum StandardButton {
        NoButton = 0x00000001,
        Ok = 0x00000002,
        Yes = 0x00000004,
        No = 0x00000008,
        Close = 0x00000010,
        Cancel = 0x00000020,
        FirstButton = Ok,
        LastButton = Cancel,
    };
    Q_ENUM(StandardButton)
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)
    Q_FLAG(StandardButtons)

    ElMessageBox(const QIcon& icon, const QString& title, const QString& text, QWidget* parent = nullptr,
                 int minWidth = 400, int minHeight = 200);

    static int showMessage(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                           StandardButtons buttons, StandardButton defaultButton,
                           const QMap<StandardButton, QString>& buttonTexts);
    static int information(QWidget* parent, const QString& title, const QString& text,
                           const QString& buttonText);
    static int question(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                        const QString& cancelText);

    // Appends a button that ends the box with `which`.
    Button* addButton(StandardButton which, const QString& text);
    Button* button(StandardButton which) const { return m_buttons.value(which); }
    QPushButton* closeButton() const { return m_closeButton; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }

private:
    int m_minWidth;
    int m_minHeight;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QHBoxLayout* m_messageRow = nullptr;
    QPushButton* m_closeButton = nullptr;
    QMap<int, Button*> m_buttons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ElMessageBox::StandardButtons)

class FrameShadow;
// The drop shadow of the program's floating frames: black at alpha 64,
// offset (0, 2), blur radius 14, drawn beneath the frame (see FrameShadow).
FrameShadow* addFrameShadow(QWidget* widget);
// The close glyph of the program's frames: xmark in #909399, #409EFF when
// active.
QIcon closeGlyphIcon();

} // namespace el
