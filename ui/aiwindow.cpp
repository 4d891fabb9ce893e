#include "ui/aiwindow.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

AiWindow::AiWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiWindow"));
    resize(420, 640);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("AI"), this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
}

void AiWindow::windowShow()
{
    showNormal();
    raise();
    activateWindow();
}

void AiWindow::sendEvent(const QString& name, const QString& text)
{
    ++m_events;
    qDebug() << "AI window event" << name << "length" << text.size();
    emit eventSent(name, text);
}

void AiWindow::reload() {}

void AiWindow::navigateTo(const QString& url)
{
    m_label->setText(url);
}
