/*
 * Holds the recognisers and the translation and OCR clients of the process, and routes their
 * results to the handlers of one shared object. Credentials take one path: credentialSetters()
 * gathers the places they go to, and both the direct fetch in fetchKeys() and the background
 * fetches of the keeper deliver through them. fetchKeys() reports its outcome to the keeper, so
 * the constructor makes the clients first, then the keeper, and fetches last. Recording and audio
 * go through m_mouse.
 */
#include "dispatch/funcontrolcenter.h"

#include "base/options.h"
#include "capture/camainwindow.h"
#include "cloud/microsoftocr.h"
#include "cloud/microsofttranslator.h"
#include "cloud/xunfeiocr.h"
#include "cloud/xunfeitranslator.h"
#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/azurespeechrecogniser.h"
#include "dispatch/credentialfetch.h"
#include "dispatch/credentialkeeper.h"
#include "dispatch/dictationrecogniser.h"
#include "dispatch/meetingrecogniser.h"
#include "dispatch/meetingtranslation.h"
#include "cloud/aliyunmeetingapi.h"
#include "dispatch/desktoptyping.h"
#include "dispatch/tradialogue.h"
#include "dispatch/tencentrecogniser.h"
#include "dispatch/typingqueue.h"

#include <QDebug>

// The parent counts only in the call that makes the object; later calls return the existing one
// and ignore theirs.
QSharedPointer<FunControlCenter> FunControlCenter::instance(QObject* parent)
{
    static QSharedPointer<FunControlCenter> center;
    if (!center) {
        center.reset(new FunControlCenter(parent));
        // Released with the application object (its post routines run first
        // in its destructor), before the widgets the dispatcher uses go.
        qAddPostRoutine([] { center.reset(); });
    }
    return center;
}

FunControlCenter::FunControlCenter(QObject* parent)
    : QObject(parent)
{
    // Queued connections copy their arguments through the meta-type system, so these types have to
    // be registered before a signal carries them across threads.
    qRegisterMetaType<SENCE_TYPE>("SENCE_TYPE");
    qRegisterMetaType<AliyunMeetingApi::MeetingResultType>("AliyunMeetingApi::MeetingResultType");
    registerAsrResultType();

    resultDialog = TraDialogue::instance();
    // The typing mode of the option store; the voice settings page pushes
    // later changes through setDynamicTyping.
    dynamicTyping = Options::dynamicTyping();

    // The recognisers, one per kind of chooseRecogniser.
    auto* dictation = new DictationRecogniser(this);
    dictationClient = dictation->client();
    addRecogniser(Recogniser::IFlytek, dictation);
    addRecogniser(Recogniser::Tencent, new TencentRecogniser(this));
    addRecogniser(Recogniser::Azure, new AzureSpeechRecogniser(this));
    // Kept out of m_recognisers: it gets the trace and the audio provider, but not the result
    // connections of addRecogniser(), and credentialSetters() does not visit it.
    m_meeting = new MeetingRecogniser(this);
    meetingClient = m_meeting->client();
    bindRecogniser(m_meeting);
    wireMeeting();
    m_meetingTranslation = new MeetingTranslation(this);
    connect(m_meetingTranslation, &MeetingTranslation::finished, this, &FunControlCenter::meetingTraCallback);
    connect(m_meetingTranslation, &MeetingTranslation::failed, this, &FunControlCenter::meetingTraFailed);

    // Translation and OCR clients, with the credentials the deployment
    // ships in service.ini; the credential fetch replaces those it brings.
    const int shipped = CredentialFetch::readShipped(config).size();
    qInfo() << "credentials in service.ini:" << shipped;
    xfTranslator = new XunFeiTranslator(config.otsAppId(), config.otsAppKey(), config.otsAppSecret());
    msTranslator = new MicrosoftTranslator(QString(), config.azureTranslateKey(), QString());
    xfOcr = new XunfeiOCR();
    xfOcr->setAppInfo(config.ocrAppId(), config.ocrAppKey(), config.ocrAppSecret());
    msOcr = new MicrosoftOCR();
    msOcr->setAppInfo(QString(), config.azureOcrKey(), QString());

    // Press and release must come from the same Actions object: they share the record of which
    // paste key was pressed, so that the same one is released.
    const TypingTaskQueue::Actions desktop = desktopTypingActions();
    m_pasteKeys.press = desktop.pressPaste;
    m_pasteKeys.release = desktop.releasePaste;

    // Direct connections run the handler in the thread that emits, before the emit returns,
    // whichever thread this object belongs to.
    connect(xfTranslator, &XunFeiTranslator::translationFinished, this, &FunControlCenter::onTranslationFinished,
            Qt::DirectConnection);
    connect(xfTranslator, &XunFeiTranslator::errorOccurred, this, &FunControlCenter::onTranslationError,
            Qt::DirectConnection);
    connect(msTranslator, &MicrosoftTranslator::translationFinished, this, &FunControlCenter::onTranslationFinished,
            Qt::DirectConnection);
    connect(msTranslator, &MicrosoftTranslator::errorOccurred, this, &FunControlCenter::onTranslationError,
            Qt::DirectConnection);
    setTypingQueue(TypingTaskQueue::instance());
    // The casts to the common base give the list a single element type.
    for (OcrClient* ocr : {static_cast<OcrClient*>(xfOcr), static_cast<OcrClient*>(msOcr)}) {
        connect(ocr, &OcrClient::ocrFinished, this, &FunControlCenter::onOcrResult, Qt::DirectConnection);
        connect(ocr, &OcrClient::ocrError, this, &FunControlCenter::onOcrError, Qt::DirectConnection);
    }

    // Fetches made after the start (a retry after a failure, or because a
    // function needs them) run off the GUI thread.
    m_credentials = new CredentialKeeper(
        [this](const CredentialFetch::Transfer& transfer) {
            // The setters are gathered when a transfer is accepted, not when the keeper is made,
            // so they reflect the clients as they are then.
            return CredentialFetch(config, credentialSetters()).accept(transfer);
        },
        this);
    // The function passes on the answer of fetch(): false means that nothing was started and done
    // will not be called.
    for (SpeechRecogniser* recogniser : {m_recognisers.at(Recogniser::IFlytek), m_recognisers.at(Recogniser::Tencent)})
        recogniser->setCredentialWait(
            [this](std::function<void(const QString&)> done) { return m_credentials->fetch(std::move(done)); });

    // Runs in the calling thread, so the constructor returns only when this first fetch is over.
    fetchKeys(CredentialFetch::kStartupLimits);
}

FunControlCenter::~FunControlCenter()
{
    // The clients without a parent would otherwise outlive the handlers
    // that their signals call; the recognisers go before them too.
    delete captureWindow;
    delete xfOcr;
    delete msOcr;
    delete xfTranslator;
    delete msTranslator;
    // The recognisers are children of this object, yet they are deleted here, while the members
    // their callbacks use still exist. A deleted child leaves its parent's list, so it is not
    // deleted twice.
    for (const auto& entry : m_recognisers)
        delete entry.second;
    delete m_meeting;
}

void FunControlCenter::addRecogniser(Recogniser kind, SpeechRecogniser* recogniser)
{
    m_recognisers[kind] = recogniser;
    bindRecogniser(recogniser);
    connect(recogniser, &SpeechRecogniser::result, this, &FunControlCenter::meetProcessingRecognitionResults);
    // A superseded utterance has given its last result: the next results
    // belong to the new one and are typed from scratch.
    connect(recogniser, &SpeechRecogniser::previousUtteranceEnded, this, &FunControlCenter::previousUtteranceEnded);
}

void FunControlCenter::bindRecogniser(SpeechRecogniser* recogniser)
{
    recogniser->setTrace([this](const QString& call) { trace(call); });
    // Captures this rather than the mouse: m_mouse is read at each call, so a mouse set later is
    // the one used.
    recogniser->setAudioProvider(
        [this]() -> AudioSource* { return m_mouse->audioSource(); });
}

// The old connection goes first; otherwise a replaced queue would still report here, and setting
// the same queue twice would run onTypingFinished() twice for each signal. A null queue only
// disconnects.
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
    return fetchKeys(kShortRequestLimits);
}

CredentialSetters FunControlCenter::credentialSetters() const
{
    CredentialSetters setters;
    for (const auto& entry : m_recognisers)
        entry.second->bindCredentials(setters);
    setters.msOcrAppInfo = CredentialSetters::appInfo(msOcr);
    setters.xfOcrAppInfo = CredentialSetters::appInfo(xfOcr);
    setters.msTranslatorAppInfo = CredentialSetters::appInfo(msTranslator);
    setters.xfTranslatorAppInfo = CredentialSetters::appInfo(xfTranslator);
    return setters;
}

bool FunControlCenter::fetchKeys(const HttpLimits& limits)
{
    CredentialFetch fetch(config, credentialSetters());
    fetch.setLimits(limits);
    const CredentialFetch::Result result = fetch.run();
    // A failure here is retried in the background.
    m_credentials->fetched(result);
    // False also covers a service that is not configured, for which the keeper schedules no retry.
    return result == CredentialFetch::Result::Updated;
}

// Runs go inside this call when the credentials are present, or when fetch() returns false because
// none can be fetched. Otherwise go or failed runs later, when the fetch is over, so neither may
// hold references to the caller's locals. The test of present comes first and saves the fetch.
void FunControlCenter::withCredentials(bool present, std::function<void()> go,
                                       std::function<void(const QString&)> failed)
{
    if (present || !m_credentials->fetch([go, failed](const QString& failure) {
            if (failure.isEmpty())
                go();
            else
                failed(failure);
        })) {
        go();
        return;
    }
    trace(QStringLiteral("credentials.wait"));
}

void FunControlCenter::trace(const QString& call) const
{
    if (m_trace)
        m_trace(call);
}

QString FunControlCenter::productModel() const
{
    return m_mouse->productModel();
}

void FunControlCenter::startMouseRecord()
{
    trace(QStringLiteral("mouse.startRecord"));
    m_mouse->startRecord();
}

void FunControlCenter::stopMouseRecord()
{
    trace(QStringLiteral("mouse.stopRecord"));
    m_mouse->stopRecord();
}

void FunControlCenter::startScreenCapture()
{
    if (busy == 1)
        return;
    trace(QStringLiteral("capture.startCapture"));
    // The window is made at the first capture and reused, so its signal is connected only once.
    if (!captureWindow) {
        captureWindow = new CaMainWindow();
        connect(captureWindow, &CaMainWindow::ocrImageReady, this, [this](int scene, const QString& path) {
            // SCREENSHOT_OCR becomes 2 and every other scene 1, the numbers handed to
            // onCaptureResult().
            onCaptureResult(scene == SCREENSHOT_OCR ? 2 : 1, path);
        });
    }
    captureWindow->startCapture();
}

// Serves a client outside m_recognisers, such as the one of the diagnostics page. The setters are
// bound to this client alone, so pushing the stored credentials leaves the dispatcher's own
// clients untouched.
void FunControlCenter::applyDictationCredentials(XFYunWebApiDomestic* client)
{
    if (!client)
        return;
    CredentialSetters setters;
    setters.bindDictation(client);
    CredentialFetch(config, setters).pushStored();
}
