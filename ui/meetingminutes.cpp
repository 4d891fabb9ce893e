/*
 * Takes a meeting from its start to its stored result: toggleRecording() or meetingStarted()
 * resets the window, updateMeetingContent() fills the transcript, and endMeeting() hands it over
 * for storing and asks for the translation. In append mode the stop button ends the meeting;
 * otherwise the EndOfAudio result does. Translations and summaries come back later, when the
 * window may show another meeting, so each request keeps the record id and m_generation of its
 * time. A reply is shown if the generation still matches, and is passed on for storing by id.
 */
#include "ui/meetingminutes.h"

#include "base/options.h"
#include "base/servicesettings.h"
#include "device/msbc.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/button.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

const char kSummaryPath[] = "/api/content/v1/meeting_summary";

// Has no selector, so Qt applies it to the card's children as well, padding included. The red
// message labels inside the cards therefore set their own padding of 0.
const char kCardStyle[] = "border-radius: 4px;background-color: #fff;padding: 10px;";
const char kLabelStyle[] = "font-weight: bold;font-size: 14px;padding: 6;";
const char kBoxStyle[] =
    "QTextBrowser { border-radius: 2px; font-size: 14px; background: #f9f9f9; }"
    "QScrollBar:vertical { width: 12px; background: #e0e0e0; }"
    "QScrollBar::handle:vertical { background: #3498db; border-radius: 6px; max-height: 5px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: none; }";

struct Card
{
    QWidget* widget;
    QHBoxLayout* header;
    QLabel* label;
};

Card makeCard(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("meetingCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QLatin1String(kCardStyle));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 30));
    shadow->setOffset(0, 2);
    card->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(card);
    auto* header = new QHBoxLayout;
    header->setAlignment(Qt::AlignLeft);
    header->setSpacing(10);
    auto* label = new QLabel(card);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    header->addWidget(label);
    header->addStretch();
    layout->addLayout(header);
    return {card, header, label};
}

QTextBrowser* addBox(const Card& card)
{
    auto* box = new QTextBrowser(card.widget);
    box->setStyleSheet(QLatin1String(kBoxStyle));
    static_cast<QVBoxLayout*>(card.widget->layout())->addWidget(box);
    return box;
}

// The content service's base address; a bare host gets "https://".
QString summaryUrl()
{
    QString base = ServiceSettings::contentServer().trimmed();
    if (base.isEmpty())
        return base;
    // A setting of "host//" becomes "host", then gets the scheme, then the path with its single
    // leading slash. An address that names a scheme, plain http included, keeps it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("https://"));
    return base + QLatin1String(kSummaryPath);
}

// A reply that is no summary: a failed transfer, an error status, nothing,
// or a JSON object (how the service states an error).
bool isSummary(bool ok, const QByteArray& body)
{
    if (!ok || body.trimmed().isEmpty())
        return false;
    // Text that is not JSON gives a null document, which is no object, so ordinary HTML passes. A
    // reply of {"error": 1} is rejected, while a JSON array would pass.
    return !QJsonDocument::fromJson(body).isObject();
}

} // namespace

MeetingMinutes::MeetingMinutes(QWidget* parent, ContentBuild when)
    : DeferredContent(parent)
{
    // saveHtmlDocument() reaches the user through these two callables alone, so replacing them
    // lets an export run without dialogs.
    askSaveName = [](QWidget* p, const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getSaveFileName(p, caption, dir, filter);
    };
    showMessage = [](QWidget* p, bool ok, const QString& title, const QString& text) {
        if (ok)
            QMessageBox::information(p, title, text);
        else
            QMessageBox::warning(p, title, text);
    };
    setMinimumSize(1280, 720);
    startContent(when);
}

MeetingMinutes::~MeetingMinutes() = default;

void MeetingMinutes::buildContent()
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);

    auto* headerRow = new QHBoxLayout;
    m_title = new QLabel(this);
    auto* titleItem = new FormItem(m_title, nullptr, FormItem::FT_P1, 240, 0, this);
    headerRow->addWidget(titleItem);
    m_historyButton = new el::Button(QStringLiteral("历史记录"), el::Button::BT_Default, el::Button::BS_Default, this);
    connect(m_historyButton, &QPushButton::clicked, this, &QWidget::close);
    headerRow->addWidget(m_historyButton);
    headerRow->addStretch();
    layout->addLayout(headerRow);

    auto* content = new QHBoxLayout;
    content->setSpacing(10);
    // Tips are kept as untranslated source strings beside their button: QT_TR_NOOP marks them for
    // translation, and retranslateUi() passes them through tr(), so they follow a language change.
    // A null tip leaves the button without a tooltip.
    const auto iconButton = [this](const Card& card, int glyph, const char* tip, el::Button::ButtonStyle style) {
        auto* b = new el::Button(glyph, el::Button::BT_Default, style, card.widget);
        card.header->addWidget(b);
        if (tip)
            m_tips.append({b, tip});
        return b;
    };

    const Card transcript = makeCard(this);
    m_transcriptLabel = transcript.label;
    auto* copyLeft = iconButton(transcript, 0xf0c5, QT_TR_NOOP("Copy to clipboard"), el::Button::BS_Round);
    auto* exportLeft = iconButton(transcript, 0xf1c2, QT_TR_NOOP("Export to Word"), el::Button::BS_Circle);
    m_transcriptBox = addBox(transcript);
    content->addWidget(transcript.widget, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    const Card recording = makeCard(this);
    m_recordingLabel = recording.label;
    auto* play = iconButton(recording, 0xf04b, QT_TR_NOOP("Play"), el::Button::BS_Circle);
    auto* pause = iconButton(recording, 0xf04c, QT_TR_NOOP("Pause"), el::Button::BS_Circle);
    auto* stop = iconButton(recording, 0xf04d, QT_TR_NOOP("Stop"), el::Button::BS_Circle);
    right->addWidget(recording.widget);

    const Card translation = makeCard(this);
    m_translationLabel = translation.label;
    auto* copyTra = iconButton(translation, 0xf0c5, nullptr, el::Button::BS_Circle);
    auto* exportTra = iconButton(translation, 0xf1c2, nullptr, el::Button::BS_Circle);
    m_translationBox = addBox(translation);
    m_translationNote = new QLabel(translation.widget);
    m_translationNote->setObjectName(QStringLiteral("translationNote"));
    m_translationNote->setWordWrap(true);
    m_translationNote->setStyleSheet(QStringLiteral("color: #f56c6c; padding: 0;"));
    m_translationNote->hide();
    translation.widget->layout()->addWidget(m_translationNote);
    right->addWidget(translation.widget, 1);

    const Card summary = makeCard(this);
    m_summaryLabel = summary.label;
    auto* copySum = iconButton(summary, 0xf0c5, QT_TR_NOOP("Copy to clipboard"), el::Button::BS_Circle);
    auto* aiButton = iconButton(summary, 0xf0ee, QT_TR_NOOP("AI Summary"), el::Button::BS_Circle);
    auto* exportSum = iconButton(summary, 0xf1c2, QT_TR_NOOP("Export to word"), el::Button::BS_Circle);
    m_summaryBox = addBox(summary);
    m_summaryStatus = new QLabel(summary.widget);
    m_summaryStatus->setStyleSheet(QStringLiteral("color: #f56c6c; padding: 0;"));
    m_summaryStatus->hide();
    summary.widget->layout()->addWidget(m_summaryStatus);
    right->addWidget(summary.widget, 1);
    content->addLayout(right, 1);
    layout->addLayout(content, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 10, 0, 10);
    footer->setAlignment(Qt::AlignHCenter);
    m_recordButton = new el::Button(QString(), 0xf04b, el::Button::BT_Primary, el::Button::BS_Default, this);
    footer->addWidget(m_recordButton);
    layout->addLayout(footer);
    m_meetingStatus = new QLabel(this);
    m_meetingStatus->setObjectName(QStringLiteral("meetingStatus"));
    m_meetingStatus->setAlignment(Qt::AlignHCenter);
    m_meetingStatus->setWordWrap(true);
    m_meetingStatus->setStyleSheet(QStringLiteral("color: #f56c6c;"));
    m_meetingStatus->hide();
    layout->addWidget(m_meetingStatus);

    connect(m_recordButton, &QPushButton::clicked, this, &MeetingMinutes::toggleRecording);
    connect(aiButton, &QPushButton::clicked, this, &MeetingMinutes::generateSummary);
    connect(copyLeft, &QPushButton::clicked, this, &MeetingMinutes::copyMeetingContent);
    connect(copyTra, &QPushButton::clicked, this, &MeetingMinutes::copyMeetingTranslateContent);
    connect(copySum, &QPushButton::clicked, this, &MeetingMinutes::copyMeetingAiSummaryContent);
    connect(exportLeft, &QPushButton::clicked, this, &MeetingMinutes::exportLeftContentToWord);
    connect(exportTra, &QPushButton::clicked, this, &MeetingMinutes::exportRightTopToWord);
    connect(exportSum, &QPushButton::clicked, this, &MeetingMinutes::exportRightBottomToWord);
    // Reads m_audio at the click, so it plays the recording held now, not the one from when the
    // window was built.
    connect(play, &QPushButton::clicked, this, [this] { emit playRequested(m_audio); });
    connect(pause, &QPushButton::clicked, this, &MeetingMinutes::pauseRequested);
    connect(stop, &QPushButton::clicked, this, &MeetingMinutes::stopPlaybackRequested);
    retranslateUi();
}

void MeetingMinutes::retranslateUi()
{
    m_title->setText(tr("会议实录"));
    m_transcriptLabel->setText(tr("实时会议内容"));
    m_recordingLabel->setText(tr("Meeting recording"));
    m_translationLabel->setText(tr("Conference translation"));
    m_summaryLabel->setText(tr("AI会议总结"));
    for (const auto& tip : m_tips)
        tip.first->setToolTip(tr(tip.second));
    m_recordButton->setText(m_recording ? tr("停止记录") : tr("开始记录"));
    // The note is built again from the bare reason, so a failure on show changes language with the
    // rest of the window.
    if (!m_translationFailure.isEmpty())
        m_translationNote->setText(tr("翻译失败，会议记录中没有译文：%1").arg(m_translationFailure));
}

bool MeetingMinutes::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange && hasContent())
        retranslateUi();
    return QWidget::event(e);
}

void MeetingMinutes::hideEvent(QHideEvent* e)
{
    emit stopPlaybackRequested();
    QWidget::hideEvent(e);
}

// Any change of id counts as another meeting: the generation moves on, so replies asked for
// earlier no longer reach the boxes, and an old failure note goes. Setting the same id again
// changes nothing.
void MeetingMinutes::setRecordId(int id)
{
    if (id != m_recordId) {
        ++m_generation;
        hideTranslationNote();
    }
    m_recordId = id;
}

void MeetingMinutes::hideTranslationNote()
{
    m_translationFailure.clear();
    if (m_translationNote)
        m_translationNote->hide();
}

QString MeetingMinutes::translationNote() const
{
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the whole window is closed.
    return !m_translationNote || m_translationNote->isHidden() ? QString() : m_translationNote->text();
}

void MeetingMinutes::clearForNewMeeting()
{
    ensureContent();
    m_summaryBox->clear();
    m_transcriptBox->clear();
    m_translationBox->clear();
    m_summaryStatus->hide();
    hideTranslationNote();
    m_audio.clear();
    // Raised here directly, because the id can be -1 already; setRecordId(-1) would then change
    // nothing, and a late reply for the previous unsaved meeting would still be shown. Awaited
    // translations stay queued: their answers must still be matched off and stored with their own
    // records.
    ++m_generation;
    m_recordId = -1;
}

// --- Recording ------------------------------------------------------------------------

QString MeetingMinutes::formatDuration(qint64 seconds)
{
    // 3725 seconds give "01:02:05". QTime covers a single day, so whole days are dropped: 90000
    // seconds leave 3600 and give "01:00:00".
    return QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("hh:mm:ss"));
}

QString MeetingMinutes::meetingStatus() const
{
    return !m_meetingStatus || m_meetingStatus->isHidden() ? QString() : m_meetingStatus->text();
}

void MeetingMinutes::toggleRecording()
{
    ensureContent();
    if (!m_recording) {
        // The window is ready for the meeting before it is asked for: a start
        // that fails at once is shown, not cleared away.
        m_recording = true;
        m_recordButton->setText(tr("停止记录"));
        // An empty duration means that the button has not stopped this meeting.
        // updateMeetingContent() and endMeeting() both go by it.
        m_durationText.clear();
        m_startTime = QDateTime::currentDateTime();
        // Fixed for the whole meeting, so changing the engine meanwhile does not change how its
        // results are joined or when it ends.
        m_appendMode = Options::azureEngine();
        clearForNewMeeting();
        m_meetingStatus->hide();
        m_ended = false;
        // An error raised inside this signal calls back into updateMeetingContent(), which finds
        // m_recording set and stops the recording through this same method.
        emit startMeetingRequested();
        return;
    }
    // Cleared before the stop request goes out, so an error reported during it does not make
    // updateMeetingContent() call this method again.
    m_recording = false;
    m_recordButton->setText(tr("开始记录"));
    emit stopMeetingRequested();
    m_durationText = formatDuration(m_startTime.secsTo(QDateTime::currentDateTime()));
    qInfo() << "会议时长：" << m_durationText;
    if (m_appendMode)
        endMeeting();
}

void MeetingMinutes::meetingStarted()
{
    // This window's own start has prepared everything already.
    if (m_recording)
        return;
    ensureContent();
    qInfo() << "meeting started elsewhere";
    m_durationText.clear();
    m_startTime = QDateTime::currentDateTime();
    // Such a meeting (the web meeting page's) gives whole transcripts.
    m_appendMode = false;
    clearForNewMeeting();
    m_meetingStatus->hide();
    m_ended = false;
}

void MeetingMinutes::endMeeting()
{
    const QString transcript = m_transcriptBox->toPlainText();
    // Both a stop and an EndOfAudio result can lead here for one meeting; m_ended keeps it from
    // being stored twice. With no text yet nothing is stored and m_ended stays false, so a later
    // result can still end the meeting.
    if (m_ended || transcript.isEmpty())
        return;
    m_ended = true;
    // Not ended by this window's button (started elsewhere, or ended by the
    // service): it lasted until now.
    if (m_durationText.isEmpty() && m_startTime.isValid()) {
        m_durationText = formatDuration(m_startTime.secsTo(QDateTime::currentDateTime()));
        qInfo() << "会议时长：" << m_durationText;
    }
    // insertMeetingRecord() fetches recording, start and duration from this window while the
    // signal runs, so they have to be in place first.
    setAudioData(recordingAsWav());
    // Lets go of a record opened while the meeting ran. If storing fails, the id stays -1 and the
    // translation is not saved to that other record.
    setRecordId(-1);
    emit meetingFinished(transcript);
    // Id and generation are read after meetingFinished, when the receiver has set the new record's
    // id. The entry is queued before the request goes out, so an answer given at once finds it.
    m_awaitedTranslations.enqueue({m_recordId, m_generation});
    emit translateRequested(transcript);
}

void MeetingMinutes::updateMeetingContent(bool success, QString message, QZASRResultType resultType)
{
    ensureContent();
    Q_UNUSED(success)
    if (resultType == QZASRResultType::Error) {
        // The recognition failed: the meeting ends here, and says why.
        m_meetingStatus->setText(tr("会议记录出错：%1").arg(message));
        m_meetingStatus->show();
        if (m_recording)
            toggleRecording();
    }
    if (!message.isEmpty() && resultType != QZASRResultType::Error) {
        // Outside append mode each message replaces the box: "a", then "a b" leaves "a b". In
        // append mode, while recording, only Finish results count and are joined: "a", then "b"
        // gives "ab". Once the duration is set, a message replaces the text in both modes.
        if (!m_appendMode || !m_durationText.isEmpty())
            m_transcriptBox->setText(message);
        else if (resultType == QZASRResultType::Finish)
            m_transcriptBox->setText(m_transcriptBox->toPlainText() + message);
    }
    qDebug() << "meeting result kind" << asrResultTypeName(resultType) << "length" << message.size();
    // Comes after the text was set, because endMeeting() takes the transcript from the box.
    if (resultType == QZASRResultType::EndOfAudio)
        endMeeting();
}

void MeetingMinutes::updateTranslation(QString message)
{
    ensureContent();
    if (m_awaitedTranslations.isEmpty()) {
        qInfo() << "translation for no meeting, length" << message.size();
        return;
    }
    // Answers carry no id, so they are matched by order: each success or failure takes the oldest
    // entry. Say a meeting was stored as record 12 in generation 5, and opening record 3 has made
    // the generation 6. The answer then leaves the box alone but still goes to record 12.
    const AwaitedTranslation awaited = m_awaitedTranslations.dequeue();
    if (awaited.generation == m_generation) {
        m_translationBox->setText(message);
        hideTranslationNote();
    }
    if (awaited.recordId >= 0)
        emit tranlateFinish(awaited.recordId, message);
}

void MeetingMinutes::translationFailed(QString reason)
{
    ensureContent();
    if (m_awaitedTranslations.isEmpty())
        return;
    // Taken off even when no note will be shown; otherwise the next translation would go to this
    // meeting's record.
    const AwaitedTranslation awaited = m_awaitedTranslations.dequeue();
    qWarning() << "meeting translation failed; record" << awaited.recordId << "kept without one";
    if (awaited.generation != m_generation)
        return;
    // A service's error text can be long (a whole reply): its start is enough.
    constexpr int kShown = 200;
    m_translationFailure = reason.size() > kShown ? reason.left(kShown) + QChar(0x2026) : reason;
    m_translationNote->setText(tr("翻译失败，会议记录中没有译文：%1").arg(m_translationFailure));
    m_translationNote->show();
}

QByteArray MeetingMinutes::recordingAsWav()
{
    // Stays empty when conversion or reading fails; the meeting is then stored without sound. Both
    // file names are relative, so they refer to the process's current directory.
    QByteArray wav;
    const QString wavName = QStringLiteral("pcm2wav.wav");
    if (pcmToWav(QStringLiteral("sound.pcm"), wavName, 1, 16000, 16)) {
        // The file object lives only inside this block, so it is closed before remove(), which can
        // fail on Windows for an open file.
        QFile file(wavName);
        if (file.open(QIODevice::ReadOnly))
            wav = file.readAll();
    }
    QFile::remove(wavName);
    return wav;
}

// --- Summary --------------------------------------------------------------------------

void MeetingMinutes::generateSummary()
{
    ensureContent();
    const QString url = summaryUrl();
    if (url.isEmpty()) {
        m_summaryStatus->setText(tr("会议总结服务未配置"));
        m_summaryStatus->show();
        emit aiSummaryFailed(QStringLiteral("not configured"));
        return;
    }
    m_summaryStatus->hide();
    // What the request needs is copied here in the window's thread. The worker touches neither
    // widgets nor members, so the window can change to another meeting meanwhile. recordId and
    // generation keep what was shown at the click.
    const std::string transcript = m_transcriptBox->toPlainText().toStdString();
    const int recordId = m_recordId;
    const quint64 generation = m_generation;
    const HttpLimits limits = summaryLimits;
    auto* watcher = new QFutureWatcher<QPair<bool, QByteArray>>(this);
    // Connected before setFuture(), so a request that ends at once is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, recordId, generation] {
        const auto result = watcher->result();
        // The watcher is still delivering its signal, so it is deleted later and not here. If the
        // window goes first, the watcher goes with it as its child.
        watcher->deleteLater();
        onSummaryReply(recordId, generation, result.first, result.second);
    });
    watcher->setFuture(QtConcurrent::run([url = url.toStdString(), transcript, limits] {
        HttpOutcome outcome;
        const std::string body = httpPostMultipart(url, {{"meeting_content", transcript}}, {}, &outcome, limits);
        qInfo() << "meeting summary reply: status" << outcome.status << "length" << body.size();
        return qMakePair(outcome.ok(), QByteArray::fromStdString(body));
    }));
}

void MeetingMinutes::onSummaryReply(int recordId, quint64 generation, bool ok, const QByteArray& body)
{
    ensureContent();
    const bool shown = generation == m_generation;
    if (!isSummary(ok, body)) {
        qWarning() << "meeting summary failed, body length" << body.size();
        if (shown) {
            m_summaryStatus->setText(tr("AI会议总结失败，请稍后重试"));
            m_summaryStatus->show();
        }
        emit aiSummaryFailed(QStringLiteral("failed"));
        return;
    }
    QString html;
    if (shown) {
        m_summaryBox->setHtml(QString::fromUtf8(body));
        // Passed on as QTextDocument writes it, not as received. The other branch does the same
        // with a document of its own, so the stored form does not depend on what the window shows.
        html = m_summaryBox->toHtml();
    } else {
        // The window shows another meeting now: the summary goes only to
        // the record it was asked for.
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(body));
        html = doc.toHtml();
    }
    emit aiSummaryFinish(recordId, html);
}

// --- Copy and export ------------------------------------------------------------------

void MeetingMinutes::copyMeetingContent()
{
    ensureContent();
    QApplication::clipboard()->setText(m_transcriptBox->toPlainText());
}
void MeetingMinutes::copyMeetingTranslateContent()
{
    ensureContent();
    QApplication::clipboard()->setText(m_translationBox->toPlainText());
}
void MeetingMinutes::copyMeetingAiSummaryContent()
{
    ensureContent();
    QApplication::clipboard()->setText(m_summaryBox->toPlainText());
}

// Turns plain text into HTML that reads the same, line breaks included. toHtmlEscaped() has to run
// first: "R&D's" gives "R&amp;D&#39;s", while in the other order the ampersand of the apostrophe's
// code would be escaped as well.
QString MeetingMinutes::plainToHtml(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>\n"));
    return out;
}

// The title is plain text and is escaped here for both head and heading. body goes in as it is, so
// the caller must pass HTML.
QString MeetingMinutes::buildHtmlDocument(const QString& title, const QString& body)
{
    const QString t = plainToHtml(title);
    const QStringList lines{
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
        QStringLiteral("<title>") + t + QStringLiteral("</title>"),
        QStringLiteral("<style>"),
        QStringLiteral("body { font-family: 'Microsoft YaHei', Arial, sans-serif; }"),
        QStringLiteral("h1 { color: #0066cc; }"),
        QStringLiteral("table { border-collapse: collapse; width: 100%; }"),
        QStringLiteral("th, td { border: 1px solid #ddd; padding: 8px; text-align: left; }"),
        QStringLiteral("th { background-color: #f2f2f2; }"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<h1>") + t + QStringLiteral("</h1>"),
        QStringLiteral("<div>") + body + QStringLiteral("</div>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QLatin1Char('\n'));
}

// Word opens an HTML file under a .doc name. "notes" gives "notes.doc", "notes.DOCX" stays, and
// "notes.txt" gives "notes.txt.doc".
QString MeetingMinutes::withDocExtension(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(".doc");
}

bool MeetingMinutes::writeDocument(const QString& path, const QString& document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    // Has to match the charset that buildHtmlDocument() names in the head, or a reader would
    // garble the non-ASCII text.
    out.setCodec("UTF-8");
    out << document;
    // The stream holds text in its own buffer, so it is flushed while the file is still open.
    out.flush();
    file.close();
    return true;
}

void MeetingMinutes::saveHtmlDocument(const QString& document, QWidget* parent)
{
    QString name = askSaveName(parent, tr("导出Word文档"), QDir::homePath(), tr("Word 文档 (*.doc *.docx)"));
    // An empty name means the dialog was cancelled, which gets no message.
    if (name.isEmpty())
        return;
    name = withDocExtension(name);
    QString error;
    if (!writeDocument(name, document, &error)) {
        showMessage(parent, false, tr("错误"), tr("无法创建文件: ") + error);
        return;
    }
    showMessage(parent, true, tr("成功"), tr("文档已成功导出到:\n") + name);
}

void MeetingMinutes::exportLeftContentToWord()
{
    ensureContent();
    saveHtmlDocument(buildHtmlDocument(tr("实时会议内容"), plainToHtml(m_transcriptBox->toPlainText())),
                     parentWidget());
}

void MeetingMinutes::exportRightTopToWord()
{
    ensureContent();
    saveHtmlDocument(buildHtmlDocument(m_translationLabel->text(), plainToHtml(m_translationBox->toPlainText())),
                     parentWidget());
}

void MeetingMinutes::exportRightBottomToWord()
{
    ensureContent();
    // The summary box holds rich text and gives HTML itself; passing it through plainToHtml()
    // would print the tags as text.
    saveHtmlDocument(buildHtmlDocument(m_summaryLabel->text(), m_summaryBox->toHtml()), parentWidget());
}
