/*
 * Builds a frameless dialog from nested layouts: an outer layout holds one panel with the shadow,
 * and the panel stacks the title bar, the content area and the bottom layout from the top down.
 * The constructor creates all of these, so the setters and addContentWidget work as soon as it has
 * returned. Content goes in through addContentWidget or bottomLayout(), and closing goes through
 * QDialog::close.
 */
#include "widgets/dialogs/customdialog.h"
#include "widgets/el/awesome.h"
#include "widgets/el/messagebox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

CustomDialog::CustomDialog(const QString& title, const QString& iconPath, QWidget* parent)
    : FramelessWindow<QDialog>(true, parent, true)
{
    // A tool-tip window would never get keyboard focus on X11, so the
    // dialog's fields could not be typed into.
    makeFloatingToolWindow();
    // A sheet without a selector reaches the child widgets too, so the close button sets its own
    // transparent background below.
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));

    m_outerLayout = new QVBoxLayout(this);
    auto* inner = new QWidget;
    m_outerLayout->addWidget(inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setAlignment(Qt::AlignTop);
    el::addFrameShadow(inner);

    m_titleBar = new QWidget;
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_iconLabel = new QLabel;
    m_iconLabel->setFixedSize(30, 30);
    // Needs m_iconLabel, so it comes after the label is made.
    setTitleIcon(iconPath);
    m_titleLabel = new QLabel(title);
    m_titleLabel->setStyleSheet(QStringLiteral("font-size: 18px"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(m_iconLabel);
    bar->addWidget(m_titleLabel);
    bar->addStretch();
    m_closeButton = new QPushButton;
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setIcon(el::closeGlyphIcon());
    m_closeButton->setIconSize(QSize(30, 30));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 1px }"));
    // Push buttons in a QDialog are auto-default; without this, Enter in a field could press this
    // button and close the dialog.
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    bar->addWidget(m_closeButton);
    setTitleBarWidgets({m_titleBar});

    m_contentWidget = new QWidget;
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setContentsMargins(0, 10, 0, 0);
    m_bottomLayout = new QVBoxLayout;
    m_bottomLayout->setContentsMargins(0, 10, 0, 0);

    innerLayout->addWidget(m_titleBar);
    innerLayout->addWidget(m_contentWidget);
    innerLayout->addLayout(m_bottomLayout);
}

void CustomDialog::setTitleIcon(const QString& iconPath)
{
    // When the path yields no picture the label is empty, but its fixed 30 by 30 size keeps the
    // title in place.
    m_iconLabel->setPixmap(QIcon(iconPath).pixmap(30, 30));
}

void CustomDialog::setTitleText(const QString& text)
{
    m_titleLabel->setText(text);
}

void CustomDialog::addContentWidget(QWidget* widget)
{
    // Widgets stack in the order of the calls; the layout makes them children of m_contentWidget,
    // which then owns them.
    m_contentLayout->addWidget(widget);
}

void CustomDialog::centerOnPrimaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area need not start at (0, 0) (a panel on the left or
    // top, or a primary screen right of another one).
    const QRect avail = screen->availableGeometry();
    // With an area 1860 wide starting at x = 60 and a dialog 400 wide, x is 60 + 730 = 790. The
    // present size counts, so a later resize leaves the dialog off centre.
    move(avail.x() + (avail.width() - width()) / 2, avail.y() + (avail.height() - height()) / 2);
}
