#pragma once
// Shared by the source files of MainWindow; not part of its interface.
#include "platform/win32/win32.h"
#include "ui/mainwindow.h"

#include <QAbstractNativeEventFilter>

#include <functional>

class MouseDevice;
class QHBoxLayout;
class QWidget;

namespace mainwindowdetail {

// Where the window takes the mouse from (MainWindow::setDeviceProvider).
std::function<MouseDevice*()>& deviceProvider();
// The modal boxes in force (MainWindow::setPrompts).
MainWindow::Prompts& prompts();
// A 200 x 60 box with a horizontal layout without margins, for the header
// and the footer.
QWidget* fixedBox(QWidget* parent, QHBoxLayout** layout);

} // namespace mainwindowdetail

// Device-change messages reach the program through the native event
// filters; this one hands those of the window to its handler.
class MainWindow::NativeMessageForwarder : public QAbstractNativeEventFilter
{
public:
    explicit NativeMessageForwarder(MainWindow* window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    HWND m_hwnd = nullptr;

private:
    MainWindow* m_window;
};
