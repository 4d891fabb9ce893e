// The capture view's deliveries: copy, save, hand-off, pin and upload. Each
// needs a finished selection; one that fails keeps the capture open.
#include "capture/screenview.h"

#include "capture/captureconfig.h"
#include "capture/capturetoolbar.h"
#include "capture/colorpanel.h"
#include "capture/imageview.h"
#include "capture/picgouploader.h"
#include "capture/selectiongeometry.h"

#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QTimer>

using namespace capture;

namespace {
constexpr int kNoticeMs = 5000;
}

// Fills m_result for the caller, so every delivery calls it first and uses m_result only when it
// returns true.
bool ScreenView::grabSelection()
{
    // Tested on whole pixels: a selection 0.8 wide truncates to 0 and delivers nothing.
    if (m_state != Done || truncatedRect(m_selection).isEmpty())
        return false;
    m_result = renderSelection(m_full, m_selection, m_annotations, m_ratio);
    return !m_result.isNull();
}

void ScreenView::copyImage()
{
    if (!grabSelection())
        return;
    m_clipboard->setPixmap(m_result);
    close();
}

void ScreenView::saveImage()
{
    if (!grabSelection())
        return;
    const QString proposed = QStringLiteral("./ScreenShot_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".jpg");
    const QString file = m_chooseFile(this, proposed);
    // A cancelled dialog leaves the capture open.
    if (file.isEmpty())
        return;
    // No format is passed, so Qt picks it from the file's suffix.
    if (!m_result.save(file)) {
        qWarning() << "capture not saved: the file could not be written";
        showNotice(tr("保存失败：无法写入 %1").arg(file));
        return;
    }
    close();
}

void ScreenView::ocrText()
{
    handOff(2);
}

void ScreenView::ocrTransfer()
{
    handOff(1);
}

void ScreenView::handOff(int value)
{
    if (!grabSelection())
        return;
    qInfo() << (value == 2 ? "点击OCR" : "点击翻译");
    // PNG is named here, so the suffix of the path does not decide the format.
    if (!m_result.save(captureHandOffPath(), "PNG")) {
        qWarning() << "capture not handed over: the image file could not be written";
        showNotice(tr("无法写入图片文件"));
        return;
    }
    emit onSignalsTransferButtonClicked(value);
    close();
}

void ScreenView::pin()
{
    if (!grabSelection())
        return;
    auto* pinned = new ImageView;
    pinned->setImage(m_result);
    // The selection is relative to the view; adding the view's global origin puts the pinned
    // picture where it was cut out.
    pinned->place(truncatedRect(m_selection).translated(mapToGlobal(QPoint(0, 0))));
    pinned->show();
    close();
}

void ScreenView::uploadPicGo()
{
    // Busy is tested first, so a second request neither renders again nor replaces the picture on
    // the clipboard while the host may still read it.
    if (m_uploader->isBusy() || !grabSelection())
        return;
    // The image host takes the picture from the clipboard. The view stays
    // live meanwhile: closing it abandons the upload.
    m_clipboard->setPixmap(m_result);
    m_uploader->upload();
}

void ScreenView::onUploaded(const QString& link)
{
    const QString text = m_copyWithMd ? QStringLiteral("![](") + link + QStringLiteral(")") : link;
    // Replaces the picture that uploadPicGo() had put there.
    m_clipboard->setText(text);
    qInfo() << "upload link put on the clipboard," << text.size() << "characters";
    close();
}

void ScreenView::onUploadFailed(const QString& reason)
{
    showNotice(reason);
}

void ScreenView::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->adjustSize();
    placePanels();
    m_notice->show();
    m_notice->raise();
    // Starting a running timer restarts it, so a new notice gets its full 5 seconds.
    m_noticeTimer->start(kNoticeMs);
}
