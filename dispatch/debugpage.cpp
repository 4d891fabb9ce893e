/*
 * Builds a panel of buttons that drive the mouse, the dispatcher, a dictation of its own and the
 * playback, and ties the mouse's signals to the rest of the program. A key signal becomes press,
 * longRelease or shortRelease on KeyDispatch, which gets the dispatcher's handlers as a set of
 * functions; info and link signals end up in the labels and in the caption of the connect button.
 * buildPanel() has to run before wireKeys(), which connects to the key label made there. The mouse
 * may be null from the start or vanish later, so the code tests the pointer each time it is about
 * to use the device.
 */
#include "dispatch/debugpage.h"
#include "device/mousekey.h"

#include "device/playpcmaudio.h"

#include "widgets/logwidget.h"
#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/dictationrecogniser.h"
#include "device/mousedevice.h"
#include "device/msbc.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/keydispatch.h"
#include "dispatch/mouseaccess.h"
#include "dispatch/shortpress.h"
#include "dispatch/tradialogue.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
Debug* s_current = nullptr;
// Delay of the close after "not answering" and of the close from the
// connect button.
constexpr int kCloseDelayMs = 1000;
}

// Null before the first page is made; with several pages it is the one constructed last, until
// that one is destroyed.
Debug* Debug::current()
{
    return s_current;
}

Debug::Debug(MouseDevice* device, QWidget* parent) : StackedWidgetBase(parent), mouse(device)
{
    setObjectName(QStringLiteral("Debug"));
    s_current = this;
    // A raw pointer is enough here: the static pointer in FunControlCenter::instance() keeps the
    // object until the application object is destroyed.
    dispatcher = FunControlCenter::instance().data();
    resultDialog = TraDialogue::instance();
    m_hint = new tipsDlg();
    m_keys = new KeyDispatch(this);
    buildPanel();
    wireKeys();
}

Debug::~Debug()
{
    // Destroying an older page must not unregister the newer one that has replaced it.
    if (s_current == this)
        s_current = nullptr;
    // Both were made without a parent, so Qt's object tree does not delete them. The dictation is
    // still null if no button asked for it, which delete accepts.
    delete m_hint;
    delete diagnosticsDictation;
}

// Makes the connections in two parts: those between the dispatcher, the dialog and the key
// dispatch are made in any case, those with the device's own signals come last and are left out
// when there is no mouse.
void Debug::wireKeys()
{
    // The lambdas capture the raw pointer; resultDialog holds a share in the dialog, and the page
    // as context ends the connections with it.
    TraDialogue* dialog = resultDialog.data();
    connect(dispatcher, &FunControlCenter::speechWindowText, this, [dialog](const QString& t) { dialog->setShowText(t); });
    connect(dispatcher, &FunControlCenter::translationFailed, this, [dialog] { dialog->clearTranslation(); });
    connect(dispatcher, &FunControlCenter::speechWindowTraText, this,
            [dialog](const QString& t) { dialog->setShowTargetText(t); });
    connect(dispatcher, &FunControlCenter::aliyunRecognitionText, this,
            [this](const QString& t) { m_recognised->append(t); });
    connect(dialog, &TraDialogue::playbackRequested, this, &Debug::playback);

    m_keys->setMouse(MouseAccess::of(mouse));

    FunControlCenter* d = dispatcher;
    KeyDispatch::Functions f;
    f.isChunkedTranscription = [d] { return d->isChunkedTranscription(); };
    // A key other than the four matches no case and does nothing, here and in release. Each start
    // needs its counterpart in release: for the search key, startVoiceSearch() is ended by
    // stopRecognition().
    f.press = [d](int key) {
        switch (key) {
        case kTranslationKey: d->onTranslationKeyLongPress(); break;
        case kVoiceKey: d->onVoiceKeyLongPress(); break;
        case kAssistantKey: d->onAssistantKeyLongPress(); break;
        case kSearchKey: d->startVoiceSearch(); break;
        }
    };
    f.release = [d](int key) {
        switch (key) {
        case kTranslationKey: d->onTranslationKeyRelease(); break;
        case kVoiceKey: d->onVoiceKeyRelease(); break;
        case kAssistantKey: d->onAssistantKeyRelease(); break;
        case kSearchKey: d->stopRecognition(); break;
        }
    };
    f.startFailed = [d] { return d->lastStartFailed(); };
    // A guarded copy for the lambda: once the device is destroyed, a short press passes on null
    // instead of a dangling pointer.
    QPointer<MouseDevice> dev = mouse;
    f.shortPress = [d, dev](int key) { ShortPress::instance(d, dev)->onShortPress(key); };
    m_keys->setFunctions(f);
    connect(m_keys, &KeyDispatch::hintRequested, this, &Debug::showHint);
    // A short press bound to voice input needs the link as a hold does.
    connect(ShortPress::instance(d, dev), &ShortPress::hintRequested, this, &Debug::showHint);
    connect(m_keys, &KeyDispatch::keyText, m_keyLabel, &QLabel::setText);

    if (!mouse)
        return;
    MouseDevice* md = mouse;
    connect(md, &HIDDevice::onInfoData, this, &Debug::updateMouseInfo);
    connect(md, &MouseDevice::onConnectState, this, &Debug::updateConnectState);
    connect(md, &MouseDevice::linkLost, this, [this] { m_stateLabel->setText(tr("蓝牙连接已断开，正在重新连接")); });
    // The device has separate signals for each key, and the lambdas add the key constant that
    // tells them apart. KeyDispatch is the context object, so the connections end when it is
    // destroyed.
    KeyDispatch* k = m_keys;
    connect(md, &MouseDevice::signalsKeyOne129, k, [k](int n) { k->press(kTranslationKey, n); });
    connect(md, &MouseDevice::signalsKeyOne130, k, [k](int n) { k->press(kVoiceKey, n); });
    connect(md, &MouseDevice::signalsKeyOne131, k, [k](int n) { k->press(kAssistantKey, n); });
    connect(md, &MouseDevice::signalsKeyOne132, k, [k](int n) { k->press(kSearchKey, n); });
    connect(md, &MouseDevice::signalsKeyOne129Over, k, [k](int n) { k->longRelease(kTranslationKey, n); });
    connect(md, &MouseDevice::signalsKeyOne130Over, k, [k](int n) { k->longRelease(kVoiceKey, n); });
    connect(md, &MouseDevice::signalsKeyOne131Over, k, [k](int n) { k->longRelease(kAssistantKey, n); });
    connect(md, &MouseDevice::signalsKeyOne132Over, k, [k](int n) { k->longRelease(kSearchKey, n); });
    connect(md, &MouseDevice::signalsKeyOne129ShortOver, k, [k](int n) { k->shortRelease(kTranslationKey, n); });
    connect(md, &MouseDevice::signalsKeyOne130ShortOver, k, [k](int n) { k->shortRelease(kVoiceKey, n); });
    connect(md, &MouseDevice::signalsKeyOne131ShortOver, k, [k](int n) { k->shortRelease(kAssistantKey, n); });
}

// Centres the hint over the page, in screen coordinates because the hint has no parent. Half of
// the room left beside the hint's minimum size is the offset: a page of 800 x 600 and a minimum of
// 200 x 100 leave 600 x 500, so the hint goes 300 to the right of the page's corner and 250 below
// it.
void Debug::showHint()
{
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QSize room = size() - m_hint->minimumSize();
    m_hint->move(topLeft.x() + room.width() / 2, topLeft.y() + room.height() / 2);
    m_hint->show();
    m_hint->startFade();
}

void Debug::buildPanel()
{
    auto* content = new QWidget(this);
    auto* v = new QVBoxLayout(content);
    v->addWidget(new QLabel(tr("切换模式需要手动重新连接设备"), content));
    v->addWidget(new QLabel(tr("调试信息"), content));
    m_infoLabel = new QLabel(content);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setWordWrap(true);
    v->addWidget(m_infoLabel);
    m_stateLabel = new QLabel(content);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    v->addWidget(m_stateLabel);

    // The grid has no parent until addLayout() below puts it into the page's layout, so the
    // buttons are given content as their parent explicitly.
    auto* grid = new QGridLayout();
    int index = 0;
    // Puts a button into the next free cell, six to a row: index 7 goes to row 1, column 1. It
    // captures the locals by reference and so must not outlive this function; the action itself is
    // copied into the connection.
    const auto add = [&](const QString& caption, const std::function<void()>& action) {
        auto* b = new QPushButton(caption, content);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, action);
        grid->addWidget(b, index / 6, index % 6);
        ++index;
        return b;
    };
    // Wraps an action so that the mouse is looked up at the click, not while the panel is built;
    // without a mouse the click is only logged.
    const auto withMouse = [this](const std::function<void(MouseDevice*)>& f) {
        return [this, f] {
            if (mouse)
                f(mouse);
            else
                qInfo() << "no mouse device";
        };
    };
    m_connectButton = add(tr("连接设备"), withMouse([this](MouseDevice* m) {
        // Kind 0 is treated as not connected. With any other kind the same button disconnects,
        // after a delay that leaves the user time to read the message.
        if (m->connectionKind() == 0) {
            m->connect();
        } else {
            m_stateLabel->setText(tr("设备已经连接，自动断开当前模式"));
            // The device can vanish during the delay, hence the second test of the pointer. With
            // the page as context, the call is dropped if the page is destroyed first.
            QTimer::singleShot(kCloseDelayMs, this, [this] {
                if (mouse)
                    mouse->closeDevice();
            });
        }
    }));
    add(tr("查询设备信息"), withMouse([](MouseDevice* m) { m->requestInfo(); }));
    add(tr("日志窗口"), [this] {
        // Takes over a log window that already exists and makes one only when there is none; later
        // clicks reuse the pointer.
        if (!m_logWindow)
            m_logWindow = LogWidget::instance() ? LogWidget::instance() : new LogWidget();
        m_logWindow->show();
    });
    add(tr("滚轮弹开"), withMouse([](MouseDevice* m) { m->setWheel(1); }));
    add(tr("滚轮弹关"), withMouse([](MouseDevice* m) { m->setWheel(0); }));
    add(tr("开启录音"), withMouse([this](MouseDevice* m) {
        // Asked at each click and set before the start, so that a recording follows the mode the
        // dispatcher is in at that moment.
        m->setWavChunking(dispatcher->isChunkedTranscription());
        m->startRecord();
    }));
    add(tr("停止录音"), withMouse([](MouseDevice* m) { m->stopRecord(); }));
    add(tr("播放录音"), [this] { playback(); });
    add(tr("解码数据"), [] {
        if (!decodeSoundFile())
            qInfo() << "decodeSoundFile failed";
    });
    add(QStringLiteral("pmc2wav"), [] {
        pcmToWav(QStringLiteral("sound.pcm"), QStringLiteral("soundformat.wav"), 1, 16000, 16);
        if (!QFile::exists(QStringLiteral("soundformat.wav")))
            qInfo() << "File not found:" << "soundformat.wav";
    });
    // Each value is captured by copy, since the loop variable is gone by the time a button is
    // clicked.
    for (int dpi : {800, 1000, 1300, 1600, 2400, 4000, 8000, 12000})
        add(QString::number(dpi), withMouse([dpi](MouseDevice* m) { m->setDpi(dpi); }));
    add(tr("测试会议纪要"), [this] { dispatcher->startAliyunMeeting(QJsonObject()); });
    // Ends the meeting that the button before starts.
    add(tr("音频文件测试"), [this] { dispatcher->stopAliyunMeeting(); });
    add(tr("语音听写"), [this] { startDiagnosticsDictation(); });
    add(tr("松开语音听写"), [this] { stopDiagnosticsDictation(); });
    add(tr("翻译听写"), [this] {
        resultDialog->showRecognizing(tr("语音翻译"));
        startDiagnosticsDictation();
    });
    add(tr("松开翻译听写"), [this] {
        stopDiagnosticsDictation();
        resultDialog->hide();
    });
    v->addLayout(grid);

    v->addWidget(new QLabel(tr("识别文本"), content));
    m_recognised = new QTextEdit(content);
    m_recognised->setReadOnly(true);
    v->addWidget(m_recognised);
    v->addWidget(new QLabel(tr("按键测试"), content));
    v->addWidget(new QLabel(tr("按键信息"), content));
    m_keyLabel = new QLabel(content);
    m_keyLabel->setObjectName(QStringLiteral("keyLabel"));
    v->addWidget(m_keyLabel);
    auto* logBox = new QCheckBox(tr("日志写入文件"), content);
    connect(logBox, &QCheckBox::toggled, this, &Debug::logSwitch);
    v->addWidget(logBox);
    v->addStretch();
    addContentWidget(content, 20);
}

// Uses a recogniser apart from the dispatcher's, made at the first call and kept until the page is
// destroyed. The recognition is started before the mouse records, because the client takes audio
// only while a recognition runs.
void Debug::startDiagnosticsDictation()
{
    if (!diagnosticsDictation) {
        diagnosticsDictation = new DictationRecogniser();
        // The access object is fetched once and kept in the lambda, while its audio source is
        // asked for at each call.
        diagnosticsDictation->setAudioProvider([access = MouseAccess::of(mouse)] { return access->audioSource(); });
        // The dispatcher binds credentials only for the recognisers it owns, so this client has to
        // be given the stored ones here.
        if (dispatcher)
            dispatcher->applyDictationCredentials(diagnosticsDictation->client());
    }
    diagnosticsDictation->client()->resetFlags();
    diagnosticsDictation->start(QStringLiteral("cn"), VOICE_INPUT);
    if (mouse) {
        mouse->setWavChunking(dispatcher->isChunkedTranscription());
        mouse->startRecord();
    }
}

// Stops the recording before the recognition that consumes it. Without an earlier start there is
// no recogniser yet, and only the mouse is told to stop.
void Debug::stopDiagnosticsDictation()
{
    if (mouse)
        mouse->stopRecord();
    if (diagnosticsDictation)
        diagnosticsDictation->end();
}

void Debug::updateMouseInfo()
{
    if (!mouse)
        return;
    // All values go into a single arg() call, which replaces the markers in one pass; with chained
    // calls, a "%2" inside a model name would be taken for a marker.
    const QString text = tr("鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7")
                             .arg(mouse->displayModelName(), MouseDevice::linkModeName(mouse->linkModel()),
                                  mouse->serialNumber(), QString::number(mouse->battery()), mouse->firmware(),
                                  QString::number(mouse->dpi()), QString::number(mouse->wheel()));
    m_infoLabel->setText(text);
    emit receiveMouseInfo(mouse->serialNumber(), mouse->firmware());
}

// The button's caption changes only when the link is closed or established, by receiver or by
// Bluetooth; while scanning or not answering it keeps what it showed.
void Debug::updateConnectState(LinkState state)
{
    switch (state) {
    case LinkNotAnswering:
        m_stateLabel->setText(tr("设备未答复，请重新连接"));
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (mouse)
                mouse->closeDevice();
        });
        break;
    case LinkScanning:
        m_stateLabel->setText(tr("设备连接中"));
        break;
    case LinkClosed:
        m_stateLabel->setText(tr("设备关闭了"));
        m_connectButton->setText(tr("连接设备"));
        break;
    case LinkReceiver:
    case LinkBluetoothLe:
        m_connectButton->setText(tr("断开连接"));
        break;
    }
}

void Debug::logSwitch(bool checked)
{
    qDebug() << "logSwitch " << checked;
    LogWidget::logSwitch(checked);
}

void Debug::playback()
{
    // A click while the last recording still plays is ignored (the thread
    // is running); the outcome goes to the log.
    if (!m_player) {
        // One player serves the page for its whole life; a new thread for each click could play
        // over one that is still running.
        m_player = new PlayPcmAudio(this);
        connect(m_player, &PlayPcmAudio::resultReady, this,
                [](const QString& result) { qInfo() << "playback:" << result; });
    }
    m_player->start();
}

bool Debug::event(QEvent* e)
{
    // The dialog is told from here to renew its texts; the event then still goes to the base
    // class, which does its own handling.
    if (e->type() == QEvent::LanguageChange && resultDialog)
        resultDialog->retranslate();
    return StackedWidgetBase::event(e);
}
