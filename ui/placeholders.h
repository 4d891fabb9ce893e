#pragma once
// Stand-ins for pages and windows of the main window that are not part of
// the program yet. Each shows its title; the main window calls their
// operations by name, so the real class takes a placeholder's place without
// changes to the callers.
#include "widgets/dialogs/dialogkit.h"

#include <QString>
#include <QWidget>

class QLabel;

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

// The AI assistant window's stand-in: a top-level window that shows the
// events it would pass to its page.
class PlaceholderAiWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderAiWindow(QWidget* parent = nullptr);

    int eventCount() const { return m_events; }

public slots:
    void windowShow();
    void sendEvent(const QString& name, const QString& text);
    void reload();
    void navigateTo(const QString& url);

signals:
    void eventSent(QString name, QString text);

private:
    QLabel* m_label = nullptr;
    int m_events = 0;
};
