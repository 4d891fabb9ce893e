#pragma once
#include "base/httphelpers.h"
#include "cloud/asrresulttype.h"
#include "widgets/deferredcontent.h"

#include <QByteArray>
#include <QDateTime>
#include <QQueue>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTextBrowser;
namespace el { class Button; }

// The window in which a meeting is recorded and worked on: the live
// transcript, its translation at the end, an AI summary from the maker's
// content service, copy and export of each text, playback of the recording.
// It talks to no recogniser itself: it asks for the meeting's start, stop
// and translation through its signals, and takes the recognised text and
// the translation through updateMeetingContent and updateTranslation.
// A meeting, whoever started it (meetingStarted tells of one started
// elsewhere), is handed to the store when it ends (meetingFinished), with
// its start and duration; its translation follows (tranlateFinish), or a
// note says that it failed.
// Built with ContentBuild::OnFirstShow, its widgets wait for its first show
// or the first operation that needs them; the boxes are null until then.
class MeetingMinutes : public DeferredContent<QWidget>
{
    Q_OBJECT
public:
    explicit MeetingMinutes(QWidget* parent = nullptr, ContentBuild when = ContentBuild::Now);
    ~MeetingMinutes() override;

    QTextBrowser* summaryBox() const { return m_summaryBox; }
    QTextBrowser* transcriptBox() const { return m_transcriptBox; }
    QTextBrowser* translationBox() const { return m_translationBox; }
    QString startTimeText() const { return m_startTime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }
    QString durationText() const { return m_durationText; }
    bool isRecording() const { return m_recording; }
    QString meetingStatus() const;
    // The note that the translation of the meeting shown failed (empty when none).
    QString translationNote() const;
    void setAppendMode(bool on) { m_appendMode = on; }

    // The stored record the window shows: -1 for a meeting not stored yet.
    // A summary is bound to the record shown when it was asked for.
    int recordId() const { return m_recordId; }
    void setRecordId(int id);
    // Empties the three boxes and the recording for a new meeting.
    void clearForNewMeeting();

    // The recording as a WAV file (44-byte header, 16 kHz 16-bit mono).
    void setAudioData(const QByteArray& wav) { m_audio = wav; }
    // The meeting's recording ("sound.pcm") as WAV bytes, empty without one.
    static QByteArray recordingAsWav();
    QByteArray audioData() const { return m_audio; }

    // "hh:mm:ss" of whole seconds, wrapping after 24 hours.
    static QString formatDuration(qint64 seconds);
    // The Word-readable HTML document of a title and a body (body as HTML).
    static QString buildHtmlDocument(const QString& title, const QString& body);
    // Plain text as HTML: "<", ">", "&" and quotes escaped, line breaks kept.
    static QString plainToHtml(const QString& text);
    // The name with ".doc" appended unless it ends in .doc or .docx (any case).
    static QString withDocExtension(const QString& fileName);
    // Writes the document as UTF-8; false with the file's error text.
    static bool writeDocument(const QString& path, const QString& document, QString* error);

    // Seams for tests: the save dialog, the message boxes, the summary's limits.
    std::function<QString(QWidget*, const QString& caption, const QString& dir, const QString& filter)> askSaveName;
    std::function<void(QWidget*, bool ok, const QString& title, const QString& text)> showMessage;
    HttpLimits summaryLimits = kUploadLimits;

signals:
    // A meeting ended: the store keeps it (the transcript, the recording in
    // audioData(), startTimeText(), durationText()) and gives it its record
    // id (setRecordId).
    void meetingFinished(QString origin);
    // The translation of the stored meeting recordId arrived.
    void tranlateFinish(int recordId, QString translate);
    // A summary arrived for the record it was asked for (the summary's HTML).
    void aiSummaryFinish(int recordId, QString summaryHtml);
    void aiSummaryFailed(QString reason);
    // To the dispatcher.
    void startMeetingRequested();
    void stopMeetingRequested();
    void translateRequested(QString text);
    // To the player.
    void playRequested(QByteArray wav);
    void pauseRequested();
    void stopPlaybackRequested();

public slots:
    void toggleRecording();
    // A meeting began: one of this window's own, or one started elsewhere,
    // which the window records from now on.
    void meetingStarted();
    void updateMeetingContent(bool success, QString message, QZASRResultType resultType);
    void updateTranslation(QString message);
    // The translation of the oldest meeting waiting for one failed.
    void translationFailed(QString reason);
    void generateSummary();
    void copyMeetingContent();
    void copyMeetingTranslateContent();
    void copyMeetingAiSummaryContent();
    void exportLeftContentToWord();
    void exportRightTopToWord();
    void exportRightBottomToWord();

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void buildContent() override;

private:
    void retranslateUi();
    // The meeting is over: stored, then translated; once per meeting.
    void endMeeting();
    void hideTranslationNote();
    void saveHtmlDocument(const QString& document, QWidget* parent);
    void onSummaryReply(int recordId, quint64 generation, bool ok, const QByteArray& body);

    QTextBrowser* m_summaryBox = nullptr;
    QTextBrowser* m_transcriptBox = nullptr;
    QTextBrowser* m_translationBox = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_transcriptLabel = nullptr;
    QLabel* m_recordingLabel = nullptr;
    QLabel* m_translationLabel = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QLabel* m_summaryStatus = nullptr;
    QLabel* m_meetingStatus = nullptr; // why a meeting ended early
    QLabel* m_translationNote = nullptr; // the meeting's translation failed
    QString m_translationFailure;        // why, as the note shows it
    el::Button* m_recordButton = nullptr;
    el::Button* m_historyButton = nullptr;
    QList<QPair<QWidget*, const char*>> m_tips;
    bool m_recording = false;
    QDateTime m_startTime;
    QString m_durationText;
    QByteArray m_audio;
    bool m_appendMode = false;
    int m_recordId = -1;
    quint64 m_generation = 0; // changes whenever the boxes start showing another meeting
    bool m_ended = false;     // the meeting shown has ended and been handed on
    // Meetings waiting for their translation, oldest first: their record
    // and the generation that shows them.
    struct AwaitedTranslation
    {
        int recordId;
        quint64 generation;
    };
    QQueue<AwaitedTranslation> m_awaitedTranslations;
};
