#pragma once
#include "dispatch/sencetype.h"
#include "base/appconfig.h"
#include "cloud/asrresulttype.h"
#include "dispatch/mouseaccess.h"

#include <QJsonObject>
#include <QObject>
#include <QQueue>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>

struct HttpLimits;
struct CredentialSetters;

class AudioSource;
class SpeechRecogniser;
class XFYunWebApiDomestic;
class TraDialogue;
class XunFeiTranslator;
class MicrosoftTranslator;
class MicrosoftSpeech;
class AliyunMeetingApi;
class MeetingRecogniser;
class MeetingTranslation;
class XunfeiOCR;
class MicrosoftOCR;
class CaMainWindow;
class CredentialKeeper;
class TypingTaskQueue;
struct TypingTask;


// State of the short-press function "voiceInput" (continuous voice input):
// while it is on, dynamic typing queues no end-of-sequence task.
inline bool voiceInputToggled = false;

// Turns mouse key presses and finished captures into work: owns the cloud
// clients, starts and stops the recognisers and routes every recognition,
// translation and OCR result by its scene to the signals, the clipboard or
// the typing queue. One instance per process (instance()); everything runs
// on the GUI thread.
//
// The streaming recognisers sit in a table, one SpeechRecogniser per kind
// of chooseRecogniser; a new service is one more adapter and one more entry.
// Meetings go to the meeting service's recogniser when the option
// use_aliyun_meeting is "1", else to the table's choice.
class FunControlCenter : public QObject
{
    Q_OBJECT
public:
    enum class Recogniser { Tencent, Azure, IFlytek };

    // Kinds of the meeting service's events.
    enum MeetingKind {
        MeetingReadyToSend = 1,
        MeetingRecognizeResult = 2,
        MeetingEnded = 4,
        MeetingTaskFailed = 5,
        MeetingTaskCreated = 6,
        MeetingTaskFinished = 7,
        MeetingError = 8,
        MeetingTaskInfo = 9,
    };

    // The fixed delays of the result routing (ms).
    struct Timing
    {
        int finishDelayMs = 500;  // event that ends a task -> finishTask
        int pasteDelayMs = 500;   // final text on the clipboard -> Ctrl+V
        int pasteHoldMs = 10;     // Ctrl+V down -> up
        int ocrDelayMs = 1000;    // capture result -> OCR request
        int fetchWaitMs = 2000;   // longest wait for the text pasted before to be read
    };
    // The keystrokes of the whole-sentence paste: Ctrl then V down, V then
    // Ctrl up (or the keys a terminal pastes with). Defaults to key
    // injection.
    struct PasteKeys
    {
        std::function<void()> press;
        std::function<void()> release;
    };
    static QSharedPointer<FunControlCenter> instance(QObject* parent = nullptr);

    explicit FunControlCenter(QObject* parent = nullptr);
    ~FunControlCenter() override;

    // Fetches the cloud credentials from the maker's service and hands them
    // to the clients; a failed fetch changes nothing. True when the clients
    // now hold fetched credentials. After a failed fetch they are fetched
    // again in the background, and at once when a function needs them
    // (credentials()).
    bool getKey();
    CredentialKeeper* credentials() const { return m_credentials; }

    // Long press and release of the function keys.
    void onVoiceKeyLongPress();
    void onTranslationKeyLongPress();
    void onAssistantKeyLongPress();
    void onVoiceKeyRelease();
    void onTranslationKeyRelease();
    void onAssistantKeyRelease();
    void dispatchLongPress(const QString& value);
    void dispatchRelease(const QString& value);

    // Voice functions.
    void startVoiceInput();
    void startVoiceTranslation();
    void startVoiceSearch();
    void startAiAssistant();
    void stopRecognition();

    // Meeting transcription. The meeting service's meeting ends on stop or
    // on a failure; its audio is taken only while it streams.
    void startMeetingRecognition();
    void stopMeetingRecognition();
    void startAliyunMeeting(const QJsonObject& customParameters);
    void stopAliyunMeeting();
    void queryAliyunMeetingTask(const QString& dataId);

    // Result routing.
    void meetProcessingRecognitionResults(bool check, const QString& textResult, QZASRResultType type);
    void pasteWithText(const QString& text, QZASRResultType type);
    void typingTextResult(const QString& text, QZASRResultType type);
    void translateText(const QString& text);
    void translateSelectedText(const QString& text);
    void translateMeetingText(const QString& text);
    void changeTargetLanguage(const QString& sourceText, const QString& targetLang);
    void finishTaskLater();
    void setDynamicTyping(bool on);
    void onTranslationFinished(const QString& text);
    void onTranslationError(const QString& message);
    void onOcrResult(const QString& text);
    void onOcrError(const QString& message);
    // A capture's hand-off: value 2 recognises the picture's text, any
    // other value recognises and translates it. The picture is the capture
    // tool's (CaMainWindow::ocrImagePath()) unless imagePath is given.
    void onCaptureResult(int value, const QString& imagePath = QString());
    // Events of the meeting service; the end of a meeting also comes out as
    // the end of audio, with the whole transcript, so that it is translated
    // and stored.
    void onAliyunMeetingCallback(bool success, const QString& message, int kind);
    QString currentMeetingDataId() const { return meetingDataId; }
    MeetingRecogniser* meetingRecogniser() const { return m_meeting; }
    void onTypingFinished();

    void setBusy(int value) { busy = value; }
    void startScreenCapture();
    bool isChunkedTranscription() const { return chunkedTranscription; }
    // Gives a dictation client made later (the diagnostics page's) the
    // credentials the dispatcher holds.
    void applyDictationCredentials(XFYunWebApiDomestic* client);
    // True when the last long press's voice function found no recogniser
    // client to start (nothing is to be recorded then).
    bool lastStartFailed() const { return m_startFailed; }

    SENCE_TYPE scene() const { return mSence; }

    // The recogniser for a language and whether the Azure engine is chosen
    // (Options::azureEngine).
    static Recogniser chooseRecogniser(const QString& language, bool azureEngine);

    void setTiming(const Timing& timing) { m_timing = timing; }
    void setPasteKeys(const PasteKeys& keys) { m_pasteKeys = keys; }
    // The mouse, once it exists (until then, and for null, no mouse).
    void setMouse(std::shared_ptr<MouseAccess> mouse) { m_mouse = mouse ? std::move(mouse) : MouseAccess::none(); }
    // The queue that carries out dynamic typing (default: the process's).
    void setTypingQueue(TypingTaskQueue* queue);
    // Receives one line per call the dispatcher makes on a client
    // ("dictation.setPtt 0", "tencent.startRecognition 16k_id", ...).
    void setCallTrace(std::function<void(const QString&)> trace) { m_trace = std::move(trace); }

signals:
    void speechWindowText(QString textResult);
    void speechWindowTraText(QString textResult);
    void voiceAssCallback(QString textResult);
    void voiceAICallback(QString textResult);
    void ocrCallback(QString textResult, SENCE_TYPE curSence = SCREENSHOT_OCR);
    void ocrTraCallback(QString textResult);
    void wordTraCallback(QString targetText);
    void meetingTraCallback(QString targetText);
    // The meeting's translation failed; the reason is the translator's.
    void meetingTraFailed(QString reason);
    // A meeting began (from the minutes window or the web meeting page).
    void meetingStarted();
    // A meeting ended, or could not start, through a failure.
    void meetingFailed(QString reason);
    void gptCallback();
    void finishTask(SENCE_TYPE curSence = SCREENSHOT_OCR);
    void showMeetingText(bool success, QString message, QZASRResultType resultType);
    void showMeetingJson(QString message);
    void aliyunRecognitionText(QString text);
    void LongPressAiGpt(int idx);
    // A translation failed (its error went out through speechWindowText):
    // the translation shown before belongs to another text.
    void translationFailed();

private:
    bool fetchKeys(const HttpLimits& limits);
    // Where fetched credentials go: the record and every client.
    CredentialSetters credentialSetters() const;
    // Runs go, at once when credentials are there (or cannot be fetched),
    // else once they are fetched; failed(message) when they could not be.
    void withCredentials(bool present, std::function<void()> go, std::function<void(const QString&)> failed);
    void ocrFailed(const QString& message);

    struct VoiceStart
    {
        SENCE_TYPE scene;
        QString title;
        bool forcePttZero;
        bool setRegion;
    };
    void startVoiceFunction(const VoiceStart& start);
    void setDictationOptions(int ptt, bool setRegion);
    // Puts a recogniser into the table under kind: its results are routed,
    // its calls traced, the mouse's audio is its input.
    void addRecogniser(Recogniser kind, SpeechRecogniser* recogniser);
    // Traces the recogniser's calls and gives it the mouse's audio.
    void bindRecogniser(SpeechRecogniser* recogniser);
    // The meeting recogniser's events: the recording follows the task.
    void wireMeeting();
    void endMeetingRecording();
    // The recogniser the options choose for language.
    SpeechRecogniser* chosenRecogniser(const QString& language) const;
    // Starts the recogniser the options choose and keeps it in started;
    // false when it cannot run.
    bool startRecogniser(const QString& language, SpeechRecogniser*& started);
    // Tells the recogniser kept in started that the audio has ended, and
    // forgets it; without one (no start before), the one the options choose.
    void endRecogniser(SpeechRecogniser*& started);
    // Types the edit from what dynamic typing has typed to text.
    void typeRunningText(const QString& text);
    void routeResult(bool check, const QString& textResult, QZASRResultType type);
    void pasteNext();
    void pasteHead();
    void previousUtteranceEnded();
    void queueTask(int type, const QString& text = QString(), int delCount = 0);
    void askTranslator(const QString& text, const QString& target);
    void trace(const QString& call) const;
    QString productModel() const;
    void startMouseRecord();
    void stopMouseRecord();

    SENCE_TYPE mSence = VOICE_INPUT;
    QString previousText;
    // One recogniser per kind, children of the dispatcher.
    std::map<Recogniser, SpeechRecogniser*> m_recognisers;
    // The recogniser the running voice function and the running meeting
    // started: their ends go there whatever the options say by then.
    SpeechRecogniser* m_holdRecogniser = nullptr;
    SpeechRecogniser* m_meetingRecogniser = nullptr;
    XFYunWebApiDomestic* dictationClient = nullptr;   // the iFlytek recogniser's client
    QSharedPointer<TraDialogue> resultDialog;
    XunFeiTranslator* xfTranslator = nullptr;
    MicrosoftTranslator* msTranslator = nullptr;
    MicrosoftSpeech* msSpeech = nullptr;
    // The meeting service's recogniser and its client; children of the dispatcher.
    MeetingRecogniser* m_meeting = nullptr;
    AliyunMeetingApi* meetingClient = nullptr;
    // Translates the meetings' transcripts, in pieces within the service's limit.
    MeetingTranslation* m_meetingTranslation = nullptr;
    QString meetingDataId;
    XunfeiOCR* xfOcr = nullptr;
    MicrosoftOCR* msOcr = nullptr;
    CaMainWindow* captureWindow = nullptr;   // made at the first capture
    int m_pendingOcr = 0;                     // hand-offs whose picture is not read yet
    bool dynamicTyping = false;
    bool typeTranslation = true;
    AppConfig config;
    CredentialKeeper* m_credentials = nullptr;
    int busy = 0;
    bool chunkedTranscription = false;
    bool m_ocrFailed = false;
    bool m_startFailed = false;
    // The long press being held started a voice function (dispatchLongPress).
    bool m_pressStarted = false;
    // While a superseded utterance still delivers its late results: the
    // scene it was started for. Its results go there and end no task.
    std::optional<SENCE_TYPE> m_previousScene;
    bool m_routingPrevious = false;
    // Final texts waiting for their paste, one at a time: a second final
    // within the paste delay must not replace the first on the clipboard
    // before it has been pasted.
    struct PendingPaste
    {
        QString text;
        bool previous = false;   // a superseded utterance's: ends no task
    };
    QQueue<PendingPaste> m_pastes;

    Timing m_timing;
    PasteKeys m_pasteKeys;
    std::shared_ptr<MouseAccess> m_mouse = MouseAccess::none();
    TypingTaskQueue* m_typingQueue = nullptr;
    QMetaObject::Connection m_typingConnection;
    std::function<void(const QString&)> m_trace;
};
