/*
 * Keeps the stored meetings and their table in step, and feeds the one minutes window that records
 * or displays a meeting. A meeting that ends there arrives through meetingFinished, is inserted in
 * the store and gets a row; its translation and summary come later and are written to the same
 * record by id. The row buttons carry that id back for opening and deleting. Table and store exist
 * once buildContent() has run, so the methods that load, open, delete or save make sure of that
 * first.
 */
#include "ui/meetinglist.h"

#include "device/audioplayer.h"
#include "device/msbc.h"
#include "dispatch/funcontrolcenter.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"

#include <QBuffer>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char kTableStyle[] =
    "QHeaderView::section { font-size: 18px; }"
    "QHeaderView::section:hover { background-color: transparent; border: none; }"
    "QTableWidget { alternate-background-color: rgb(224, 224, 224); }"
    "QTableWidget::item:selected { background: #6DBED2; }"
    "QScrollBar:vertical { width: 12px; border: none; background: transparent; }"
    "QScrollBar::handle:vertical { background: #C0C0C0; border-radius: 6px; min-height: 20px; }"
    "QScrollBar::handle:vertical:hover { background: #A0A0A0; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

} // namespace

// The minutes window is a member without a parent widget, so it opens as a window of its own.
// m_dbPath and m_warn are settled before startContent(), because building at once already opens
// the database and may have to warn.
MeetingList::MeetingList(QWidget* parent, const QString& dbPath,
                         std::function<void(const QString&, const QString&)> warn, ContentBuild when)
    : DeferredContent(parent)
    , m_minutes(nullptr, when)
    , m_dbPath(dbPath.isEmpty() ? MeetingStore::defaultPath() : dbPath)
    , m_warn(std::move(warn))
{
    if (!m_warn)
        m_warn = [this](const QString& title, const QString& text) { QMessageBox::critical(this, title, text); };
    // Both objects live in the same thread, so this runs inside the emit: when endMeeting() goes
    // on, the record exists and the window has its id. A queued connection would break that. The
    // translation is empty because it is requested afterwards.
    connect(&m_minutes, &MeetingMinutes::meetingFinished, this,
            [this](const QString& origin) { insertMeetingRecord(origin, QStringLiteral("")); });
    connect(&m_minutes, &MeetingMinutes::tranlateFinish, this, &MeetingList::saveMeetingTranslation);
    connect(&m_minutes, &MeetingMinutes::aiSummaryFinish, this, &MeetingList::saveMeetingSummary);
    startContent(when);
}

// The order matters: the store is made from the database object, loadMeetingRecords() needs the
// table for its rows, and retranslateUi() needs both button and table.
void MeetingList::buildContent()
{
    m_db = std::make_unique<SQLiteDB>();
    m_store = std::make_unique<MeetingStore>(*m_db);
    auto* content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(content);
    addContentWidget(content, 20);

    auto* firstRow = new QWidget(content);
    auto* rowLayout = new QHBoxLayout(firstRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch();
    m_createButton = new el::Button(QString(), el::Button::BT_Primary, el::Button::BS_Default, firstRow);
    rowLayout->addWidget(m_createButton);
    m_contentLayout->addWidget(firstRow);
    connect(m_createButton, &QPushButton::clicked, this, &MeetingList::createMeeting);

    buildTable();
    m_contentLayout->addWidget(m_table);
    loadMeetingRecords();
    retranslateUi();
}

// Members are destroyed in reverse order of declaration, so m_store goes before m_db, the database
// object it was built on. Keep that order in the header.
MeetingList::~MeetingList() = default;

// Call it once per dispatcher: connect() does not merge repeated connections, so a second call
// would send each request twice. Without a player the window still records and translates, but its
// playback buttons reach nobody.
void MeetingList::wireDispatcher(FunControlCenter* d, AudioPlayer* player)
{
    MeetingMinutes* minutes = &m_minutes;
    connect(minutes, &MeetingMinutes::startMeetingRequested, d, &FunControlCenter::startMeetingRecognition);
    connect(minutes, &MeetingMinutes::stopMeetingRequested, d, &FunControlCenter::stopMeetingRecognition);
    connect(minutes, &MeetingMinutes::translateRequested, d, &FunControlCenter::translateMeetingText);
    connect(d, &FunControlCenter::showMeetingText, minutes, &MeetingMinutes::updateMeetingContent);
    connect(d, &FunControlCenter::meetingTraCallback, minutes, &MeetingMinutes::updateTranslation);
    connect(d, &FunControlCenter::meetingTraFailed, minutes, &MeetingMinutes::translationFailed);
    connect(d, &FunControlCenter::meetingStarted, minutes, &MeetingMinutes::meetingStarted);
    if (!player)
        return;
    connect(minutes, &MeetingMinutes::playRequested, player, [player](const QByteArray& wav) {
        // A paused recording goes on where it stopped; another one starts anew.
        if (player->buffer()->data() != wav)
            player->setAudioData(wav);
        player->play();
    });
    connect(minutes, &MeetingMinutes::pauseRequested, player, &AudioPlayer::pause);
    connect(minutes, &MeetingMinutes::stopPlaybackRequested, player, &AudioPlayer::stop);
}

void MeetingList::buildTable()
{
    m_table = new QTableWidget(0, 4, this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    QFont font = m_table->font();
    font.setPointSize(12);
    m_table->setFont(font);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    // The start time and duration are shown whole; the transcript takes the rest.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setStyleSheet(QLatin1String(kTableStyle));
}

void MeetingList::retranslateUi()
{
    m_createButton->setText(tr("创建会议记录"));
    m_table->setHorizontalHeaderLabels({tr("会议名称"), tr("会议时间"), tr("会议内容"), tr("操作")});
}

bool MeetingList::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange && hasContent())
        retranslateUi();
    return StackedWidgetBase::event(e);
}

void MeetingList::createMeeting()
{
    m_minutes.clearForNewMeeting();
    m_minutes.show();
    m_minutes.raise();
}

void MeetingList::loadMeetingRecords()
{
    // buildContent() itself calls this method, so hasContent() must be true by then. An earlier
    // call from elsewhere builds the content, which loads the records, and returns so that they
    // are not added twice.
    if (!hasContent()) {
        ensureContent();   // loads them
        return;
    }
    if (!m_store->open(m_dbPath)) {
        qWarning() << "Failed to open database";
        m_warn(tr("数据库错误"), tr("无法打开数据库文件"));
    }
    if (!m_store->createTable()) {
        qCritical() << "Create table error:" << m_store->lastError();
        m_warn(tr("数据库错误"), tr("初始化数据表失败"));
        m_store->close();
        return;
    }
    const auto rows = m_store->list();
    qInfo() << "Number of records:" << rows.size();
    // Rows are inserted from index 0 without clearing, so the table is expected to be empty here.
    for (int i = 0; i < rows.size(); ++i) {
        m_table->insertRow(i);
        setMeetingRow(i, rows[i].id, rows[i].name, rows[i].time, rows[i].content);
    }
}

// The row must exist already, since setItem() does not create one. For a meeting stored by
// insertMeetingRecord(), name holds its start time and time its duration. The table owns the
// items.
void MeetingList::setMeetingRow(int row, int id, const QString& name, const QString& time, const QString& content)
{
    m_table->setItem(row, 0, new QTableWidgetItem(name));
    m_table->setItem(row, 1, new QTableWidgetItem(time));
    m_table->setItem(row, 2, new QTableWidgetItem(content));
    addRowButtons(m_table, row, id);
}

// The table owns the cell widget, so removing the row removes the buttons too. The object names
// matter: rowId() finds the id through "deleteButton".
void MeetingList::addRowButtons(QTableWidget* table, int row, int id)
{
    auto* cell = new QWidget(table);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    const auto makeButton = [cell, layout, id](const char* glyph) {
        auto* b = new QPushButton(cell);
        b->setFlat(true);
        b->setIcon(el::Awesome::instance()->icon(QLatin1String(glyph)));
        b->setStyleSheet(QStringLiteral("border: none;"));
        b->setIconSize(QSize(28, 28));
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("id", id);
        layout->addWidget(b);
        return b;
    };
    QPushButton* edit = makeButton("fa-regular fa-pen-to-square");
    QPushButton* remove = makeButton("fa-regular fa-trash-can");
    edit->setObjectName(QStringLiteral("editButton"));
    remove->setObjectName(QStringLiteral("deleteButton"));
    // The id travels with the button, so a row's position never matters.
    connect(edit, &QPushButton::clicked, this, [this, edit] { openMeetingRecord(edit->property("id").toInt()); });
    connect(remove, &QPushButton::clicked, this,
            [this, remove] { deleteMeetingRecord(remove->property("id").toInt()); });
    table->setCellWidget(row, 3, cell);
}

int MeetingList::rowId(int row) const
{
    QWidget* cell = m_table->cellWidget(row, 3);
    const auto* b = cell ? cell->findChild<QPushButton*>(QStringLiteral("deleteButton")) : nullptr;
    return b ? b->property("id").toInt() : -1;
}

int MeetingList::rowOfId(int id) const
{
    // Searched anew each time, because rows move up after a deletion: with ids 4, 7 and 9 in rows
    // 0 to 2, deleting 7 leaves 9 in row 1, still found by its button.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (rowId(row) == id)
            return row;
    return -1;
}

void MeetingList::openMeetingRecord(int id)
{
    ensureContent();
    const auto record = m_store->load(id);
    if (!record)
        return;
    m_minutes.ensureContent();
    m_minutes.transcriptBox()->setText(record->content);
    m_minutes.translationBox()->setText(record->translate);
    // setText() detects rich text, so a summary stored as HTML is rendered again.
    m_minutes.summaryBox()->setText(record->ai);
    m_minutes.setAudioData(record->wav);
    // A different id moves the window's generation on, so a reply still awaited for the meeting
    // shown before does not overwrite these texts. Opening the same record again lets such a reply
    // through.
    m_minutes.setRecordId(id);
    m_minutes.show();
    m_minutes.raise();
    m_currentId = id;
}

void MeetingList::deleteMeetingRecord(int id)
{
    ensureContent();
    // The store goes first: if it fails, the row stays and the table still matches the database.
    if (!m_store->remove(id)) {
        qWarning() << "delete error:" << m_store->lastError();
        return;
    }
    const int row = rowOfId(id);
    if (row >= 0)
        m_table->removeRow(row);
    if (m_minutes.recordId() == id)
        m_minutes.setRecordId(-1); // a late summary has no record to go to
}

void MeetingList::saveMeetingSummary(int recordId, const QString& html)
{
    // Only a stored meeting with a transcript gets its summary.
    if (recordId < 0)
        return;
    ensureContent();
    m_minutes.ensureContent();
    // The box tells something about this record only while the window shows it. For another id its
    // text belongs to a different meeting, so the summary is saved without the check.
    if (m_minutes.recordId() == recordId && m_minutes.transcriptBox()->toPlainText().isEmpty())
        return;
    if (!m_store->saveSummary(recordId, html))
        qCritical() << "update failed:" << m_store->lastError();
}

void MeetingList::insertMeetingRecord(const QString& origin, const QString& translate)
{
    ensureContent();
    const QByteArray wav = m_minutes.audioData();
    // endMeeting() sets recording and duration before its signal, so they belong to this meeting.
    // A negative id means failure: no row is added and the window keeps -1, so the translation
    // that follows is shown but not stored.
    const int id = m_store->insert(m_minutes.startTimeText(), m_minutes.durationText(), origin, translate, wav);
    if (id < 0) {
        qCritical() << "Insert failed:" << m_store->lastError();
        return;
    }
    m_currentId = id;
    // endMeeting() reads this id right after its signal to know which record the translation
    // belongs to.
    m_minutes.setRecordId(id);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    setMeetingRow(row, id, m_minutes.startTimeText(), m_minutes.durationText(), origin);
}

void MeetingList::saveMeetingTranslation(int recordId, const QString& translate)
{
    if (recordId < 0)
        return;
    ensureContent();
    if (!m_store->saveTranslation(recordId, translate))
        qCritical() << "update failed:" << m_store->lastError();
}
