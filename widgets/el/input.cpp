/*
 * Sets up a styled line edit and a styled combo box, mostly in their constructors. The line edit
 * gets its trailing icon action from the type it is given, and the action's signal then works
 * directly on the edit. The combo box fixes its size hint and shifts its popup after the base
 * class has placed it.
 */
#include "widgets/el/input.h"
#include "widgets/el/awesome.h"

#include <QAction>
#include <QFrame>
#include <QStyledItemDelegate>

namespace el {

Input::Input(Type type, QWidget* parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #dcdfe6; border-radius: 4px; }"
        "QLineEdit:focus { border: 1px solid #409eff; }"
        "QLineEdit { font-family: Microsoft YaHei; font-size: 14px; }"
        "QLineEdit { padding-left: 15px; padding-right: 15px; }"
        "QLineEdit { color: #606266; min-height: 40px; }"));
    QVariantMap options;
    options.insert(QStringLiteral("color"), QColor(QStringLiteral("#C0C4CC")));
    options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#909399")));
    // Refers to the local options, so it must not be kept beyond the constructor.
    auto glyph = [&](int code) { return Awesome::instance()->icon(fa::fa_solid, code, options); };

    switch (type) {
    case Clearable: {
        // The line edit owns the actions it creates this way, so nothing here deletes them.
        QAction* a = addAction(glyph(0xf057), QLineEdit::TrailingPosition);
        connect(a, &QAction::triggered, this, [this](bool) { clear(); });
        break;
    }
    case ShowPassword: {
        QAction* a = addAction(glyph(0xf06e), QLineEdit::TrailingPosition);
        a->setCheckable(true);
        setEchoMode(QLineEdit::Password);
        // triggered carries the new checked state: the first click gives true and shows the text,
        // the second gives false and hides it again. The action starts unchecked, which matches
        // the Password mode set above.
        connect(a, &QAction::triggered, this,
                [this](bool checked) { setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password); });
        break;
    }
    case Calendar: {
        QAction* a = addAction(glyph(0xf073), QLineEdit::TrailingPosition);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [](bool) {});
        break;
    }
    default:
        break;
    }
}

Select::Select(QWidget* parent) : QComboBox(parent)
{
    // The styled delegate makes the popup's rows follow the ::item rules below, such as the 34px
    // height. Its parent is the combo box, so it goes with it.
    setItemDelegate(new QStyledItemDelegate(this));
    setCursor(Qt::PointingHandCursor);
    // The :on state holds while the popup is open; it turns the border blue and the arrow upwards.
    setStyleSheet(QStringLiteral(
        "QComboBox { border: 1px solid #dcdfe6; border-radius: 4px; background-color: white;}"
        "QComboBox:on { border: 1px solid #409eff;}"
        "QComboBox { color: #606266; font-family: Microsoft YaHei; font-size: 14px; padding-left: 15px;}"
        "QComboBox QAbstractItemView { border: 1px solid #dcdfe6; border-radius: 4px; background-color: white; outline: 0px;}"
        "QComboBox QAbstractItemView::item { color: #606266; font-family: Microsoft YaHei; font-size: 14px; height: 34px;}"
        "QComboBox QAbstractItemView::item:hover { color: #606266; background-color: #f5f7fa; padding-left: 15px;}"
        "QComboBox QAbstractItemView::item:selected {color: #409eff;}"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 14px; height: 14px; border: none; image: url(:/resources/images/arrow-down.png); padding-right: 8px;}"
        "QComboBox::drop-down:on { image: url(:/resources/images/arrow-up.png);}"
        "QComboBox::item:disabled { color: #ccc; }"
        "QComboBox QScrollBar:vertical { background: transparent; width: 10px; border: none;}"
        "QComboBox QScrollBar::handle:vertical { background: #A3A3A3; width: 10px;}"
        "QComboBox QScrollBar::add-line:vertical, QComboBox QScrollBar::sub-line:vertical { background: none; border: none;}"
        "QComboBox QScrollBar::add-page:vertical, QComboBox QScrollBar::sub-page:vertical { background: transparent; border: none;}"));
}

QSize Select::sizeHint() const
{
    // Fixed, so the contents do not affect the preferred width.
    return QSize(200, 40);
}

void Select::showPopup()
{
    // The base call has to come first: it positions the popup and would override an earlier move.
    // The frame then drops 4 pixels to leave a gap below the box.
    QComboBox::showPopup();
    if (auto* frame = findChild<QFrame*>())
        frame->move(frame->x(), frame->y() + 4);
}

} // namespace el
