/*
 * Lays out the controls for new annotations in a row: pen width, fill button and current colour,
 * then a grid of swatches. The panel turns clicks and width changes into signals but alters
 * neither the current colour nor the fill look by itself; those are set from outside through
 * currentItem() and setFillShown().
 */
#include "capture/colorpanel.h"

#include "capture/coloritem.h"
#include "capture/capturestyle.h"
#include "capture/pointsizewidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// Rows and columns match the grid on screen; the loop bounds in the constructor must follow the
// array's dimensions.
const QRgb kSwatches[2][10] = {
    {qRgb(0, 0, 0), qRgb(127, 127, 127), qRgb(136, 0, 21), qRgb(237, 28, 36), qRgb(255, 127, 39),
     qRgb(255, 242, 0), qRgb(34, 177, 76), qRgb(0, 162, 232), qRgb(63, 72, 204), qRgb(163, 73, 164)},
    {qRgb(255, 255, 255), qRgb(195, 195, 195), qRgb(185, 122, 87), qRgb(255, 174, 201), qRgb(255, 201, 14),
     qRgb(239, 228, 176), qRgb(181, 230, 29), qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231)},
};

constexpr int kFillGlyph = 0xf576;  // fill-drip

} // namespace

ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#colorPanel { background-color: #F5F5F5;border-radius:10px; }"));
    setCursor(Qt::ArrowCursor);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    // Has no parent here, because addLayout() hands it to the outer layout.
    auto* group = new QHBoxLayout;
    group->setContentsMargins(1, 1, 1, 1);
    group->setSpacing(2);
    m_pointSize = new PointSizeWidget(2, this);
    m_pointSize->setObjectName(QStringLiteral("pointSizeWidget"));
    m_fill = new QPushButton(this);
    m_fill->setObjectName(QStringLiteral("fillButton"));
    m_fill->setFixedSize(45, 45);
    m_fill->setIcon(capture::glyphIcon(kFillGlyph));
    m_fill->setIconSize(QSize(25, 25));
    m_fill->setCursor(Qt::PointingHandCursor);
    m_fill->setStyleSheet(capture::buttonStyle());
    // Starts black. Its plain click signal is the one used, while the swatches report through
    // itemClicked, which carries the colour.
    m_current = new ColorItem(Qt::black, ColorItem::kSize, this);
    m_current->setObjectName(QStringLiteral("currentColorItem"));
    group->addWidget(m_pointSize);
    group->addWidget(m_fill);
    group->addWidget(m_current);
    outer->addLayout(group);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(1, 1, 1, 1);
    // Without gaps ten 25-pixel swatches take 250 pixels, 252 with the margins, and the two rows
    // take 52.
    grid->setSpacing(0);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 10; ++column) {
            auto* swatch = new ColorItem(QColor(kSwatches[row][column]), ColorItem::kSize, this);
            connect(swatch, &ColorItem::itemClicked, this, &ColorPanel::colorPicked);
            grid->addWidget(swatch, row, column);
        }
    }
    outer->addLayout(grid);

    connect(m_current, &ColorItem::clicked, this, &ColorPanel::currentColorClicked);
    connect(m_pointSize, &PointSizeWidget::wheelscrolled, this, &ColorPanel::pointSizeChanged);
    connect(m_fill, &QPushButton::clicked, this, &ColorPanel::fillClicked);
    retranslate();
    adjustSize();
}

// Changes the look alone: no state is stored and no signal is sent, so the caller keeps track of
// whether fill is on.
void ColorPanel::setFillShown(bool on)
{
    m_fill->setStyleSheet(on ? capture::selectedButtonStyle() : capture::buttonStyle());
}

void ColorPanel::retranslate()
{
    m_fill->setToolTip(tr("填充"));
}

void ColorPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
