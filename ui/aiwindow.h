#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The AI assistant window: a top-level window for the maker's AI web
// application. Until the web view is part of the program it shows the
// address it was sent to and reports the events it would pass to its page.
class AiWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AiWindow(QWidget* parent = nullptr);

    // Shows the window, raised and active.
    void windowShow();
    // Passes an event with one text argument to the page.
    void sendEvent(const QString& name, const QString& text);
    void reload();
    void navigateTo(const QString& url);

    int eventCount() const { return m_events; }

signals:
    // Every event passed to the page, in order.
    void eventSent(QString name, QString text);

private:
    QLabel* m_label = nullptr;
    int m_events = 0;
};
