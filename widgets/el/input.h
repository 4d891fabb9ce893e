/*
 * Declares a line edit whose type selects its trailing action, and a combo box with its own size
 * hint and popup placement.
 */
#pragma once
#include <QComboBox>
#include <QLineEdit>

namespace el {

class Input : public QLineEdit
{
    Q_OBJECT
public:
    enum Type { Default = 0, Clearable, ShowPassword, Calendar };
    Q_ENUM(Type)

    explicit Input(Type type = Default, QWidget* parent = nullptr);
};

class Select : public QComboBox
{
    Q_OBJECT
public:
    explicit Select(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void showPopup() override;
};

} // namespace el
