// The dispatcher's translations (of voice, selected, meeting and captured
// text) and the OCR of screen captures, with their results by scene.
#include "dispatch/funcontrolcenter.h"
#include "base/options.h"

#include "capture/camainwindow.h"
#include "cloud/microsoftocr.h"
#include "cloud/microsofttranslator.h"
#include "cloud/servicefailure.h"
#include "cloud/xunfeiocr.h"
#include "cloud/xunfeitranslator.h"
#include "dispatch/meetingtranslation.h"

#include <QDebug>
#include <QTimer>

void FunControlCenter::askTranslator(const QString& text, const QString& target)
{
    const bool domestic = Options::get(OptionKey::country) == QLatin1String("cn");
    const bool present = domestic ? xfTranslator->hasCredentials() : msTranslator->hasCredentials();
    // Missing credentials are fetched first; the translation follows.
    withCredentials(
        present,
        [this, domestic, text, target] {
            trace(QStringLiteral("%1.translate auto %2")
                      .arg(domestic ? QStringLiteral("xfTranslator") : QStringLiteral("msTranslator"), target));
            if (domestic)
                xfTranslator->translate(text, QStringLiteral("auto"), target);
            else
                msTranslator->translate(text, QStringLiteral("auto"), target);
        },
        [this](const QString& failure) { onTranslationError(failure); });
}

void FunControlCenter::translateText(const QString& text)
{
    // Blanks only: nothing to translate.
    if (text.trimmed().isEmpty())
        return;
    QString target = Options::get(OptionKey::translateLang);
    if (mSence == SCREENSHOT_TRANSLATION)
        target = Options::get(OptionKey::ocrTargetLang);
    else if (mSence == WORD_TRANSLATION)
        target = Options::get(OptionKey::screenTranLang);
    typeTranslation = true;
    askTranslator(text, target);
}

void FunControlCenter::translateSelectedText(const QString& text)
{
    mSence = WORD_TRANSLATION;
    translateText(text);
}

void FunControlCenter::translateMeetingText(const QString& text)
{
    mSence = MEETING;
    if (text.isEmpty())
        return;
    // The meeting's own translators: a long transcript goes in pieces.
    MeetingTranslation::Request request;
    request.text = text;
    request.target = Options::get(OptionKey::translateLang);
    const bool domestic = Options::get(OptionKey::country) == QLatin1String("cn");
    trace(QStringLiteral("%1.translate auto %2")
              .arg(domestic ? QStringLiteral("xfTranslator") : QStringLiteral("msTranslator"), request.target));
    if (domestic) {
        request.service = MeetingTranslation::Service::IFlytek;
        request.appId = config.otsAppId();
        request.apiKey = config.otsAppKey();
        request.apiSecret = config.otsAppSecret();
    } else {
        request.service = MeetingTranslation::Service::Azure;
        request.apiKey = config.azureTranslateKey();
    }
    m_meetingTranslation->translate(request);
}

void FunControlCenter::changeTargetLanguage(const QString& sourceText, const QString& targetLang)
{
    typeTranslation = false;
    askTranslator(sourceText, targetLang);
}

void FunControlCenter::onTranslationFinished(const QString& text)
{
    qDebug() << "Translation Result:" << "length" << text.size() << "scene" << int(mSence);
    switch (mSence) {
    case SCREENSHOT_TRANSLATION:
        emit ocrTraCallback(text);
        finishTaskLater();
        return;
    case WORD_TRANSLATION:
        emit wordTraCallback(text);
        finishTaskLater();
        return;
    case MEETING:
        emit meetingTraCallback(text);
        return;
    default:
        if (typeTranslation) {
            if (dynamicTyping)
                queueTask(1, text);
            else
                pasteWithText(text, QZASRResultType::Finish);
        }
        emit speechWindowTraText(text);
        return;
    }
}

void FunControlCenter::onTranslationError(const QString& message)
{
    // The translator has logged what went wrong; the message is the user's
    // sentence for it.
    qWarning().noquote() << "Error: translation failed in scene" << int(mSence);
    emit speechWindowText(message);
    // What the dialog showed as a translation belongs to the text before.
    emit translationFailed();
    // A failed voice translation ends its task as a translated one would
    // (the capture and selection scenes already end theirs), so the dialog
    // and the key are free for the next.
    if (mSence == VOICE_TRANSLATION)
        finishTaskLater();
}

void FunControlCenter::onCaptureResult(int value, const QString& imagePath)
{
    qInfo() << "ocr tpye： " << value;
    mSence = value == 2 ? SCREENSHOT_OCR : SCREENSHOT_TRANSLATION;
    const QString file = imagePath.isEmpty() ? CaMainWindow::ocrImagePath() : imagePath;
    trace(QStringLiteral("ocr.setFilePath ") + file);
    xfOcr->setFilePath(file);
    msOcr->setFilePath(file);
    ++m_pendingOcr;
    QTimer::singleShot(m_timing.ocrDelayMs, this, [this] {
        const bool domestic = Options::get(OptionKey::country) == QLatin1String("cn");
        // The picture goes once no other hand-off waits for it (a later
        // capture overwrites the same file).
        const auto release = [this] {
            if (--m_pendingOcr == 0 && captureWindow) {
                trace(QStringLiteral("capture.releaseOcrImage"));
                captureWindow->releaseOcrImage();
            }
        };
        // Missing credentials are fetched first; the request follows.
        withCredentials(
            domestic ? xfOcr->hasCredentials() : msOcr->hasCredentials(),
            [this, domestic, release] {
                trace(domestic ? QStringLiteral("xfOcr.requestOcr") : QStringLiteral("msOcr.requestOcr"));
                m_ocrFailed = false;
                if (domestic)
                    xfOcr->requestOcr();
                else
                    msOcr->requestOcr();
                // The request has read the picture.
                release();
            },
            [this, release](const QString& failure) {
                release();
                ocrFailed(failure);
            });
    });
}

void FunControlCenter::onOcrError(const QString& message)
{
    // The client follows an error with an empty result: show the error in
    // place of the text and end the task there.
    m_ocrFailed = true;
    ocrFailed(message);
}

void FunControlCenter::ocrFailed(const QString& message)
{
    qWarning() << "OCR error for scene" << int(mSence);
    emit ocrCallback(message, mSence);
    finishTaskLater();
}

void FunControlCenter::onOcrResult(const QString& text)
{
    qDebug() << "OCR Result:" << "length" << text.size() << "mSence：" << int(mSence);
    if (m_ocrFailed) {
        m_ocrFailed = false;
        return;
    }
    // A picture without text: say so rather than show an empty box.
    if (text.trimmed().isEmpty()) {
        emit ocrCallback(servicefailure::text(servicefailure::Kind::NothingRecognised), mSence);
        finishTaskLater();
        return;
    }
    emit ocrCallback(text, mSence);
    if (mSence == SCREENSHOT_TRANSLATION)
        translateText(text);
    else
        finishTaskLater();
}
