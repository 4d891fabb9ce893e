/*
 * Builds a settings page whose controls mirror stored options and write each change straight back.
 * buildContent fills the controls from Options with the selects' signals blocked, then retranslate
 * supplies the visible texts; after that a user's choice reaches Options through the slots. The
 * typing mode takes a second path as well, to the dispatcher, which has to be told both at build
 * time and on each change. Entries are matched by position, so engineData, kBingIndex and the
 * names in retranslate share one order.
 */
#include "ui/aisetting.h"

#include "base/options.h"
#include "base/startup.h"
#include "dispatch/funcontrolcenter.h"
#include "ui/pageform.h"
#include "widgets/el/input.h"
#include "widgets/el/switch.h"
#include "widgets/lang/searchbutton.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kDynamics[] = "dynamics";
const char kWhole[] = "whole";
// Position of kBingPrefix in engineData(), counted from 0; it has to move with that entry.
constexpr int kBingIndex = 2;
const char kSectionStyle[] = "font-size: 18px";

QLabel* sectionTitle()
{
    auto* label = new QLabel;
    label->setStyleSheet(QLatin1String(kSectionStyle));
    return label;
}

} // namespace

// The strings are both the item data and the values written to the option, so changing one makes
// values stored earlier match no entry.
QStringList AiSetting::engineData()
{
    return {QLatin1String(SearchWeb::kChinesePrefix), QLatin1String(SearchWeb::kInternationalPrefix),
            QLatin1String(SearchWeb::kBingPrefix), QStringLiteral("search.yahoo.com/search?q=")};
}

// The comparison is exact: "search.yahoo.com/search?q=" gives 3, while the same address with one
// more character gives -1. An empty value is caught first, because indexOf would give -1 for it
// too.
int AiSetting::engineIndex(const QString& stored)
{
    if (stored.isEmpty())
        return kBingIndex;
    return int(engineData().indexOf(stored));
}

AiSetting::AiSetting(QWidget* parent, ContentBuild when) : DeferredContent(parent)
{
    setObjectName(QStringLiteral("AiSetting"));
    // The first caller creates the dispatcher (and with it the result dialog
    // and the credential fetch); the holder keeps it for the process.
    m_dispatcher = FunControlCenter::instance().data();
    // Recognition uses the stored language whether the page is shown or not.
    SearchButton::repairStoredLanguage(VI);
    // Last, because buildContent calls m_dispatcher and may run from here.
    startContent(when);
}

void AiSetting::buildContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 30, 0, 0);

    m_recognitionTitle = sectionTitle();
    pageform::addRow(layout, m_recognitionTitle, nullptr, FormItem::FT_P1);

    // Set before it is connected, so showing the option writes nothing.
    m_punctuationSwitch = pageform::optionSwitch(OptionKey::ptt);
    m_punctuationSwitch->setObjectName(QStringLiteral("pttSwitch"));
    connect(m_punctuationSwitch, &el::Switch::stateChanged, this,
            [](int state) { Options::set(OptionKey::ptt, pageform::switchValue(state)); });
    m_punctuationLabel = new QLabel;
    pageform::addRow(layout, m_punctuationLabel, pageform::switchHolder(this, m_punctuationSwitch), FormItem::FT_P2);

    m_languageButton = new SearchButton(tr("设置"), VI);
    m_languageButton->setObjectName(QStringLiteral("recognitionLanguageButton"));
    m_languageButton->setFixedWidth(100);
    m_languageLabel = new QLabel;
    pageform::addRow(layout, m_languageLabel, m_languageButton, FormItem::FT_P2);
    layout->addSpacing(55);

    m_searchTitle = sectionTitle();
    pageform::addRow(layout, m_searchTitle, nullptr, FormItem::FT_P1);

    m_engineSelect = new el::Select;
    m_engineSelect->setObjectName(QStringLiteral("engineSelect"));
    // Adding the first item to an empty combo box moves its index from -1 to 0. Unblocked, that
    // would run onEngineChanged and overwrite the stored engine before it is read below.
    const bool engineBlocked = m_engineSelect->blockSignals(true);
    connect(m_engineSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &AiSetting::onEngineChanged);
    for (const QString& data : engineData())
        m_engineSelect->addItem(QString(), data);
    const QString searchNet = Options::get(OptionKey::searchNet);
    qDebug().noquote() << "searchnetstr：" << searchNet;
    const int engine = engineIndex(searchNet);
    qDebug() << "searchnetstrindex：" << engine;
    // With -1 no entry is selected and the box shows the placeholder that retranslate sets.
    m_engineSelect->setCurrentIndex(engine);
    m_engineLabel = new QLabel;
    pageform::addRow(layout, m_engineLabel, m_engineSelect, FormItem::FT_P2);
    layout->addSpacing(55);

    m_inputTitle = sectionTitle();
    pageform::addRow(layout, m_inputTitle, nullptr, FormItem::FT_P1);

    m_typingModeSelect = new el::Select;
    m_typingModeSelect->setObjectName(QStringLiteral("typingModeSelect"));
    const bool modeBlocked = m_typingModeSelect->blockSignals(true);
    connect(m_typingModeSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AiSetting::onTypingModeChanged);
    // The order fixes the indexes used below and in retranslate: 0 is dynamic typing, 1 is whole
    // sentences.
    m_typingModeSelect->addItem(QString(), QLatin1String(kDynamics));
    m_typingModeSelect->addItem(QString(), QLatin1String(kWhole));
    // The entry shown is the mode in use: an absent or unknown value types
    // whole sentences.
    const bool dynamic = Options::dynamicTyping();
    const int mode = dynamic ? 0 : 1;
    // The blocked select cannot pass the mode on through its slot, so the dispatcher gets it
    // directly.
    m_dispatcher->setDynamicTyping(dynamic);
    qDebug() << "input_model dynamics" << dynamic;
    qDebug() << "input_modelstrindex：" << mode;
    m_typingModeSelect->setCurrentIndex(mode);
    m_typingModeLabel = new QLabel;
    pageform::addRow(layout, m_typingModeLabel, m_typingModeSelect, FormItem::FT_P2);

    layout->addStretch();
    addContentWidget(content, 60);

    // The entries were added with empty texts and the labels without any; this fills them in the
    // language in force.
    retranslate();
    // Puts back the earlier blocking state, normally unblocked, so changes from here on are
    // written.
    m_engineSelect->blockSignals(engineBlocked);
    m_typingModeSelect->blockSignals(modeBlocked);
}

// Both branches reach setupForType once the content exists; a first build gets there through
// retranslate.
void AiSetting::refresh()
{
    if (!hasContent())
        ensureContent();   // shows the stored language
    else
        m_languageButton->setupForType();
}

void AiSetting::retranslate()
{
    ensureContent();
    m_recognitionTitle->setText(tr("语音识别设置"));
    m_punctuationLabel->setText(tr("识别带标点"));
    m_languageLabel->setText(tr("识别语种"));
    m_searchTitle->setText(tr("语音搜索"));
    m_engineLabel->setText(tr("搜索引擎"));
    m_inputTitle->setText(tr("输入设置"));
    m_typingModeLabel->setText(tr("输入模式"));
    // In the order of engineData(); the loop bound of 4 has to follow its length.
    const QString engines[] = {tr("百度"), tr("谷歌"), tr("必应"), tr("Yahoo")};
    for (int i = 0; i < 4; ++i)
        m_engineSelect->setItemText(i, engines[i]);
    // Shown while the stored address is none of the four engines.
    m_engineSelect->setPlaceholderText(tr("其他"));
    m_typingModeSelect->setItemText(0, tr("动态打字模式"));
    m_typingModeSelect->setItemText(1, tr("整句输入"));
    m_languageButton->setText(tr("设置"));
    m_languageButton->setupForType();
}

bool AiSetting::event(QEvent* e)
{
    // Content built later is built in the language then in force.
    if (e->type() == QEvent::LanguageChange && hasContent())
        retranslate();
    return StackedWidgetBase::event(e);
}

void AiSetting::onEngineChanged(int index)
{
    // An index of -1 has no data and would be stored as an empty string, which engineIndex reads
    // as Bing.
    if (index < 0)
        return;
    Options::set(OptionKey::searchNet, m_engineSelect->itemData(index).toString());
}

void AiSetting::onTypingModeChanged(int index)
{
    if (index < 0)
        return;
    const QString value = m_typingModeSelect->itemData(index).toString();
    // True for "dynamics", false for "whole". The running dispatcher switches at once, and the
    // option written next is what a later build of the page reads.
    m_dispatcher->setDynamicTyping(value.contains(QLatin1String(kDynamics)));
    Options::set(OptionKey::inputModel, value);
}
