/*
 * Runs the mouse's settings page, which switches between a key panel and a disconnected panel as
 * the mouse's signals arrive. onConnectState brings up the disconnected panel, and onDeviceInfo
 * brings up the key panel once a usable model is reported. A model that differs from
 * m_currentModel first goes through setUpModel, which reads the model's key table from JSON,
 * adjusts the tiles, stores default options, refills the DPI list and sends the press modes to the
 * mouse. The key panel's widgets and the key dialogs are made late, so code that touches them has
 * to create them or test for them first.
 */
#include "ui/setting.h"

#include "base/appdir.h"
#include "base/keyfunctions.h"
#include "base/mousemodels.h"
#include "base/options.h"
#include "base/startup.h"
#include "device/frameprotocol.h"
#include "device/mousedevice.h"
#include "device/mousekey.h"
#include "ui/keyfunctiondialogs.h"
#include "ui/mainwindow_p.h"
#include "widgets/anim/loadinganim.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A key has a short-press function when its option holds one.
int modeOf(const char* option)
{
    const QString value = Options::get(option);
    // The whole || expression is the condition of ?:, so an empty option and a no-op both give 0.
    return value.isEmpty() || value == QLatin1String(keyfunction::kNoOp) ? 0 : 1;
}

// A file of the device folder: the key tables and pictures ship with the
// program (see shippedFile).
QString deviceFile(const QString& name)
{
    return shippedFile(QStringLiteral("device/") + name);
}

} // namespace

// One list shared by all instances of the page. The four starting values serve until setUpModel
// replaces them with those of the model's key table.
QStringList& Setting::dpiList()
{
    static QStringList list = {QStringLiteral("800"), QStringLiteral("1000"), QStringLiteral("1300"),
                               QStringLiteral("1600")};
    return list;
}

// Without a device provider the page gets a null mouse; it then stays on the disconnected panel
// and sends nothing.
Setting::Setting(QWidget* parent)
    : Setting(mainwindowdetail::deviceProvider() ? mainwindowdetail::deviceProvider()() : nullptr, parent)
{
}

Setting::Setting(MouseDevice* mouse, QWidget* parent) : StackedWidgetBase(parent), m_mouse(mouse)
{
    setObjectName(QStringLiteral("Setting"));
    build();
}

// A key dialog shows the options as they are when it is made.
VoiceTraAssSetting* Setting::keyDialog(VoiceTraAssSetting*& slot, const char* shortKey, const char* longKey,
                                       const char* shortIndexKey, const char* longIndexKey) const
{
    // slot refers to one of the page's dialog members, so the first call stores the new dialog
    // there and later calls return the same one. Making it late also lets it pick up defaults that
    // setUpModel has stored by then.
    if (!slot)
        slot = new VoiceTraAssSetting(shortKey, longKey, shortIndexKey, longIndexKey, m_mouse);
    return slot;
}

VoiceTraAssSetting* Setting::voiceDialog() const
{
    return keyDialog(m_voiceDialog, OptionKey::voiceShort, OptionKey::voiceLong, OptionKey::voiceShortIndex,
                     OptionKey::voiceLongIndex);
}

VoiceTraAssSetting* Setting::translationDialog() const
{
    return keyDialog(m_translationDialog, OptionKey::translationShort, OptionKey::translationLong,
                     OptionKey::translationShortIndex, OptionKey::translationLongIndex);
}

VoiceTraAssSetting* Setting::assistantDialog() const
{
    return keyDialog(m_assistantDialog, OptionKey::assistantShort, OptionKey::assistantLong,
                     OptionKey::assistantShortIndex, OptionKey::assistantLongIndex);
}

WheelSetting* Setting::wheelDialog() const
{
    if (!m_wheelDialog) {
        m_wheelDialog = new WheelSetting(m_mouse);
        // A mouse that has reported shows its setting at once.
        if (!m_currentModel.isEmpty())
            m_wheelDialog->followMouse();
    }
    return m_wheelDialog;
}

AKeySetting* Setting::customDialog() const
{
    if (!m_customDialog) {
        m_customDialog = new AKeySetting(m_mouse);
        // setUpModel keeps the chosen icon in m_customIcon for a dialog made later, and updates a
        // dialog that exists already.
        m_customDialog->setTitleIcon(m_customIcon);
    }
    return m_customDialog;
}

Setting::~Setting()
{
    // The dialogs are top-level windows without a parent.
    delete m_assistantDialog;
    // Deleting a null pointer does nothing, so dialogs that were not opened need no test.
    delete m_customDialog;
    delete m_wheelDialog;
    delete m_voiceDialog;
    delete m_translationDialog;
}

void Setting::build()
{
    buildKeyPanel();
    buildDisconnectedPanel();
    // Comes after both panels are built, because it writes to the labels and the button of the
    // disconnected panel, which are made without text.
    retranslate();
    if (!m_mouse)
        return;
    connect(m_mouse, &MouseDevice::onConnectState, this, &Setting::onConnectState);
    connect(m_mouse, &HIDDevice::onInfoData, this, &Setting::onDeviceInfo);
}

void Setting::buildKeyPanel()
{
    // fillKeyPanel runs at the panel's first show or at ensureContent(), whichever comes first.
    // Until then the tiles, the key picture and the DPI box do not exist, which is what
    // hasContent() is asked about in retranslate().
    m_keyPanel = new DeferredWidget([this] { fillKeyPanel(); }, ContentBuild::OnFirstShow);
    m_keyPanel->setObjectName(QStringLiteral("keyPanel"));
    // Shown by the mouse's first report; until then the page asks for one.
    m_keyPanel->hide();
    addContentWidget(m_keyPanel, 0);
}

void Setting::fillKeyPanel()
{
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(50, 50, 50, 50);
    m_keyPicture = new AspectRatioPixmapLabel;
    m_keyPicture->setObjectName(QStringLiteral("keyPicture"));
    // A starting picture; setUpModel replaces it with the one of the reported model.
    m_keyPicture->setPixmap(QPixmap(deviceFile(QStringLiteral("ZE08-1.png"))));
    leftLayout->addWidget(m_keyPicture);

    auto* right = new QWidget;
    right->setFixedWidth(260);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(20, 0, 0, 0);
    m_keyTitle = new QLabel;
    m_keyTitle->setFixedHeight(40);
    m_keyTitle->setStyleSheet(QStringLiteral("font-size: 16px"));
    r->addWidget(m_keyTitle);
    r->addSpacing(10);

    m_voiceTile = new IconButton(tr("语音键设置"), IconButton::IBT_VOICE);
    m_translationTile = new IconButton(tr("翻译键设置"), IconButton::IBT_TRA);
    m_assistantTile = new IconButton(tr("助手键设置"), IconButton::IBT_A);
    m_wheelTile = new IconButton(tr("滚轮键设置"), IconButton::IBT_WHEEL);
    m_customTile = new IconButton(tr("自定义键设置"), IconButton::IBT_A);
    for (IconButton* tile : {m_voiceTile, m_translationTile, m_assistantTile, m_wheelTile, m_customTile})
        r->addWidget(tile);
    // The getters are called inside the lambdas, so a dialog is made when its tile first asks for
    // it and not together with the panel.
    connect(m_voiceTile, &IconButton::rightClick, this, [this] { voiceDialog()->custShow(); });
    connect(m_translationTile, &IconButton::rightClick, this, [this] { translationDialog()->custShow(); });
    connect(m_assistantTile, &IconButton::rightClick, this, [this] { assistantDialog()->custShow(); });
    connect(m_wheelTile, &IconButton::rightClick, this, [this] { wheelDialog()->show(); });
    connect(m_customTile, &IconButton::rightClick, this, [this] { customDialog()->show(); });

    r->addSpacing(20);
    m_dpiTitle = new QLabel;
    m_dpiTitle->setFixedHeight(40);
    m_dpiTitle->setStyleSheet(QStringLiteral("font-size: 16px"));
    r->addWidget(m_dpiTitle);
    r->addSpacing(10);
    m_dpiSelect = new el::Select;
    // Filled before the signal is connected: adding items to an empty box selects the first one,
    // and the handler would send that value, 800 in the starting list, to the mouse.
    m_dpiSelect->addItems(dpiList());
    connect(m_dpiSelect, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Text that is not a whole number, such as the empty text of a box without entries, leaves
        // ok false and nothing is sent.
        bool ok = false;
        const int dpi = text.toInt(&ok);
        if (ok && m_mouse)
            m_mouse->setDpi(dpi);
    });
    r->addWidget(m_dpiSelect);
    r->addStretch();

    // Both columns were made without a parent; adding them to this layout hands them to the panel.
    auto* h = new QHBoxLayout(m_keyPanel);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left, 1);
    h->addWidget(right);
    // The two headings have no text yet, and retranslate() passes over the panel while it has no
    // content, so the texts are set here.
    retranslateKeyPanel();
}

void Setting::buildDisconnectedPanel()
{
    m_disconnectedPanel = new QWidget;
    m_disconnectedPanel->setObjectName(QStringLiteral("disconnectedPanel"));
    auto* v = new QVBoxLayout(m_disconnectedPanel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_ripple = new RippleWave;
    m_ripple->setFixedSize(200, 200);
    row->addWidget(m_ripple);
    m_unlinked = new QLabel;
    m_unlinked->setFixedSize(260, 200);
    m_unlinked->setMargin(0);
    m_unlinked->setStyleSheet(QStringLiteral("image: url(:/resources/svg/unlink.svg);"));
    // The ripple and this picture share the row; onConnectState shows one and hides the other.
    m_unlinked->hide();
    row->addWidget(m_unlinked);
    m_hintColumn = new QWidget;
    auto* hints = new QVBoxLayout(m_hintColumn);
    m_title = new QLabel;
    m_title->setStyleSheet(QStringLiteral("font-size: 22px; color: rgb(75, 151, 247)"));
    hints->addWidget(m_title);
    // The reference stores each new label in the member array; with a plain pointer variable the
    // array would stay unfilled and retranslate() would use it.
    for (QLabel*& hint : m_hints) {
        hint = new QLabel;
        hints->addWidget(hint);
    }
    m_connectButton = new el::Button(QString(), el::Button::BT_Default, el::Button::BS_Default);
    // connect() without arguments is the mouse's own operation, not the signal connection of
    // QObject.
    connect(m_connectButton, &QPushButton::clicked, this, [this] {
        if (m_mouse)
            m_mouse->connect();
    });
    hints->addWidget(m_connectButton, 0, Qt::AlignLeft);
    row->addWidget(m_hintColumn);
    row->addStretch();
    v->addLayout(row);
    v->addStretch();
    addContentWidget(m_disconnectedPanel, 0);
}

// State -1 shows the ripple alone, state 0 the unlinked picture with the hints and the connect
// button. Other states change nothing here, since the key panel waits for onDeviceInfo.
// m_currentModel is kept through a disconnection, so the same mouse coming back gets its panel
// shown again without another set-up.
void Setting::onConnectState(LinkState state)
{
    qDebug() << "onConnectState: " << int(state);
    if (int(state) == -1) {
        m_disconnectedPanel->show();
        m_keyPanel->hide();
        m_ripple->show();
        m_ripple->start();
        m_unlinked->hide();
        m_hintColumn->hide();
    } else if (int(state) == 0) {
        m_disconnectedPanel->show();
        m_keyPanel->hide();
        m_ripple->stop();
        m_ripple->hide();
        m_unlinked->show();
        m_hintColumn->show();
    }
}

// Picks the press modes by the first case that fits. If the assistant key's short option holds the
// no-op, its mode is 0 for a model with all keys configurable, 1 for a product with an AI key, and
// 0 otherwise. Keys that a case does not set keep the starting value of KeyModes.
Setting::KeyModes Setting::keyModesFor(const QString& model, const QString& productModel)
{
    KeyModes m;
    if (mousemodel::modelHas(model, mousemodel::AllKeysConfigurable)) {
        m.voice = modeOf(OptionKey::voiceShort);
        m.translation = modeOf(OptionKey::translationShort);
        m.assistant = modeOf(OptionKey::assistantShort);
    } else if (mousemodel::hasAiKey(productModel)) {
        // Fixed modes: with an AI key the options of these two keys are not consulted.
        m.translation = 1;
        m.assistant = 1;
    } else {
        m.assistant = modeOf(OptionKey::assistantShort);
    }
    return m;
}

QString Setting::defaultKeysPath(const QString& model, const QString& productModel)
{
    // The table name goes straight into the file name: if it is ZE08 and safeModelText leaves it
    // unchanged, the file is device/ZE08defaultkey.json.
    return deviceFile(FrameProtocol::safeModelText(mousemodel::keyTableName(model, productModel))
                      + QStringLiteral("defaultkey.json"));
}

QString Setting::pictureFile(const QString& model)
{
    // The same pattern as the starting picture in fillKeyPanel: ZE08 gives device/ZE08-1.png,
    // again if safeModelText leaves the name unchanged.
    return deviceFile(FrameProtocol::safeModelText(model) + QStringLiteral("-1.png"));
}

// Failures end in an empty object, not in an error for the caller. A file that cannot be opened
// leaves content empty, which then fails to parse and is no object. setUpModel goes on with the
// empty result: it hides the four tiles that depend on the table and leaves the DPI list empty.
QJsonObject Setting::loadDefaultKeys(const QString& model, const QString& productModel)
{
    QFile file(defaultKeysPath(model, productModel));
    QByteArray content;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        content = file.readAll();
    else
        qWarning() << "Failed to open file for reading:" << file.errorString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "Failed to parse JSON:" << error.errorString();
    if (!doc.isObject()) {
        qWarning() << "JSON is not an object";
        return QJsonObject();
    }
    return doc.object().value(QStringLiteral("data")).toObject();
}

void Setting::onDeviceInfo()
{
    if (!m_mouse)
        return;
    // The DPI box used below exists only once the panel has its content, and the panel may not
    // have been shown yet.
    m_keyPanel->ensureContent();
    const QString model = m_mouse->model();
    const QString productModel = m_mouse->productModel();
    qDebug() << "onInfoData" << model << m_currentModel;
    qDebug() << "productModel" << productModel;
    // A report without a usable model leaves the panels as they are, but its DPI value is still
    // handled below.
    if (!model.isEmpty() && model != QLatin1String("unknown")) {
        // Repeated reports of the same model skip the set-up, so they do not reload the table or
        // refill the DPI box.
        if (model != m_currentModel)
            setUpModel(model, productModel);
        m_disconnectedPanel->hide();
        m_keyPanel->show();
    }
    // Comes after the set-up, which may have replaced the list searched here. With the starting
    // list, 1300 selects index 2, while 1200 is not found and leaves the selection alone; 0 is not
    // looked up.
    const int dpi = m_mouse->dpi();
    if (dpi != 0) {
        const int index = dpiList().indexOf(QString::number(dpi));
        if (index >= 0) {
            // The mouse's own value: showing it sends nothing back, so a
            // report that crosses the user's choice cannot undo it.
            const QSignalBlocker block(m_dpiSelect);
            m_dpiSelect->setCurrentIndex(index);
        }
    }
}

// Needs a mouse: m_mouse is used at the end without a test, which onDeviceInfo has made before
// calling. The order matters, as the press modes are worked out from options that the key table
// may just have filled.
void Setting::setUpModel(const QString& model, const QString& productModel)
{
    m_keyPanel->ensureContent();
    // Shows the assistant tile as a button for now; a search_key entry in the key table decides
    // again in the loop below, by its isLock value.
    if (mousemodel::modelHas(model, mousemodel::AllKeysConfigurable)) {
        m_assistantTile->textButton()->show();
        m_assistantTile->textLabel()->hide();
    }
    if (mousemodel::modelHas(model, mousemodel::SearchIconOnAssistantKey))
        m_assistantTile->setIconType(IconButton::IBT_O);
    // A model that is not empty also tells wheelDialog() that the mouse has reported.
    m_currentModel = model;
    m_keyPicture->setPixmap(QPixmap(pictureFile(model)));
    qDebug() << "onInfoData2 " << ";" << model;

    const QJsonObject data = loadDefaultKeys(model, productModel);
    const QJsonArray keyInfos = data.value(QStringLiteral("keyInfos")).toArray();
    // The tiles follow the keys named in the table; one it does not name is hidden. The wheel tile
    // is not part of this and stays visible.
    QSet<QString> keys;
    for (const QJsonValue& v : keyInfos)
        keys.insert(v.toObject().value(QStringLiteral("key")).toString());
    m_voiceTile->setVisible(keys.contains(QStringLiteral("voice_key")));
    m_translationTile->setVisible(keys.contains(QStringLiteral("translate_key")));
    m_assistantTile->setVisible(keys.contains(QStringLiteral("search_key")));
    m_customTile->setVisible(keys.contains(QStringLiteral("A_key")));

    // Kept as a member because retranslateKeyPanel needs it to choose the translation tile's text
    // after a language change.
    m_aiKeyTile = mousemodel::hasAiKey(productModel);
    if (m_aiKeyTile) {
        m_customTile->setIconType(IconButton::IBT_M);
        m_translationTile->setIconType(IconButton::IBT_A);
        m_customIcon = QStringLiteral(":/resources/icons/icon_Mkey.png");
    } else {
        m_translationTile->setIconType(IconButton::IBT_TRA);
        const bool ai = mousemodel::productHas(productModel, mousemodel::AiCustomKey);
        m_customTile->setIconType(ai ? IconButton::IBT_AI : IconButton::IBT_A);
        m_customIcon = ai ? QStringLiteral(":/resources/icons/icon_AIkey.png")
                          : QStringLiteral(":/resources/icons/icon_Akey.png");
    }
    if (m_customDialog)
        m_customDialog->setTitleIcon(m_customIcon);

    // Asked once, before the loop, so that the keys of the table are all treated by the same
    // answer.
    const bool firstRun = checkFirstRunByFile(FrameProtocol::safeModelText(model));
    {
        // Clearing and refilling the box changes its current text, and the connected handler would
        // send the first entry to the mouse as if the user had chosen it. onDeviceInfo selects the
        // mouse's own value afterwards.
        const QSignalBlocker block(m_dpiSelect);
        dpiList().clear();
        m_dpiSelect->clear();
        // The entries have to be JSON strings: "800" is taken as it is, while the number 800 would
        // become an empty text.
        for (const QJsonValue& v : data.value(QStringLiteral("dpi")).toArray())
            dpiList().append(v.toString());
        m_dpiSelect->addItems(dpiList());

        for (const QJsonValue& v : keyInfos) {
            const QJsonObject info = v.toObject();
            const QString key = info.value(QStringLiteral("key")).toString();
            const char* shortOption = nullptr;
            const char* longOption = nullptr;
            IconButton* tile = nullptr;
            QString lockedText;
            if (key == QLatin1String("translate_key")) {
                shortOption = OptionKey::translationShort;
                longOption = OptionKey::translationLong;
                tile = m_translationTile;
                lockedText = m_aiKeyTile ? tr("AI键") : tr("语音翻译");
            } else if (key == QLatin1String("voice_key")) {
                shortOption = OptionKey::voiceShort;
                longOption = OptionKey::voiceLong;
                tile = m_voiceTile;
                lockedText = tr("语音输入");
            } else if (key == QLatin1String("search_key")) {
                shortOption = OptionKey::assistantShort;
                longOption = OptionKey::assistantLong;
                tile = m_assistantTile;
                lockedText = tr("语音搜索");
            } else if (key == QLatin1String("A_key")) {
                // The custom key uses the assistant key's two options. tile stays null, so the
                // step that chooses between button and fixed text is skipped for it.
                shortOption = OptionKey::assistantShort;
                longOption = OptionKey::assistantLong;
            } else {
                continue;
            }
            // Defaults are stored on a first run, or when both options are empty. If just one of
            // them holds a value on a later run, neither is touched, so a choice made for one
            // press is not joined by a default for the other.
            if (firstRun || (Options::get(shortOption).isEmpty() && Options::get(longOption).isEmpty())) {
                Options::set(shortOption, info.value(QStringLiteral("short")).toString());
                Options::set(longOption, info.value(QStringLiteral("long")).toString());
            }
            if (!tile)
                continue;
            // A missing isLock reads as 0 and gives the button; 1 puts the fixed text in its
            // place.
            if (info.value(QStringLiteral("isLock")).toInt() == 1) {
                tile->showText(lockedText);
            } else {
                tile->textButton()->show();
                tile->textLabel()->hide();
            }
        }
    }

    // Press modes from the options as they are now, defaults included.
    const KeyModes modes = keyModesFor(model, productModel);
    m_mouse->setKeyMode(keyCode(MouseKey::Voice), modes.voice);
    m_mouse->setKeyMode(keyCode(MouseKey::Translation), modes.translation);
    m_mouse->setKeyMode(keyCode(MouseKey::Assistant), modes.assistant);
}

void Setting::retranslate()
{
    m_title->setText(tr("未连接设备"));
    m_hints[0]->setText(tr("检查蓝牙是否打开"));
    m_hints[1]->setText(tr("检查接收器是否被拔出"));
    m_hints[2]->setText(tr("检查设备是否开机"));
    m_connectButton->setText(tr("尝试连接"));
    // Without content the panel's labels and tiles do not exist yet; fillKeyPanel sets their texts
    // when it makes them.
    if (m_keyPanel->hasContent())
        retranslateKeyPanel();
    // A null entry is a dialog that has not been asked for yet.
    for (VoiceTraAssSetting* d : {m_voiceDialog, m_translationDialog, m_assistantDialog})
        if (d)
            d->retranslate();
    if (m_wheelDialog)
        m_wheelDialog->retranslate();
    if (m_customDialog)
        m_customDialog->retranslate();
}

void Setting::retranslateKeyPanel()
{
    m_keyTitle->setText(tr("按键设置"));
    m_wheelTile->setButtonText(tr("滚轮键设置"));
    m_customTile->setButtonText(tr("自定义键设置"));
    m_dpiTitle->setText(tr("DPI设置"));
    // The second text is the one a locked key shows, so it has to match lockedText in setUpModel;
    // otherwise the wording would change with the next language switch.
    m_voiceTile->setTexts(tr("语音键设置"), tr("语音输入"));
    // A translation key that is the AI key keeps saying so.
    m_translationTile->setTexts(tr("翻译键设置"), m_aiKeyTile ? tr("AI键") : tr("语音翻译"));
    m_assistantTile->setTexts(tr("助手键设置"), tr("语音搜索"));
}

bool Setting::event(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets it
    // afterwards, for its own handling.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return StackedWidgetBase::event(event);
}
