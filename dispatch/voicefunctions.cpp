// The long-press entry points, the voice functions, the choice of the
// recogniser and the meeting transcription of the dispatcher.
#include "dispatch/funcontrolcenter.h"
#include "base/keyfunctions.h"
#include "base/mousemodels.h"
#include "base/options.h"

#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/meetingrecogniser.h"
#include "dispatch/speechrecogniser.h"
#include "dispatch/tradialogue.h"

#include <QDebug>

#include <utility>

void FunControlCenter::onVoiceKeyLongPress()
{
    m_startFailed = false;
    dispatchLongPress(Options::get(OptionKey::voiceLong));
}

void FunControlCenter::onAssistantKeyLongPress()
{
    m_startFailed = false;
    dispatchLongPress(Options::get(OptionKey::assistantLong));
}

void FunControlCenter::onTranslationKeyLongPress()
{
    m_startFailed = false;
    const QString model = productModel();
    if (mousemodel::hasAiKey(model))
        startAiAssistant();
    else if (mousemodel::productHas(model, mousemodel::TranslationKey))
        startVoiceTranslation();
    else
        dispatchLongPress(Options::get(OptionKey::translationLong));
}

void FunControlCenter::onVoiceKeyRelease()
{
    dispatchRelease(Options::get(OptionKey::voiceLong));
}

void FunControlCenter::onAssistantKeyRelease()
{
    dispatchRelease(Options::get(OptionKey::assistantLong));
}

void FunControlCenter::onTranslationKeyRelease()
{
    const QString model = productModel();
    // These models started a voice function of their own on the press:
    // stop it whatever tkl says.
    if (mousemodel::productHas(model, mousemodel::TranslationKey) || mousemodel::hasAiKey(model))
        stopRecognition();
    else
        dispatchRelease(Options::get(OptionKey::translationLong));
}

void FunControlCenter::dispatchLongPress(const QString& value)
{
    m_pressStarted = true;
    switch (keyfunction::longPressAction(value)) {
    case keyfunction::Action::VoiceInput: startVoiceInput(); break;
    case keyfunction::Action::VoiceTranslation: startVoiceTranslation(); break;
    case keyfunction::Action::VoiceSearch: startVoiceSearch(); break;
    case keyfunction::Action::AiAssistant: startAiAssistant(); break;
    default: m_pressStarted = false; break;
    }
}

// The release of a voice function's key ends its recognition. The key's
// long-press function may have been changed while it was held (in its key
// dialog): what the press started ends all the same.
void FunControlCenter::dispatchRelease(const QString& value)
{
    const bool pressStarted = std::exchange(m_pressStarted, false);
    switch (keyfunction::longPressAction(value)) {
    case keyfunction::Action::VoiceInput:
    case keyfunction::Action::VoiceTranslation:
    case keyfunction::Action::VoiceSearch:
    case keyfunction::Action::AiAssistant: stopRecognition(); break;
    default:
        if (pressStarted) {
            qInfo() << "release: the long-press function changed while the key was held; what it started ends";
            stopRecognition();
        }
        break;
    }
}

// --- Voice functions ----------------------------------------------------------

FunControlCenter::Recogniser FunControlCenter::chooseRecogniser(const QString& language, bool azureEngine)
{
    if (language == QLatin1String("16k_zh_dialect") || language == QLatin1String("16k_id"))
        return Recogniser::Tencent;
    if (azureEngine)
        return Recogniser::Azure;
    return Recogniser::IFlytek;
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
    const QString language = Options::get(OptionKey::listenLang);
    const SENCE_TYPE before = mSence;
    mSence = start.scene;
    chunkedTranscription = false;

    setDictationOptions(start.forcePttZero ? 0 : Options::ptt(), start.setRegion);
    m_startFailed = !startRecogniser(language, m_holdRecogniser);
    // When the previous utterance still waits for its final reply, what it
    // typed stays the base of that reply's edit; it is cleared once that
    // utterance has ended, before the new one's results arrive.
    if (m_holdRecogniser->keepsPreviousUtterance()) {
        m_previousScene = before;
    } else {
        m_previousScene.reset();
        previousText.clear();
    }
}

void FunControlCenter::setDictationOptions(int ptt, bool setRegion)
{
    trace(QStringLiteral("dictation.setPtt %1").arg(ptt));
    dictationClient->setPtt(ptt);
    if (setRegion) {
        const QString region = Options::get(OptionKey::country);
        trace(QStringLiteral("dictation.setRegion ") + region);
        dictationClient->setRegion(region);
    }
}

SpeechRecogniser* FunControlCenter::chosenRecogniser(const QString& language) const
{
    return m_recognisers.at(chooseRecogniser(language, Options::azureEngine()));
}

bool FunControlCenter::startRecogniser(const QString& language, SpeechRecogniser*& started)
{
    started = chosenRecogniser(language);
    return started->start(language, mSence);
}

// The options may have changed since the start (on the voice settings page
// while the key was held): the end goes to the recogniser that started, which
// holds the audio hook and the connection, not to the one chosen now.
void FunControlCenter::endRecogniser(SpeechRecogniser*& started)
{
    SpeechRecogniser* recogniser = started ? started : chosenRecogniser(Options::get(OptionKey::listenLang));
    started = nullptr;
    recogniser->end();
}

void FunControlCenter::stopRecognition()
{
    if (resultDialog)
        resultDialog->stopMicAnimation();
    endRecogniser(m_holdRecogniser);
}

// --- Meeting transcription ------------------------------------------------------

void FunControlCenter::startMeetingRecognition()
{
    mSence = MEETING;
    if (Options::useAliyunMeeting()) {
        startAliyunMeeting(QJsonObject());
        return;
    }
    const QString language = Options::get(OptionKey::listenLang);
    previousText.clear();
    setDictationOptions(Options::ptt(), true);
    emit meetingStarted();
    if (!startRecogniser(language, m_meetingRecogniser))
        return;
    startMouseRecord();
}

void FunControlCenter::stopMeetingRecognition()
{
    if (Options::useAliyunMeeting()) {
        stopAliyunMeeting();
        return;
    }
    stopMouseRecord();
    endRecogniser(m_meetingRecogniser);
}

void FunControlCenter::startAliyunMeeting(const QJsonObject& customParameters)
{
    mSence = MEETING;
    if (m_meeting->isActive())
        stopAliyunMeeting(); // one meeting at a time: the running one ends first
    m_meeting->setCustomParameters(customParameters);
    emit meetingStarted();
    m_meeting->start(QString(), MEETING);
}

void FunControlCenter::stopAliyunMeeting()
{
    // The recording runs from the task's creation; the task is ended once
    // and forgotten, so a later stop ends nothing again.
    endMeetingRecording();
    m_meeting->end();
}

void FunControlCenter::queryAliyunMeetingTask(const QString& dataId)
{
    if (dataId.isEmpty())
        return;
    m_meeting->query(dataId);
}

void FunControlCenter::wireMeeting()
{
    connect(m_meeting, &MeetingRecogniser::meetingEvent, this, &FunControlCenter::onAliyunMeetingCallback);
    connect(m_meeting, &MeetingRecogniser::taskCreated, this, [this](const QString&) {
        // A task of a meeting already stopped records nothing.
        if (m_meeting->isActive())
            startMouseRecord();
    });
    connect(m_meeting, &MeetingRecogniser::sentenceRecognised, this, &FunControlCenter::aliyunRecognitionText);
    connect(m_meeting, &MeetingRecogniser::failed, this, [this](const QString& reason, const QString& pageMessage) {
        endMeetingRecording();
        // The web meeting page hears of the failure as of the service's own.
        if (!pageMessage.isEmpty())
            emit showMeetingJson(pageMessage);
        emit meetingFailed(reason);
    });
}

void FunControlCenter::endMeetingRecording()
{
    if (!meetingDataId.isEmpty())
        stopMouseRecord();
    meetingDataId.clear();
}
