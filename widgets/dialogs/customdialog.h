#pragma once
#include "widgets/framelesswindow.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The frameless dialog with an icon, a title and a close button; the key
// function dialogs build on it. It floats over the other windows as a tool
// window so that its fields take keyboard focus.
class CustomDialog : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    CustomDialog(const QString& title, const QString& iconPath, QWidget* parent = nullptr);

    void setTitleIcon(const QString& iconPath);
    void setTitleText(const QString& text);
    void addContentWidget(QWidget* widget);
    void centerOnPrimaryScreen();

    QWidget* titleBar() const { return m_titleBar; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QWidget* contentWidget() const { return m_contentWidget; }
    QVBoxLayout* bottomLayout() const { return m_bottomLayout; }

private:
    QVBoxLayout* m_outerLayout = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_titleBar = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_contentWidget = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QVBoxLayout* m_bottomLayout = nullptr;
};
