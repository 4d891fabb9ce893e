/*
 * Fills a stacked page with one centred grey title label, which setTitle changes later; the label
 * is a child of the page.
 */
#include "ui/placeholderpage.h"

#include <QLabel>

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
