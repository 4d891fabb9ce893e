#include "dispatch/funcontrolcenter.h"

#include "base/appdir.h"
#include "base/inifileinf.h"
#include "base/servicesettings.h"
#include "cloud/microsoftocr.h"
#include "cloud/microsofttranslator.h"
#include "cloud/xunfeiocr.h"
#include "cloud/xunfeitranslator.h"
#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/azurespeechrecogniser.h"
#include "dispatch/credentialfetch.h"
#include "dispatch/dictationrecogniser.h"
#include "dispatch/desktoptyping.h"
#include "dispatch/tradialogue.h"
#include "dispatch/tencentrecogniser.h"
#include "dispatch/typingqueue.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTimer>

namespace {

QString option(const char* key)
{
    return IniFileInf::getValue(QString::fromLatin1(key));
}

bool isAiOnTranslationKeyModel(const QString& model)
{
    return model == QLatin1String("WyK518") || model == QLatin1String("WyK260")
        || model == QLatin1String("WyBT5.2 Mouse");
}

const QLatin1String kTranslationOnlyModel("WyVORY QLD570");

} // namespace

namespace {
QSharedPointer<FunControlCenter>& holder()
{
    static QSharedPointer<FunControlCenter> center;
    return center;
}
// Released with the application object, before the widgets it uses go.
void releaseCenter()
{
    holder().reset();
}
} // namespace

QSharedPointer<FunControlCenter> FunControlCenter::instance(QObject* parent)
{
    QSharedPointer<FunControlCenter>& center = holder();
    if (!center) {
        center.reset(new FunControlCenter(parent));
        qAddPostRoutine(releaseCenter);
    }
    return center;
}

FunControlCenter::FunControlCenter(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<SENCE_TYPE>("SENCE_TYPE");
    registerAsrResultType();

    resultDialog = TraDialogue::instance();

    // The recognisers, one per kind of chooseRecogniser.
    auto* dictation = new DictationRecogniser(this);
    dictationClient = dictation->client();
    addRecogniser(Recogniser::IFlytek, dictation);
    addRecogniser(Recogniser::Tencent, new TencentRecogniser(this));
    addRecogniser(Recogniser::Azure, new AzureSpeechRecogniser(this));

    // Translation and OCR clients, with the deployment's start credentials
    // (empty until the credential fetch fills the record).
    xfTranslator = new XunFeiTranslator(config.otsAppId(), config.otsAppKey(), config.otsAppSecret());
    msTranslator = new MicrosoftTranslator(QString(), config.azureTranslateKey(), QString());
    xfOcr = new XunfeiOCR();
    xfOcr->setAppInfo(config.ocrAppId(), config.ocrAppKey(), config.ocrAppSecret());
    msOcr = new MicrosoftOCR();
    msOcr->setAppInfo(QString(), config.azureOcrKey(), QString());

    const TypingTaskQueue::Actions desktop = desktopTypingActions();
    m_pasteKeys.press = desktop.pressPaste;
    m_pasteKeys.release = desktop.releasePaste;

    connect(xfTranslator, &XunFeiTranslator::translationFinished, xfTranslator,
            [this](const QString& text) { onTranslationFinished(text); }, Qt::DirectConnection);
    connect(xfTranslator, &XunFeiTranslator::errorOccurred, xfTranslator,
            [this](const QString& message) { onTranslationError(message); }, Qt::DirectConnection);
    connect(msTranslator, &MicrosoftTranslator::translationFinished, msTranslator,
            [this](const QString& text) { onTranslationFinished(text); }, Qt::DirectConnection);
    connect(msTranslator, &MicrosoftTranslator::errorOccurred, msTranslator,
            [this](const QString& message) { onTranslationError(message); }, Qt::DirectConnection);
    setTypingQueue(TypingTaskQueue::instance());
    for (OcrClient* ocr : {static_cast<OcrClient*>(xfOcr), static_cast<OcrClient*>(msOcr)}) {
        connect(ocr, &OcrClient::ocrFinished, ocr, [this](const QString& text) { onOcrResult(text); },
                Qt::DirectConnection);
        connect(ocr, &OcrClient::ocrError, ocr, [this](const QString& message) { onOcrError(message); },
                Qt::DirectConnection);
    }

    getKey();
}

FunControlCenter::~FunControlCenter()
{
    // The clients without a parent would otherwise outlive the handlers
    // that their signals call.
    delete xfOcr;
    delete msOcr;
    delete xfTranslator;
    delete msTranslator;
    for (const auto& entry : m_recognisers)
        delete entry.second;
}

void FunControlCenter::addRecogniser(Recogniser kind, SpeechRecogniser* recogniser)
{
    m_recognisers[kind] = recogniser;
    recogniser->setTrace([this](const QString& call) { trace(call); });
    recogniser->setAudioProvider(
        [this]() -> AudioSource* { return m_mouseHooks.audioSource ? m_mouseHooks.audioSource() : nullptr; });
    connect(recogniser, &SpeechRecogniser::result, this, &FunControlCenter::meetProcessingRecognitionResults);
}

void FunControlCenter::setTypingQueue(TypingTaskQueue* queue)
{
    if (m_typingConnection)
        disconnect(m_typingConnection);
    m_typingQueue = queue;
    if (queue)
        m_typingConnection = connect(queue, &TypingTaskQueue::onFinish, this, &FunControlCenter::onTypingFinished);
}

bool FunControlCenter::getKey()
{
    CredentialSetters setters;
    for (const auto& entry : m_recognisers)
        entry.second->bindCredentials(setters);
    setters.msOcrAppInfo = CredentialSetters::appInfo(msOcr);
    setters.xfOcrAppInfo = CredentialSetters::appInfo(xfOcr);
    setters.msTranslatorAppInfo = CredentialSetters::appInfo(msTranslator);
    setters.xfTranslatorAppInfo = CredentialSetters::appInfo(xfTranslator);
    return CredentialFetch(config, setters).run() == CredentialFetch::Result::Updated;
}

void FunControlCenter::trace(const QString& call) const
{
    if (m_trace)
        m_trace(call);
}

QString FunControlCenter::productModel() const
{
    return m_mouseHooks.productModel ? m_mouseHooks.productModel() : QString();
}

void FunControlCenter::startMouseRecord()
{
    trace(QStringLiteral("mouse.startRecord"));
    if (m_mouseHooks.startRecord)
        m_mouseHooks.startRecord();
}

void FunControlCenter::stopMouseRecord()
{
    trace(QStringLiteral("mouse.stopRecord"));
    if (m_mouseHooks.stopRecord)
        m_mouseHooks.stopRecord();
}

// --- Long press and release -------------------------------------------------

void FunControlCenter::onVoiceKeyLongPress()
{
    m_startFailed = false;
    dispatchLongPress(option("vkl"));
}

void FunControlCenter::onAssistantKeyLongPress()
{
    m_startFailed = false;
    dispatchLongPress(option("aal"));
}

void FunControlCenter::onTranslationKeyLongPress()
{
    m_startFailed = false;
    const QString model = productModel();
    if (isAiOnTranslationKeyModel(model))
        startAiAssistant();
    else if (model == kTranslationOnlyModel)
        startVoiceTranslation();
    else
        dispatchLongPress(option("tkl"));
}

void FunControlCenter::onVoiceKeyRelease()
{
    dispatchRelease(option("vkl"));
}

void FunControlCenter::onAssistantKeyRelease()
{
    dispatchRelease(option("aal"));
}

void FunControlCenter::onTranslationKeyRelease()
{
    const QString model = productModel();
    // These models started a voice function of their own on the press:
    // stop it whatever tkl says.
    if (model == kTranslationOnlyModel || isAiOnTranslationKeyModel(model))
        stopRecognition();
    else
        dispatchRelease(option("tkl"));
}

void FunControlCenter::dispatchLongPress(const QString& value)
{
    if (value == QLatin1String("voiceInput"))
        startVoiceInput();
    else if (value == QLatin1String("translationKey"))
        startVoiceTranslation();
    else if (value == QLatin1String("aiAssistantKey"))
        startVoiceSearch();
    else if (value == QLatin1String("aiGpt"))
        startAiAssistant();
}

void FunControlCenter::dispatchRelease(const QString& value)
{
    if (value == QLatin1String("voiceInput") || value == QLatin1String("translationKey")
        || value == QLatin1String("aiAssistantKey") || value == QLatin1String("aiGpt"))
        stopRecognition();
}

// --- Voice functions ----------------------------------------------------------

FunControlCenter::Recogniser FunControlCenter::chooseRecogniser(const QString& language, const QString& engine)
{
    if (language == QLatin1String("16k_zh_dialect") || language == QLatin1String("16k_id"))
        return Recogniser::Tencent;
    if (engine == QLatin1String("microsoft"))
        return Recogniser::Azure;
    return Recogniser::IFlytek;
}

QString FunControlCenter::effectiveAsrMode(const QString& value)
{
    return value == QLatin1String("Single") ? value : QStringLiteral("Multi");
}

void FunControlCenter::startVoiceInput()
{
    startVoiceFunction({VOICE_INPUT, tr("语音输入"), false, true});
}

void FunControlCenter::startVoiceTranslation()
{
    startVoiceFunction({VOICE_TRANSLATION, tr("语音翻译"), false, false});
}

void FunControlCenter::startVoiceSearch()
{
    startVoiceFunction({VOICE_SEARCH, tr("语音搜索"), true, true});
}

void FunControlCenter::startAiAssistant()
{
    startVoiceFunction({AI_ASSISTANT, tr("AI语音助手"), false, true});
}

void FunControlCenter::startVoiceFunction(const VoiceStart& start)
{
    if (resultDialog) {
        resultDialog->showRecognizing(start.title);
        resultDialog->startMicAnimation();
    }
    const QString language = option("listenlangstr");
    previousText.clear();
    mSence = start.scene;
    chunkedTranscription = false;

    setDictationOptions(start.forcePttZero ? 0 : option("ptt").toInt(), start.setRegion);
    m_startFailed = !startRecogniser(language);
}

void FunControlCenter::setDictationOptions(int ptt, bool setRegion)
{
    trace(QStringLiteral("dictation.setPtt %1").arg(ptt));
    dictationClient->setPtt(ptt);
    if (setRegion) {
        const QString region = option("country");
        trace(QStringLiteral("dictation.setRegion ") + region);
        dictationClient->setRegion(region);
    }
}

SpeechRecogniser* FunControlCenter::chosenRecogniser(const QString& language) const
{
    return m_recognisers.at(chooseRecogniser(language, option("asr_engine")));
}

bool FunControlCenter::startRecogniser(const QString& language)
{
    return chosenRecogniser(language)->start(language, mSence);
}

void FunControlCenter::endRecogniser()
{
    chosenRecogniser(option("listenlangstr"))->end();
}

void FunControlCenter::stopRecognition()
{
    if (resultDialog)
        resultDialog->stopMicAnimation();
    endRecogniser();
}

// --- Meeting transcription ------------------------------------------------------

void FunControlCenter::startMeetingRecognition()
{
    mSence = MEETING;
    if (option("use_aliyun_meeting") == QLatin1String("1")) {
        startAliyunMeeting(QJsonObject());
        return;
    }
    const QString language = option("listenlangstr");
    previousText.clear();
    setDictationOptions(option("ptt").toInt(), true);
    if (!startRecogniser(language))
        return;
    startMouseRecord();
}

void FunControlCenter::stopMeetingRecognition()
{
    if (option("use_aliyun_meeting") == QLatin1String("1")) {
        stopAliyunMeeting();
        return;
    }
    stopMouseRecord();
    endRecogniser();
}

void FunControlCenter::startAliyunMeeting(const QJsonObject& customParameters)
{
    Q_UNUSED(customParameters)
    const QString appId = ServiceSettings::value(QStringLiteral("aliyun/meetingAppId"));
    const QString apiKey = ServiceSettings::value(QStringLiteral("aliyun/meetingApiKey"));
    qInfo() << "startAliyunMeeting called"
            << "appId:" << (appId.isEmpty() ? "empty" : "set") << "apiKey:" << (apiKey.isEmpty() ? "empty" : "set");
    if (appId.isEmpty() || apiKey.isEmpty()) {
        qWarning() << "Aliyun appId/apiKey not configured";
        return;
    }
    mSence = MEETING;
    if (!meetingClient) {
        emit showMeetingText(false, tr("会议转写服务不可用"), QZASRResultType::Error);
        return;
    }
    qInfo() << "Calling startMeetingWithCreate";
}

void FunControlCenter::stopAliyunMeeting()
{
    trace(QStringLiteral("meeting.reset"));
    trace(QStringLiteral("meeting.endMeeting"));
    if (meetingDataId.isEmpty())
        return;
    stopMouseRecord();
    trace(QStringLiteral("meeting.requestFinishTask"));
    // The task is finished: a later stop must not finish it again.
    meetingDataId.clear();
}

void FunControlCenter::queryAliyunMeetingTask(const QString& dataId)
{
    if (dataId.isEmpty())
        return;
    trace(QStringLiteral("meeting.getTask"));
    if (!meetingClient)
        emit showMeetingText(false, tr("会议转写服务不可用"), QZASRResultType::Error);
}

// --- Result routing -------------------------------------------------------------

QString FunControlCenter::kindName(int type)
{
    static const char* const names[] = {"None", "Continue", "Confirm", "Finish", "Complete",
                                        "Cancel", "ShowText", "ShowTextMicrosoft", "ShowTextEmpty"};
    if (type >= 0 && type <= 8)
        return QString::fromLatin1(names[type]);
    if (type == 10)
        return QStringLiteral("Error");
    return QStringLiteral("Unknown");
}

void FunControlCenter::finishTaskLater()
{
    QTimer::singleShot(m_timing.finishDelayMs, this, [this] { emit finishTask(mSence); });
}

void FunControlCenter::setDynamicTyping(bool on)
{
    qInfo() << "是否开启动态打字功能: " << on;
    dynamicTyping = on;
}

void FunControlCenter::meetProcessingRecognitionResults(bool check, const QString& textResult, QZASRResultType type)
{
    if (mSence == MEETING) {
        qDebug() << "FunControlCenter::meetProcessingRecognitionResults" << check
                 << " textResult: length" << textResult.size() << kindName(int(type));
        emit showMeetingText(check, textResult, type);
        return;
    }
    if (type == QZASRResultType::ShowText || type == QZASRResultType::Error) {
        emit speechWindowText(textResult);
    } else if (type == QZASRResultType::ShowTextEmpty) {
        emit speechWindowText(tr("识别文字为空"));
        finishTaskLater();
    }
    qDebug() << "FunControlCenter mSence: " << check;
    switch (mSence) {
    case VOICE_INPUT:
        if (dynamicTyping)
            typingTextResult(textResult, type);
        else
            pasteWithText(textResult, type);
        return;
    case VOICE_TRANSLATION:
        if (type == QZASRResultType::Finish)
            translateText(textResult);
        return;
    case VOICE_SEARCH:
        if (type == QZASRResultType::Finish) {
            qDebug() << "ai ass text: length" << textResult.size();
            emit voiceAssCallback(textResult.trimmed());
            finishTaskLater();
        }
        return;
    case AI_ASSISTANT:
        if (type == QZASRResultType::Finish) {
            emit voiceAICallback(textResult);
            finishTaskLater();
        }
        return;
    default:
        return;
    }
}

void FunControlCenter::pasteWithText(const QString& text, QZASRResultType type)
{
    qDebug() << "FunControlCenter::pasteWithText" << "; state: " << kindName(int(type));
    if (type != QZASRResultType::Finish)
        return;
    // An empty final text would only wipe the user's clipboard: paste
    // nothing, but end the task as usual.
    const bool paste = !text.isEmpty();
    if (paste) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text, QClipboard::Clipboard);
    }
    QTimer::singleShot(m_timing.pasteDelayMs, this, [this, paste] {
        if (paste && m_pasteKeys.press)
            m_pasteKeys.press();
        if (paste)
            QTimer::singleShot(m_timing.pasteHoldMs, this, [this] {
                if (m_pasteKeys.release)
                    m_pasteKeys.release();
            });
        finishTaskLater();
    });
}

void FunControlCenter::queueTask(int type, const QString& text, int delCount)
{
    TypingTask task;
    task.type = type;
    task.text = text;
    task.delCount = delCount;
    if (m_typingQueue)
        m_typingQueue->addTask(task);
}

void FunControlCenter::typingTextResult(const QString& text, QZASRResultType type)
{
    switch (type) {
    case QZASRResultType::Continue: {
        // Computed on whole characters, never by splitting a script text:
        // the recognised text may itself contain the script's delimiters.
        const TypingEdit edit = kxTypingHelper::edit(previousText, text);
        qDebug() << "typingTextResult Continue length" << text.size() << "delete" << edit.deleteCount
                 << "add length" << edit.add.size();
        if (edit.deleteCount > 0)
            queueTask(2, QString(), edit.deleteCount);
        if (!edit.add.isEmpty())
            queueTask(1, edit.add);
        previousText = text;
        return;
    }
    case QZASRResultType::Confirm:
        qDebug() << "typingTextResult Confirm length" << text.size();
        previousText = text;
        queueTask(1, text);
        return;
    case QZASRResultType::Finish:
        qDebug() << "typingTextResult Finish";
        if (!voiceInputToggled)
            queueTask(3);
        return;
    default:
        return;
    }
}

void FunControlCenter::onTypingFinished()
{
    finishTaskLater();
}

void FunControlCenter::askTranslator(const QString& text, const QString& target)
{
    const bool domestic = option("country") == QLatin1String("cn");
    trace(QStringLiteral("%1.translate auto %2").arg(domestic ? QStringLiteral("xfTranslator") : QStringLiteral("msTranslator"), target));
    if (domestic)
        xfTranslator->translate(text, QStringLiteral("auto"), target);
    else
        msTranslator->translate(text, QStringLiteral("auto"), target);
}

void FunControlCenter::translateText(const QString& text)
{
    if (text.isEmpty())
        return;
    QString target = option("translatelangstr");
    if (mSence == SCREENSHOT_TRANSLATION)
        target = option("ocrtargetlangstr");
    else if (mSence == WORD_TRANSLATION)
        target = option("screentranlangstr");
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
    translateText(text);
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
    qWarning() << "Error:" << message;
    emit speechWindowText(message);
}

void FunControlCenter::onCaptureResult(int value)
{
    qInfo() << "ocr tpye： " << value;
    mSence = value == 2 ? SCREENSHOT_OCR : SCREENSHOT_TRANSLATION;
    const QString file = appDir() + QStringLiteral("/ocr.png");
    trace(QStringLiteral("ocr.setFilePath ") + file);
    xfOcr->setFilePath(file);
    msOcr->setFilePath(file);
    QTimer::singleShot(m_timing.ocrDelayMs, this, [this] {
        const bool domestic = option("country") == QLatin1String("cn");
        trace(domestic ? QStringLiteral("xfOcr.requestOcr") : QStringLiteral("msOcr.requestOcr"));
        m_ocrFailed = false;
        if (domestic)
            xfOcr->requestOcr();
        else
            msOcr->requestOcr();
    });
}

void FunControlCenter::onOcrError(const QString& message)
{
    // The client follows an error with an empty result: show the error in
    // place of the text and end the task there.
    qWarning() << "OCR error for scene" << int(mSence);
    m_ocrFailed = true;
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
    emit ocrCallback(text, mSence);
    // Nothing to translate ends the task too.
    if (mSence == SCREENSHOT_TRANSLATION && !text.isEmpty())
        translateText(text);
    else
        finishTaskLater();
}

void FunControlCenter::onAliyunMeetingCallback(bool success, const QString& message, int kind)
{
    qDebug() << "AliyunMeetingApi callback" << success << "length" << message.size() << kind;
    switch (kind) {
    case MeetingRecognizeResult:
        emit showMeetingText(true, message, QZASRResultType::Continue);
        return;
    case MeetingEnded:
        emit showMeetingText(true, message, QZASRResultType::Finish);
        return;
    case MeetingTaskFailed:
    case MeetingError:
        emit showMeetingText(false, message, QZASRResultType::Error);
        return;
    case MeetingTaskCreated: {
        meetingDataId = message;
        emit showMeetingText(true, message, QZASRResultType::None);
        const QJsonObject output{{QStringLiteral("action"), QStringLiteral("create-task")},
                                 {QStringLiteral("dataId"), message}};
        const QJsonObject payload{{QStringLiteral("output"), output}};
        const QJsonObject doc{{QStringLiteral("payload"), payload}};
        emit showMeetingJson(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented)));
        return;
    }
    case MeetingTaskInfo:
        emit showMeetingJson(message);
        return;
    default:
        return;
    }
}

void FunControlCenter::startScreenCapture()
{
    if (busy == 1)
        return;
    trace(QStringLiteral("capture.startCapture"));
    if (!captureWindow)
        qWarning() << "FunControlCenter: capture tool not available";
}

void FunControlCenter::applyDictationCredentials(XFYunWebApiDomestic* client)
{
    if (!client)
        return;
    CredentialSetters setters;
    setters.bindDictation(client);
    CredentialFetch(config, setters).pushStored();
}
