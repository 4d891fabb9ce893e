/*
 * Builds a row of four icon buttons and forwards their clicks as the bar's own signals. The
 * constructor creates the layout, then the buttons through addButton(), then the connections and
 * tooltips. retranslate() runs again when the interface language changes.
 */
#include "capture/capturetoolbar.h"

#include "capture/capturestyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr int kSaveGlyph = 0xf0c7;  // floppy-disk
constexpr int kCopyGlyph = 0xf0c5;  // copy
}

CaptureToolBar::CaptureToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("captureToolBar"));
    // A QWidget subclass without its own painting shows a style sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background from reaching the child buttons.
    setStyleSheet(QStringLiteral("#captureToolBar { background-color:rgb(255, 255, 255); border-radius:10px; }"));
    // Without its own cursor the bar would show its parent's.
    setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ocr = addButton("ocrButton", QIcon(QStringLiteral(":/resources/images/capture/title.png")));
    m_translate = addButton("translateButton", QIcon(QStringLiteral(":/resources/images/capture/transfer.png")));
    m_save = addButton("saveButton", capture::glyphIcon(kSaveGlyph));
    m_copy = addButton("copyButton", capture::glyphIcon(kCopyGlyph));
    connect(m_ocr, &QPushButton::clicked, this, &CaptureToolBar::ocrClicked);
    connect(m_translate, &QPushButton::clicked, this, &CaptureToolBar::translateClicked);
    connect(m_save, &QPushButton::clicked, this, &CaptureToolBar::saveClicked);
    connect(m_copy, &QPushButton::clicked, this, &CaptureToolBar::copyClicked);
    // Needs the four button pointers set, since it writes to each of them.
    retranslate();
    adjustSize();
}

// Needs the bar's layout to exist already, as it appends to layout(); the buttons thus appear in
// the order of the calls.
QPushButton* CaptureToolBar::addButton(const char* name, const QIcon& icon)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(50, 50);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(capture::buttonStyle());
    layout()->addWidget(button);
    return button;
}

void CaptureToolBar::retranslate()
{
    m_ocr->setToolTip(tr("提取文字(O)"));
    m_translate->setToolTip(tr("翻译(T)"));
    m_save->setToolTip(tr("保存到文件(S)"));
    m_copy->setToolTip(tr("复制到剪贴板(Enter)"));
}

void CaptureToolBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
