#pragma once
#include "capture/annotationlayer.h"
#include "capture/capturetool.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class CaptureToolBar;
class ColorPanel;
class PicGoUploader;
class QClipboard;
class QLabel;
class QScreen;
class QTimer;

// The full-screen window of one screen during a capture: shows the frozen,
// darkened screen, lets the user drag and adjust a selection, annotate it
// and deliver it. Geometry lives in selectiongeometry, the annotations in
// AnnotationLayer; this class handles events and painting.
class ScreenView : public QWidget
{
    Q_OBJECT
public:
    enum State { Waiting = 0, Dragging = 1, Done = 2 };
    // Asks for the file to save to, given the proposed name; empty cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

    explicit ScreenView(QScreen* screen, QWidget* parent = nullptr);
    ~ScreenView() override;

    // The views of the running capture, in creation order.
    static QList<ScreenView*> openViews();
    static void closeAll();

    void setFullImage(const QPixmap& image);
    QScreen* screen() const { return m_screen; }
    State state() const { return m_state; }
    QRectF selection() const { return m_selection; }
    capture::ToolKind tool() const { return m_tool; }
    const capture::AnnotationLayer& annotations() const { return m_annotations; }
    QColor currentColor() const { return m_color; }
    QBrush fillBrush() const { return m_fillBrush; }
    int hoverRegion() const { return m_hover; }
    bool isUploading() const;
    QString notice() const;

    PicGoUploader* uploader() const { return m_uploader; }
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setCopyWithMarkdown(bool on) { m_copyWithMd = on; }

signals:
    // 1 = translate the capture, 2 = recognise its text; emitted once the
    // picture is written to captureHandOffPath().
    void onSignalsTransferButtonClicked(int value);

public slots:
    void copyImage();
    void saveImage();
    void drawLine();
    void drawRect();
    void drawEllipse();
    void colorItemChanged(QColor color);
    void colorSelection();
    void pointSizeChanged(int point_size);
    void btnBrushClicked();
    void uploadPicGo();
    void ocrText();
    void ocrTransfer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool grabSelection();
    void handOff(int value);
    void toggleTool(capture::ToolKind tool);
    void setSelection(const QRectF& selection);
    void placePanels();
    void leftPress(const QPointF& pos, const QPoint& globalPos);
    void adjustSelection(const QPointF& pos);
    void rightPress(const QPoint& globalPos);
    void pin();
    void closeViewsOffScreen(const QPoint& globalPos);
    void showNotice(const QString& text);
    void onUploaded(const QString& link);
    void onUploadFailed(const QString& reason);

    QScreen* m_screen;
    QPixmap m_full;
    QPixmap m_result;
    QSizeF m_screenSize;
    qreal m_ratio = 1.0;
    QPointF m_start{-10, -10};
    QPointF m_end{-10, -10};
    QPointF m_lastPos{0, 0};
    QRectF m_selection;
    State m_state = Waiting;
    capture::ToolKind m_tool = capture::ToolKind::None;
    QClipboard* m_clipboard;
    int m_hover = -1;
    CaptureToolBar* m_toolBar;
    ColorPanel* m_colorPanel;
    QLabel* m_sizeLabel;
    QLabel* m_notice;
    QTimer* m_noticeTimer;
    capture::AnnotationLayer m_annotations;
    QColor m_color = Qt::black;
    QBrush m_fillBrush = Qt::NoBrush;
    int m_penWidth = 2;
    bool m_lineUndone = false;
    bool m_fillOn = false;
    bool m_copyWithMd;
    PicGoUploader* m_uploader;
    SaveFileChooser m_chooseFile;
};
