/*
 * Provides a page that shows a centred title and a window that holds a single label. The window
 * counts, logs and re-emits the events it is sent, and shows a requested address as plain text.
 */
#include "ui/placeholders.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& name, const QString& title, QWidget* parent)
    : StackedWidgetBase(parent)
{
    setObjectName(name);
    m_title = new QLabel(title, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; color: #909399;"));
    addContentWidget(m_title, 20);
}

void PlaceholderPage::setTitle(const QString& title)
{
    m_title->setText(title);
}

PlaceholderAiWindow::PlaceholderAiWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiWindow"));
    resize(420, 640);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("AI"), this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
}

void PlaceholderAiWindow::windowShow()
{
    // showNormal also restores a minimised window; the other two calls bring it to the front.
    showNormal();
    raise();
    activateWindow();
}

void PlaceholderAiWindow::sendEvent(const QString& name, const QString& text)
{
    // Counted before the signal, so a directly connected slot reads a count that includes this
    // event.
    ++m_events;
    qDebug() << "AI window event" << name << "length" << text.size();
    emit eventSent(name, text);
}

void PlaceholderAiWindow::reload() {}

void PlaceholderAiWindow::navigateTo(const QString& url)
{
    m_label->setText(url);
}
