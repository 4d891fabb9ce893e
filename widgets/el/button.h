#pragma once
#include <QAbstractButton>
#include <QPushButton>

namespace el {

// Font of the kit's texts: "Microsoft YaHei" at 14 pixels (fontconfig
// substitutes a local font on Linux).
QFont kitFont(int pixelSize = 14);
// The kit's size hint for a button text: 40 × 40 when empty, else the
// text's width plus 30 by 40.
QSize textButtonSizeHint(const QString& text);

class Button : public QPushButton
{
    Q_OBJECT
public:
    enum ButtonType { BT_Default = 0, BT_Primary, BT_Success, BT_Warning, BT_Danger, BT_Info };
    Q_ENUM(ButtonType)
    enum ButtonStyle { BS_Default = 0, BS_Round, BS_Circle };
    Q_ENUM(ButtonStyle)

    Button(const QString& text, ButtonType type = BT_Default, ButtonStyle style = BS_Default,
           QWidget* parent = nullptr);
    Button(const QString& text, int iconCode, ButtonType type = BT_Default,
           ButtonStyle style = BS_Default, QWidget* parent = nullptr);
    Button(int iconCode, ButtonType type = BT_Default, ButtonStyle style = BS_Default,
           QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static QString styleSheetFor(int type, int style);

private:
    void setupIcon(int iconCode, ButtonType type);
    void setupStyle(ButtonType type, ButtonStyle style);
};

} // namespace el
