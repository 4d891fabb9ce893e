// Where the dispatcher's recognition results go: by the scene to its
// signals, the clipboard and paste, or the typing queue.
#include "dispatch/funcontrolcenter.h"

#include "dispatch/desktoptyping.h"
#include "dispatch/meetingrecogniser.h"
#include "dispatch/pasteboard.h"
#include "dispatch/typingqueue.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTimer>

void FunControlCenter::finishTaskLater()
{
    // A superseded utterance's late result never ends the task that runs now.
    if (m_routingPrevious)
        return;
    const SENCE_TYPE scene = mSence;
    QTimer::singleShot(m_timing.finishDelayMs, this, [this, scene] { emit finishTask(scene); });
}

void FunControlCenter::previousUtteranceEnded()
{
    // What follows belongs to the current utterance and is typed from scratch.
    m_previousScene.reset();
    previousText.clear();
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
                 << " textResult: length" << textResult.size() << asrResultTypeName(type);
        emit showMeetingText(check, textResult, type);
        return;
    }
    if (m_previousScene) {
        // Late results of a superseded utterance: routed by the scene it was
        // started for.
        const SENCE_TYPE current = mSence;
        mSence = *m_previousScene;
        m_routingPrevious = true;
        routeResult(check, textResult, type);
        m_routingPrevious = false;
        mSence = current;
        return;
    }
    routeResult(check, textResult, type);
}

void FunControlCenter::routeResult(bool check, const QString& textResult, QZASRResultType type)
{
    if (type == QZASRResultType::ShowText || type == QZASRResultType::Error) {
        emit speechWindowText(textResult);
    } else if (type == QZASRResultType::ShowTextEmpty) {
        emit speechWindowText(tr("识别文字为空"));
        finishTaskLater();
    }
    qDebug() << "FunControlCenter mSence: " << check << (m_routingPrevious ? "(previous utterance)" : "");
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
    qDebug() << "FunControlCenter::pasteWithText" << "; state: " << asrResultTypeName(type);
    if (type != QZASRResultType::Finish)
        return;
    m_pastes.enqueue({text, m_routingPrevious});
    if (m_pastes.size() == 1)
        pasteNext();
}

void FunControlCenter::pasteNext()
{
    if (m_pastes.isEmpty())
        return;
    // A busy application reads the clipboard only when it handles the
    // Ctrl+V: the text pasted before must have been read before the next
    // one replaces it.
    PasteBoard::instance()->whenFetched(m_timing.fetchWaitMs, this, [this] { pasteHead(); });
}

void FunControlCenter::pasteHead()
{
    if (m_pastes.isEmpty())
        return;
    const PendingPaste next = m_pastes.head();
    // An empty final text would only wipe the user's clipboard: paste
    // nothing, but end the task as usual.
    const bool paste = !next.text.isEmpty();
    if (paste)
        PasteBoard::instance()->put(next.text);
    QTimer::singleShot(m_timing.pasteDelayMs, this, [this, paste, next] {
        const auto done = [this] {
            m_pastes.dequeue();
            pasteNext();
        };
        if (paste && m_pasteKeys.press) {
            // The keys go to the window that has the focus now, as it pastes.
            PasteBoard::instance()->preparePaste();
            m_pasteKeys.press();
        }
        if (!next.previous)
            finishTaskLater();
        if (!paste) {
            done();
            return;
        }
        QTimer::singleShot(m_timing.pasteHoldMs, this, [this, done] {
            if (m_pasteKeys.release)
                m_pasteKeys.release();
            done();
        });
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

// Dynamic typing follows the whole running text of the utterance (ShowText,
// then Finish), never its pieces: previousText is what has been typed, and
// every new running text deletes where the two differ and types the rest.
// So any correction, however many earlier results it replaces, leaves
// exactly the service's text in the window. Continue and Confirm carry only
// pieces of it and type nothing.
void FunControlCenter::typingTextResult(const QString& text, QZASRResultType type)
{
    switch (type) {
    case QZASRResultType::ShowText:
        typeRunningText(text);
        return;
    case QZASRResultType::Finish:
        qDebug() << "typingTextResult Finish";
        typeRunningText(text);
        // The utterance is in the window; a next one while the key stays
        // held is typed after it.
        previousText.clear();
        if (!voiceInputToggled && !m_routingPrevious)
            queueTask(3);
        return;
    default:
        return;
    }
}

void FunControlCenter::typeRunningText(const QString& text)
{
    // Computed on whole characters, never by splitting a script text: the
    // recognised text may itself contain the script's delimiters.
    const TypingEdit edit = kxTypingHelper::edit(previousText, text);
    qDebug() << "typingTextResult running text length" << text.size() << "delete" << edit.deleteCount
             << "add length" << edit.add.size();
    if (edit.deleteCount > 0)
        queueTask(2, QString(), edit.deleteCount);
    if (!edit.add.isEmpty())
        queueTask(1, edit.add);
    previousText = text;
}

void FunControlCenter::onTypingFinished()
{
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
        if (!message.isEmpty())
            emit showMeetingText(true, message, QZASRResultType::EndOfAudio);
        return;
    case MeetingTaskFailed:
    case MeetingError:
        emit showMeetingText(false, message, QZASRResultType::Error);
        return;
    case MeetingTaskCreated: {
        if (m_meeting->isActive())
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
