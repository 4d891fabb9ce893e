#pragma once
#include "widgets/dialogs/dialogkit.h"

#include <QString>
#include <QWidget>

class QLabel;

// The common look of the main window's pages whose content is not part of
// the program yet: the page's title, centred. Each page is a class of its
// own derived from this one and offers the operations the main window calls.
class PlaceholderPage : public StackedWidgetBase
{
    Q_OBJECT
public:
    // name: the page's class name (object name and log); title: shown text.
    PlaceholderPage(const QString& name, const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);

private:
    QLabel* m_title = nullptr;
};
