/*
 * Runs a capture window as a state machine: a left press leads from Waiting to Dragging, and the
 * release to Done, where tools, moves, resizes and deliveries work. Mouse handlers change the
 * selection through setSelection(), which places the label and toolbar and asks for a repaint, so
 * the state has to be set before that call. m_hover and m_lastPos carry a drag from one event to
 * the next. The open views share s_views, through which one view closes the others.
 */
#include "capture/screenview.h"

#include "capture/captureconfig.h"
#include "capture/capturetoolbar.h"
#include "capture/coloritem.h"
#include "capture/colorpanel.h"
#include "capture/picgouploader.h"
#include "capture/selectiongeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDebug>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace capture;

namespace {

// Holds plain pointers without owning them; the constructor adds a view and the destructor removes
// it.
QList<ScreenView*> s_views;

// Marks m_start as unset. It lies outside the view and equals the member's initial value, so
// hovering moves no line before a press.
const QPointF kNoPoint(-10, -10);

QPen borderPen()
{
    return QPen(QBrush(Qt::gray, Qt::SolidPattern), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QString defaultSaveFile(QWidget* parent, const QString& proposed)
{
    return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("ScreenView", "保存图片"), proposed,
                                        QStringLiteral("JPEG File (*.jpg);;BMP File (*.bmp);;PNG File (*.png)"));
}

} // namespace

ScreenView::ScreenView(QScreen* screen, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_clipboard(QApplication::clipboard()),
      m_copyWithMd(captureConfig().copyWithMd), m_uploader(new PicGoUploader(this)), m_chooseFile(defaultSaveFile)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // close() ends the object too, by a deletion posted to the event loop, so the rest of a slot
    // that calls close() still runs on a live view.
    setAttribute(Qt::WA_DeleteOnClose);
    // Move events without a button are needed for the hover cursor and for the line that follows
    // the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    m_screenSize = screen ? QSizeF(screen->geometry().size()) : QSizeF(size());

    m_colorPanel = new ColorPanel(this);
    m_colorPanel->hide();
    connect(m_colorPanel, &ColorPanel::colorPicked, this, &ScreenView::colorItemChanged);
    connect(m_colorPanel, &ColorPanel::currentColorClicked, this, &ScreenView::colorSelection);
    connect(m_colorPanel, &ColorPanel::pointSizeChanged, this, &ScreenView::pointSizeChanged);
    connect(m_colorPanel, &ColorPanel::fillClicked, this, &ScreenView::btnBrushClicked);

    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    m_sizeLabel->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%);color: white;"));
    m_sizeLabel->setAlignment(Qt::AlignHCenter);
    m_sizeLabel->setFont(QFont(QStringLiteral("Microsoft YaHei")));
    m_sizeLabel->hide();

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("noticeLabel"));
    m_notice->setStyleSheet(QStringLiteral(
        "background-color: #fef0f0; color: #f56c6c; border: 1px solid #fde2e2; border-radius: 4px; padding: 6px;"));
    m_notice->hide();
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, m_notice, &QWidget::hide);

    m_toolBar = new CaptureToolBar(this);
    m_toolBar->hide();
    connect(m_toolBar, &CaptureToolBar::ocrClicked, this, &ScreenView::ocrText);
    connect(m_toolBar, &CaptureToolBar::translateClicked, this, &ScreenView::ocrTransfer);
    connect(m_toolBar, &CaptureToolBar::saveClicked, this, &ScreenView::saveImage);
    connect(m_toolBar, &CaptureToolBar::copyClicked, this, &ScreenView::copyImage);

    connect(m_uploader, &PicGoUploader::uploaded, this, &ScreenView::onUploaded);
    connect(m_uploader, &PicGoUploader::failed, this, &ScreenView::onUploadFailed);
    s_views.append(this);
}

ScreenView::~ScreenView()
{
    s_views.removeAll(this);
}

QList<ScreenView*> ScreenView::openViews()
{
    return s_views;
}

void ScreenView::closeAll()
{
    // Iterates over a copy, since views take themselves out of s_views when they are destroyed.
    const QList<ScreenView*> views = s_views;
    for (ScreenView* view : views)
        view->close();
}

void ScreenView::setFullImage(const QPixmap& image)
{
    m_full = image;
    // Image pixels per view unit: a 3840-pixel picture on a 1920-wide screen gives 2.0. Without a
    // picture or a width it is 1.0, which also avoids dividing by zero.
    m_ratio = image.isNull() || m_screenSize.width() <= 0 ? 1.0 : image.width() / m_screenSize.width();
    update();
}

bool ScreenView::isUploading() const
{
    return m_uploader->isBusy();
}

QString ScreenView::notice() const
{
    return m_notice->isVisible() ? m_notice->text() : QString();
}

// Selection --------------------------------------------------------------

void ScreenView::setSelection(const QRectF& selection)
{
    m_selection = selection;
    placePanels();
    update();
}

void ScreenView::placePanels()
{
    if (m_state == Waiting)
        return;
    const QString w = QString::number(m_selection.width(), 'g', QLocale::FloatingPointShortest);
    const QString h = QString::number(m_selection.height(), 'g', QLocale::FloatingPointShortest);
    m_sizeLabel->setText(QStringLiteral("%1 × %2").arg(w, h));
    m_sizeLabel->adjustSize();
    m_sizeLabel->move(int(m_selection.left()), int(m_selection.top()) - m_sizeLabel->height() - 2);
    m_sizeLabel->show();
    // During the first drag only the size label shows; the toolbar waits for the release.
    if (m_state != Done)
        return;
    m_toolBar->move(int(m_selection.left()), int(m_selection.bottom()) + 4);
    m_toolBar->show();
    m_toolBar->raise();
    if (m_colorPanel->isVisible())
        m_colorPanel->move(int(m_selection.left()), int(m_selection.bottom()) + m_toolBar->height() + 6);
    m_notice->move(m_toolBar->geometry().right() + 8, m_toolBar->y());
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPress(event->localPos(), event->globalPos());
    else if (event->button() == Qt::RightButton)
        rightPress(event->globalPos());
    else if (event->button() == Qt::MiddleButton)
        pin();
}

void ScreenView::leftPress(const QPointF& pos, const QPoint& globalPos)
{
    if (m_state == Waiting) {
        m_start = m_end = pos;
        // Set before setSelection(), because placePanels() does nothing while Waiting.
        m_state = Dragging;
        setSelection(QRectF(pos, QSizeF(0, 0)));
        // The first press settles which screen is captured; views of the others close.
        closeViewsOffScreen(globalPos);
        return;
    }
    if (m_state != Done)
        return;
    m_lastPos = pos;
    m_hover = capture::hoverRegion(m_selection, pos);
    if (regionCursor(m_hover, m_tool != ToolKind::None) == Qt::ForbiddenCursor)
        return;
    if (m_hover != Inside) {
        adjustSelection(pos);
        return;
    }
    if (m_tool == ToolKind::None) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    // After an undo, a new line may follow the pointer again.
    if (m_tool == ToolKind::Line)
        m_lineUndone = false;
    m_start = m_end = pos;
    const QBrush brush = m_tool == ToolKind::Line ? QBrush(Qt::NoBrush) : m_fillBrush;
    // The new item gets only its start point here; later moves find it again as the last one of
    // its tool and set its end.
    m_annotations.add(m_tool, pos.toPoint(), annotationPen(m_color, m_penWidth), brush);
    update();
}

void ScreenView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (m_state == Dragging) {
        if (leftHeld) {
            m_end = pos;
            setSelection(spannedRect(m_start, pos));
        }
        return;
    }
    if (m_state != Done)
        return;
    if (!leftHeld) {
        m_hover = capture::hoverRegion(m_selection, pos);
        setCursor(regionCursor(m_hover, m_tool != ToolKind::None));
        CaptureTool* line = m_annotations.last(ToolKind::Line);
        if (m_tool == ToolKind::Line && m_hover == Inside) {
            m_end = pos;
            // With no button held, the last line keeps its end on the pointer until the next press
            // begins another line. After an undo this pauses, or the line before the removed one
            // would start to move.
            if (!m_lineUndone && m_start != kNoPoint && line) {
                line->setEnd(pos.toPoint());
                update();
            }
        }
        return;
    }
    // A press on a handle with a tool chosen was refused, and the forbidden cursor left from
    // hovering keeps the rest of that drag from resizing.
    if (cursor().shape() == Qt::ForbiddenCursor)
        return;
    adjustSelection(pos);
}

// A drag with the left button in a finished selection: resize by a handle,
// draw with the current tool, or move the selection.
void ScreenView::adjustSelection(const QPointF& pos)
{
    if (m_hover != Inside) {
        const Resize resized = resizeSelection(m_selection, m_hover, pos);
        // Once an edge passes the opposite one, the mirrored handle takes over, so the next move
        // drags the edge that is under the pointer.
        m_hover = resized.region;
        setCursor(handleCursor(m_hover));
        setSelection(resized.selection);
        return;
    }
    if (m_tool != ToolKind::None) {
        m_end = pos;
        if (CaptureTool* item = m_annotations.last(m_tool))
            item->setEnd(pos.toPoint());
        update();
    } else {
        // Moves by the step since the previous event, not since the press. At a screen edge the
        // selection stops while m_lastPos goes on, so it leaves the edge as soon as the pointer
        // turns back.
        setSelection(moveSelection(m_selection, pos.x() - m_lastPos.x(), pos.y() - m_lastPos.y(), m_screenSize));
    }
    m_lastPos = pos;
}

void ScreenView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_state == Dragging) {
        m_end = event->localPos();
        // Done comes first, so that setSelection() also shows the toolbar.
        m_state = Done;
        setSelection(spannedRect(m_start, m_end));
        return;
    }
    // A mere click with these tools leaves nothing behind. Lines are exempt, because their end
    // still follows the pointer after the release.
    if (m_state == Done && (m_tool == ToolKind::Rectangle || m_tool == ToolKind::Ellipse)) {
        const CaptureTool* item = m_annotations.last(m_tool);
        if (item && item->isClick())
            m_annotations.removeLast(m_tool);
    }
    update();
}

void ScreenView::rightPress(const QPoint& globalPos)
{
    qDebug() << "鼠标按住右击";
    // With the line tool a right press never closes the capture; it takes back the last line, once
    // until the next left press.
    if (m_tool == ToolKind::Line) {
        if (m_annotations.count(ToolKind::Line) > 0 && !m_lineUndone) {
            m_annotations.removeLast(ToolKind::Line);
            m_start = kNoPoint;
            m_lineUndone = true;
            update();
        }
        return;
    }
    closeViewsOffScreen(globalPos);
    close();
}

void ScreenView::closeViewsOffScreen(const QPoint& globalPos)
{
    const QList<ScreenView*> views = s_views;
    for (ScreenView* view : views) {
        // Spares this view and views whose screen holds the pointer; any other view without a
        // screen is closed.
        if (view != this && !(view->m_screen && view->m_screen->geometry().contains(globalPos)))
            view->close();
    }
}

// Tools and colours -------------------------------------------------------

void ScreenView::toggleTool(ToolKind tool)
{
    if (m_tool == tool) {
        m_tool = ToolKind::None;
        m_colorPanel->hide();
        return;
    }
    m_tool = tool;
    m_colorPanel->move(int(m_selection.left()), int(m_selection.bottom()) + m_toolBar->height() + 6);
    m_colorPanel->show();
    m_colorPanel->raise();
}

void ScreenView::drawLine() { toggleTool(ToolKind::Line); }
void ScreenView::drawRect() { toggleTool(ToolKind::Rectangle); }
void ScreenView::drawEllipse() { toggleTool(ToolKind::Ellipse); }

void ScreenView::colorItemChanged(QColor color)
{
    m_colorPanel->currentItem()->setColor(color);
    m_color = color;
    // With the fill off the brush stays as it is; btnBrushClicked() takes up m_color when it turns
    // the fill on.
    if (m_fillOn)
        m_fillBrush.setColor(color);
}

void ScreenView::colorSelection()
{
    QColorDialog dialog(m_colorPanel->currentItem()->color(), this);
    dialog.setWindowTitle(tr("选择颜色"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_colorPanel->currentItem()->setColor(dialog.currentColor());
    m_color = dialog.currentColor();
}

void ScreenView::pointSizeChanged(int point_size)
{
    m_penWidth = point_size;
}

void ScreenView::btnBrushClicked()
{
    m_fillOn = !m_fillOn;
    m_fillBrush = m_fillOn ? QBrush(m_color, Qt::SolidPattern) : QBrush(Qt::NoBrush);
    m_colorPanel->setFillShown(m_fillOn);
}

// Keys and painting -------------------------------------------------------

// The keys act while an upload runs too: Escape, like a right press or any
// other delivery, ends the capture and with it the upload.
void ScreenView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_L: drawLine(); break;
    case Qt::Key_P: drawRect(); break;
    case Qt::Key_M: drawEllipse(); break;
    case Qt::Key_O: ocrText(); break;
    case Qt::Key_S: saveImage(); break;
    case Qt::Key_U: uploadPicGo(); break;
    case Qt::Key_Escape: closeAll(); break;
    case Qt::Key_Return: copyImage(); break;  // the keypad's Enter is Key_Enter and passes on
    default:
        QWidget::keyPressEvent(event);
    }
}

void ScreenView::closeEvent(QCloseEvent* event)
{
    // A running upload ends with the view, before its reply could still
    // reach the clipboard.
    m_uploader->abort();
    QWidget::closeEvent(event);
}

void ScreenView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF screenRect(QPointF(0, 0), m_screenSize);
    if (!m_full.isNull())
        painter.drawPixmap(screenRect, m_full, QRectF(m_full.rect()));
    // Darkens the whole screen by 160 of 255, about 63 percent; the selection is then drawn again
    // over it at full brightness.
    painter.fillRect(screenRect, QColor(0, 0, 0, 160));
    if (m_state != Waiting) {
        painter.setPen(borderPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_selection);
        // The picture has its own pixels, so view coordinates are scaled: x 100 at ratio 2 reads
        // from pixel 200.
        const QRectF source(m_selection.x() * m_ratio, m_selection.y() * m_ratio, m_selection.width() * m_ratio,
                            m_selection.height() * m_ratio);
        // Drawn after the border, it covers the inner half of the 5-wide line and leaves 2.5
        // outside the selection.
        if (!m_full.isNull())
            painter.drawPixmap(m_selection, m_full, source);
    }
    // Painted last, so the annotations lie above the brightened picture instead of under it.
    m_annotations.paint(painter);
}
