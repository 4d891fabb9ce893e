/*
 * Builds the software settings page and carries out what its controls ask for. The constructor
 * makes only the translator; buildContent creates the widgets, fills them from the stored options
 * and the kept device values, and connects the signals last, so that filling them triggers no
 * action. Methods that need widgets call ensureContent first or, like setDeviceInfo, keep the
 * values until the content exists. A language change runs through loadLanguage, which swaps the
 * translators and sends each top-level window a LanguageChange event, and event() answers it with
 * retranslateUi. The log upload runs on a pool thread and returns to the GUI thread through a
 * queued call.
 */
#include "ui/systemsetting.h"

#include "base/appdir.h"
#include "base/options.h"
#include "base/startup.h"
#include "platform/system/autostart.h"
#include "ui/updatedialogue.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"
#include "widgets/el/messagebox.h"
#include "widgets/el/switch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The text is the language's own name for itself and is not passed through tr(), so users can find
// their language whatever the interface currently shows.
struct LanguageItem
{
    const char* text;
    QLocale::Language language;
    QLocale::Country country;
};

// Chinese appears twice and is told apart by its country: the two entries yield zh_CN and zh_HK as
// locale names.
const LanguageItem kLanguages[] = {
    {"中文", QLocale::Chinese, QLocale::China},
    {"English", QLocale::English, QLocale::UnitedStates},
    {"Indonesia", QLocale::Indonesian, QLocale::Indonesia},
    {"한국어", QLocale::Korean, QLocale::SouthKorea},
    {"中文繁體", QLocale::Chinese, QLocale::HongKong},
    {"日本語", QLocale::Japanese, QLocale::Japan},
    {"Tiếng Việt", QLocale::Vietnamese, QLocale::Vietnam},
    {"Español", QLocale::Spanish, QLocale::Spain},
    {"Русский", QLocale::Russian, QLocale::Russia},
};

constexpr int kRowWidth = 240;

QLabel* rowLabel()
{
    return new QLabel;
}

// A row of the page: the label on the left, the control on the right.
FormItem* addRow(QVBoxLayout* layout, QWidget* left, QWidget* right, FormItem::FormType type)
{
    auto* item = new FormItem(left, right, type, kRowWidth, kRowWidth);
    layout->addWidget(item);
    return item;
}

// Key of the autostart entry, used for reading, writing and removing it. baseName() stops at the
// first dot, so name.exe gives name.
QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

} // namespace

// The translator is made here and not with the content, because the destructor uses it even when
// the content was never built.
SystemSetting::SystemSetting(QWidget* parent, ContentBuild when) : DeferredContent(parent)
{
    setObjectName(QStringLiteral("SystemSetting"));
    m_translator = new QTranslator(this);
    startContent(when);
}

// Runs once the page's content is needed. Texts are left empty while the widgets are made; the
// closing retranslateUi call fills them, so each translated string is set in one place.
void SystemSetting::buildContent()
{
    m_updateDialogue = UpdateDialogue::instance(nullptr);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);

    m_titleLabel = rowLabel();
    m_titleLabel->setStyleSheet(QStringLiteral("font-size: 18px"));
    addRow(column, m_titleLabel, nullptr, FormItem::FT_P1);

    m_languageLabel = rowLabel();
    m_languageBox = new el::Select;
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    // The locale name, such as ja_JP, is stored as item data; loadLanguage reads that and not the
    // visible text.
    for (const LanguageItem& l : kLanguages)
        m_languageBox->addItem(QString::fromUtf8(l.text), QLocale(l.language, l.country).name());
    addRow(column, m_languageLabel, m_languageBox, FormItem::FT_P2);

    m_versionLabel = rowLabel();
    const QString version = QCoreApplication::applicationVersion();
    auto* versionBox = new QWidget;
    auto* versionRow = new QHBoxLayout(versionBox);
    versionRow->setContentsMargins(0, 0, 0, 0);
    auto* versionValue = new QLabel(version);
    versionValue->setObjectName(QStringLiteral("versionValue"));
    versionValue->setStyleSheet(QStringLiteral("font-size: 16px"));
    versionRow->addWidget(versionValue);
    versionRow->addStretch();
    m_checkUpdateButton = new el::Button(QString(), el::Button::BT_Primary);
    m_checkUpdateButton->setObjectName(QStringLiteral("checkUpdateButton"));
    versionRow->addWidget(m_checkUpdateButton);
    addRow(column, m_versionLabel, versionBox, FormItem::FT_P2);

    m_bootUpLabel = rowLabel();
    m_bootUpSwitch = new el::Switch;
    m_bootUpSwitch->setObjectName(QStringLiteral("bootUpSwitch"));
    m_bootUpSwitch->setChecked(Options::bootUp());
    addRow(column, m_bootUpLabel, m_bootUpSwitch, FormItem::FT_P2);

    m_logLabel = rowLabel();
    m_logSwitch = new el::Switch;
    m_logSwitch->setObjectName(QStringLiteral("logSwitch"));
    m_logSwitch->setChecked(Options::fileLogging());
    addRow(column, m_logLabel, m_logSwitch, FormItem::FT_P2);

    m_logUploadLabel = rowLabel();
    m_logUploadButton = new el::Button(QString(), el::Button::BT_Primary);
    m_logUploadButton->setObjectName(QStringLiteral("logUploadButton"));
    auto* uploadBox = new QWidget;
    auto* uploadRow = new QHBoxLayout(uploadBox);
    uploadRow->setContentsMargins(0, 0, 0, 0);
    uploadRow->addStretch();
    uploadRow->addWidget(m_logUploadButton);
    addRow(column, m_logUploadLabel, uploadBox, FormItem::FT_P2);

    column->addSpacing(55);

    m_hardwareTitleLabel = rowLabel();
    m_hardwareTitleLabel->setStyleSheet(QStringLiteral("font-size: 18px"));
    addRow(column, m_hardwareTitleLabel, nullptr, FormItem::FT_P1);

    m_firmwareLabel = rowLabel();
    m_firmwareValue = new QLabel;
    m_firmwareValue->setObjectName(QStringLiteral("firmwareValue"));
    m_firmwareValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addRow(column, m_firmwareLabel, m_firmwareValue, FormItem::FT_P2);

    m_serialLabel = rowLabel();
    m_serialValue = new QLabel;
    m_serialValue->setObjectName(QStringLiteral("serialValue"));
    m_serialValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user select the serial number with the mouse; the custom menu's copy entry works on
    // that selection.
    m_serialValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_serialValue->setContextMenuPolicy(Qt::CustomContextMenu);
    // The mouse may have reported before the content existed; setDeviceInfo kept its values for
    // this moment.
    m_serialValue->setText(m_serial);
    m_firmwareValue->setText(m_firmware);
    addRow(column, m_serialLabel, m_serialValue, FormItem::FT_P2);

    column->addSpacing(10);
    column->addStretch();
    addContentWidget(content, 60);

    // The stored language, before the box's signal is connected: choosing
    // the entry applies nothing.
    QHash<QString, int> indexOf;
    // Both sides of the lookup go through QLocale::name(), so different spellings of a locale meet
    // in one form: a stored "en" becomes en_US and finds the English entry. A language that is not
    // in the list leaves the box's selection alone.
    for (int i = 0; i < m_languageBox->count(); ++i)
        indexOf.insert(QLocale(m_languageBox->itemData(i).toString()).name(), i);
    const QString sysLang = Options::get(OptionKey::sysLang);
    const QString stored = QLocale(sysLang).name();
    if (!sysLang.isEmpty() && indexOf.contains(stored))
        m_languageBox->setCurrentIndex(indexOf.value(stored));

    connect(m_languageBox, &QComboBox::currentTextChanged, this, [this] { loadLanguage(); });
    connect(m_checkUpdateButton, &QPushButton::clicked, this, [this, version] {
        // A hidden dialog opens over the window of this page.
        if (!m_updateDialogue->isVisible())
            m_updateDialogue->placeOver(window());
        m_updateDialogue->checkUpdate(version);
    });
    // clicked comes from a click and not from setChecked(), so showing a stored value in a switch
    // does not run its action.
    connect(m_bootUpSwitch, &QAbstractButton::clicked, this, &SystemSetting::setBootUp);
    connect(m_logSwitch, &QAbstractButton::clicked, this, &SystemSetting::logSwitch);
    connect(m_logUploadButton, &QPushButton::clicked, this, &SystemSetting::startLogUpload);
    connect(m_serialValue, &QWidget::customContextMenuRequested, this, &SystemSetting::showSerialMenu);

    retranslateUi();
}

// The application must not keep using a translator that is about to be deleted with this page.
// Removing one that was never installed does nothing.
SystemSetting::~SystemSetting()
{
    QCoreApplication::removeTranslator(m_translator);
}

void SystemSetting::retranslateUi()
{
    m_titleLabel->setText(tr("通用设置"));
    m_hardwareTitleLabel->setText(tr("硬件信息"));
    m_languageLabel->setText(tr("显示语言"));
    m_versionLabel->setText(tr("软件版本号"));
    m_bootUpLabel->setText(tr("开机启动"));
    m_logLabel->setText(tr("日志记录"));
    m_logUploadLabel->setText(tr("日志"));
    m_firmwareLabel->setText(tr("固件版本号"));
    m_serialLabel->setText(tr("序列号"));
    m_checkUpdateButton->setText(tr("检查更新"));
    m_logUploadButton->setText(tr("日志上传"));
}

// A language change before the content exists needs no work, since buildContent takes its texts in
// the language then current.
bool SystemSetting::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && hasContent())
        retranslateUi();
    return StackedWidgetBase::event(event);
}

// The values are kept in the members first, so a report that arrives before the page is built is
// not lost.
void SystemSetting::setDeviceInfo(const QString& sn, const QString& ver)
{
    m_serial = sn;
    m_firmware = ver;
    if (!hasContent())
        return;
    m_serialValue->setText(sn);
    m_firmwareValue->setText(ver);
}

// Reduces a locale name to the one its translation file carries: vi_VN becomes vi, zh_HK and zh_TW
// become zh_Hant, and others such as zh_CN pass unchanged.
QString SystemSetting::translationLocaleFor(const QString& name)
{
    if (name.startsWith(QLatin1String("vi")))
        return QStringLiteral("vi");
    if (name.startsWith(QLatin1String("zh_HK")) || name.startsWith(QLatin1String("zh_TW")))
        return QStringLiteral("zh_Hant");
    return name;
}

// Stores and applies the language chosen in the box. The content is built first if necessary,
// which also selects the stored language, so an early call works on that entry.
void SystemSetting::loadLanguage()
{
    ensureContent();
    const QString name = m_languageBox->currentData().toString();
    // The user's choice is stored even if its translation fails to load and English stands in for
    // it.
    Options::set(OptionKey::sysLang, name);
    // The one translator object is reused: it is taken out, loaded with the new file and installed
    // again below.
    QCoreApplication::removeTranslator(m_translator);
    const QString fileLocale = translationLocaleFor(name);
    if (loadTavrikTranslation(*m_translator, QLocale(fileLocale))) {
        qDebug() << "[i18n] 成功加载翻译文件: " << QStringLiteral(":/resources/i18n/tavrik_%1.qm").arg(fileLocale);
    } else {
        qWarning() << "[i18n] 加载翻译文件失败！尝试加载 tavrik_en_US.qm 作为兜底。"
                   << "localeName=" << name << "; qmLocale=" << fileLocale;
        loadTavrikTranslation(*m_translator, QLocale(QLocale::English));
    }
    QCoreApplication::installTranslator(m_translator);
    // Takes the language from the loaded file and not from the box, so that after the fallback
    // Qt's own texts follow the English ones.
    installQtTranslation(m_translator->language());
    // The same reduction as at start-up: zh_HK gets the zh_Hant entry,
    // ja_JP the ja entry.
    applyLanguageDefaults(name);
    // Every window re-translates itself now, once: changing the translators
    // has also queued Qt's own notice for each window (to the widget, and to
    // its native window when shown), which would make each re-translate
    // again and the AI window's page hear "retranslateUi" twice; it is dropped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // sendEvent delivers before it returns, so the event can live on the stack and the window
        // has handled it when the queued ones are removed.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
        QCoreApplication::removePostedEvents(w, QEvent::LanguageChange);
        if (QWindow* window = w->windowHandle())
            QCoreApplication::removePostedEvents(window, QEvent::LanguageChange);
    }
}

// Changes the system's autostart entry first and stores the option only once that has worked, so a
// failure leaves the option as it was. The click has already moved the switch by then, which is
// why each failure path puts it back.
void SystemSetting::setBootUp(bool on)
{
    ensureContent();
    const QString name = programName();
    const QString path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    // The instance started with the session uses this program directory
    // too: other options, and as the single instance it would keep this
    // one from starting.
    QStringList environment;
    // The path is made absolute because a program started with the session may have another
    // working directory, where a relative one would lead elsewhere.
    if (!qEnvironmentVariableIsEmpty("TAVRIK_HOME"))
        environment << QStringLiteral("TAVRIK_HOME=") + QDir(appDir()).absolutePath();
    // Shows the stored option again; the blocker keeps the switch's signals from reaching anyone
    // while it is corrected.
    const auto showStored = [this] {
        const QSignalBlocker block(m_bootUpSwitch);
        m_bootUpSwitch->setChecked(Options::bootUp());
    };
    if (!platform::isAutostartWritable()) {
        qWarning() << "boot up failed";
        showStored();
        return;
    }
    if (on) {
        // Writes only when the entry differs in path or environment. An entry left by a program
        // that has since moved is therefore replaced, and a matching one counts as success without
        // a write.
        if (platform::autostartCommand(name) != platform::AutostartCommand{path, environment}
            && !platform::setAutostartValue(name, path, environment)) {
            qWarning() << "boot up failed";
            showStored();
            return;
        }
        Options::setSwitch(OptionKey::bootUp, true);
    } else {
        if (!platform::removeAutostartValue(name)) {
            qWarning() << "boot up failed";
            showStored();
            return;
        }
        Options::setSwitch(OptionKey::bootUp, false);
    }
}

void SystemSetting::logSwitch(bool checked)
{
    Options::setSwitch(OptionKey::isLog, checked);
    emit logSwitchSign(checked);
}

// popup() returns at once, so the menu has to outlive this method: it is made on the heap and
// deletes itself on closing. The selection is read when the copy entry is triggered, not when the
// menu opens.
void SystemSetting::showSerialMenu(const QPoint& pos)
{
    auto* menu = new QMenu(m_serialValue);
    menu->setMinimumWidth(200);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("复制"));
    copy->setEnabled(m_serialValue->hasSelectedText());
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(m_serialValue->selectedText()); });
    menu->popup(m_serialValue->mapToGlobal(pos));
}

// Starts one upload at a time, with the button's enabled state as the busy mark: it is disabled
// here and enabled again in showUploadResult.
void SystemSetting::startLogUpload()
{
    ensureContent();
    if (!m_logUploadButton->isEnabled())
        return;
    // The last recording is the user's voice: it goes only with consent.
    bool withRecording = false;
    if (QFile::exists(QStringLiteral("sound.pcm"))) {
        if (m_consentPrompt) {
            withRecording = m_consentPrompt(this);
        } else {
            withRecording = el::ElMessageBox::question(nullptr, tr("日志上传"),
                                                       tr("是否同时上传最近一次的录音？录音只用于排查识别问题。"),
                                                       tr("上传录音"), tr("不上传"))
                == el::ElMessageBox::Ok;
        }
    }
    m_logUploadButton->setEnabled(false);
    // Read here because widgets may be used only on the GUI thread; the pool task works with its
    // own copy.
    const QString serial = m_serialValue->text();
    QPointer<SystemSetting> self(this);
    QThreadPool::globalInstance()->start([self, serial, withRecording] {
        const int result = logUpload(serial, withRecording);
        // The page may be destroyed during the upload. The call is therefore queued to the
        // application object, and the guarded pointer is tested on the GUI thread, where the page
        // lives, so it cannot vanish between test and use.
        QMetaObject::invokeMethod(
            qApp, [self, result] {
                if (self)
                    self->showUploadResult(result);
            },
            Qt::QueuedConnection);
    });
}

// The first line states success or failure and the second gives the reason, which is empty on
// success. Values outside UploadResult count as failures with an unknown error.
QString SystemSetting::uploadResultText(int result)
{
    QString detail;
    switch (result) {
    case UploadSucceeded: break;
    case UploadFailed: detail = tr("The server is busy. Please try again later."); break;
    case NoLogFile: detail = tr("No log file was detected."); break;
    default: detail = tr("Unknow Error"); break;
    }
    return tr("上传") + (result == UploadSucceeded ? tr("成功") : tr("失败")) + QLatin1Char('\n') + detail;
}

void SystemSetting::showUploadResult(int result)
{
    // The button enabled below exists only with the content, and this public method can be called
    // before the page was shown.
    ensureContent();
    const QString text = uploadResultText(result);
    if (m_resultPrompt)
        m_resultPrompt(tr("日志上传"), text);
    else
        el::ElMessageBox::information(nullptr, tr("日志上传"), text, tr("确定"));
    // Done for every result, so that a failed upload can be tried again.
    m_logUploadButton->setEnabled(true);
}
