/*
 * Builds the settings page for three kinds of translation, each with a source and a target
 * language, and stores its two switches in Options. The constructor applies the mouse hook before
 * any widget is needed, because the content may be built later; refresh and retranslate therefore
 * call ensureContent before they touch a widget. Labels are created empty and get their texts in
 * one place, which serves both the first build and a language change. A language change that
 * arrives before the content exists repairs the stored languages without building anything.
 */
#include "ui/trasetting.h"

#include "base/options.h"
#include "device/input/globalmouse.h"
#include "ui/pageform.h"
#include "widgets/el/switch.h"
#include "widgets/lang/searchbutton.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kSectionStyle[] = "font-size: 16px";

QLabel* sectionTitle()
{
    auto* label = new QLabel;
    label->setStyleSheet(QLatin1String(kSectionStyle));
    return label;
}

// Selected-text translation follows the desktop's mouse hook.
void applyMouseHook(bool on)
{
    // A failed change is only logged: the stored option and the switch keep the user's choice.
    GlobalMouse* hooks = GlobalMouse::instance();
    const bool done = on ? hooks->installMouseHook() : hooks->uninstallMouseHook();
    if (!done)
        qWarning() << (on ? "mouse hook not installed" : "mouse hook not removed");
}

} // namespace

TraSetting::TraSetting(QWidget* parent, ContentBuild when) : DeferredContent(parent)
{
    setObjectName(QStringLiteral("TraSetting"));
    // Read from the stored option and not from the switch, which exists only once buildContent has
    // run.
    applyMouseHook(Options::isOn(OptionKey::screenWord));
    // Called in this class's own constructor, where a virtual call already reaches this
    // buildContent; from the base constructor it would not.
    startContent(when);
}

void TraSetting::buildContent()
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons show "设置" until the first refresh.
    // One section's languages: a row of labels over a row of buttons.
    const auto addLanguages = [layout](QLabel*& sourceLabel, QLabel*& targetLabel, SearchButton*& source,
                                       SearchButton*& target, LanguageListWidgetType sourceType,
                                       LanguageListWidgetType targetType) {
        // The pointers come in by reference, so the lambda fills the page's members, which
        // retranslateLabels and refresh use later.
        sourceLabel = new QLabel;
        targetLabel = new QLabel;
        pageform::addRow(layout, sourceLabel, targetLabel, FormItem::FT_P2);
        source = new SearchButton(tr("设置"), sourceType);
        target = new SearchButton(tr("设置"), targetType);
        pageform::addRow(layout, source, target, FormItem::FT_P2);
    };

    // Voice translation.
    m_voiceTitle = sectionTitle();
    pageform::addRow(layout, m_voiceTitle, nullptr, FormItem::FT_P1);
    addLanguages(m_voiceSourceLabel, m_voiceTargetLabel, m_voiceSourceButton, m_voiceTargetButton, VI, VT);
    layout->addSpacing(30);

    // Selected-text translation: the heading carries its switch.
    m_selectionTitle = sectionTitle();
    m_selectionSwitch = pageform::optionSwitch(OptionKey::screenWord);
    m_selectionSwitch->setObjectName(QStringLiteral("screenwordSwitch"));
    // Connected after optionSwitch has returned, so nothing emitted while the switch is being
    // created can reach the slot and move the hook.
    connect(m_selectionSwitch, &el::Switch::stateChanged, this, &TraSetting::onSelectionSwitched);
    pageform::addRow(layout, m_selectionTitle, pageform::switchHolder(this, m_selectionSwitch), FormItem::FT_P1);
    addLanguages(m_selectionSourceLabel, m_selectionTargetLabel, m_selectionSourceButton, m_selectionTargetButton,
                 WI, WT);
    layout->addSpacing(30);

    // Screenshot translation and its shortcut.
    auto* heading = new QWidget;
    heading->setFixedHeight(40);
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    m_screenshotTitle = sectionTitle();
    headingLayout->addWidget(m_screenshotTitle);
    m_shortcutHint = new QLabel;
    m_shortcutHint->setStyleSheet(QStringLiteral(" font-size: 12px"));
    m_screenshotSwitch = pageform::optionSwitch(OptionKey::sysOcrKey);
    m_screenshotSwitch->setObjectName(QStringLiteral("sysocrkeySwitch"));
    // This switch only stores its option; no hook is touched here. Passing this as context ends
    // the connection together with the page.
    connect(m_screenshotSwitch, &el::Switch::stateChanged, this,
            [](int state) { Options::set(OptionKey::sysOcrKey, pageform::switchValue(state)); });
    pageform::addRow(layout, heading, pageform::switchHolder(this, m_screenshotSwitch), FormItem::FT_P1);
    layout->addSpacing(-10);
    pageform::addRow(layout, m_shortcutHint, nullptr, FormItem::FT_P3);
    layout->addSpacing(-10);
    addLanguages(m_screenshotSourceLabel, m_screenshotTargetLabel, m_screenshotSourceButton,
                 m_screenshotTargetButton, OI, OT);

    // The stretch takes the spare height, so the rows stay together at the top.
    layout->addStretch();
    addContentWidget(content, 60);
    // Must come last: it writes to the labels of all three sections without a null check.
    retranslateLabels();
}

void TraSetting::refresh()
{
    ensureContent();
    for (SearchButton* b : {m_screenshotSourceButton, m_screenshotTargetButton, m_selectionSourceButton,
                            m_selectionTargetButton, m_voiceSourceButton, m_voiceTargetButton})
        b->setupForType();
}

void TraSetting::retranslateLabels()
{
    m_voiceTitle->setText(tr("语音翻译设置"));
    m_selectionTitle->setText(tr("划词翻译设置"));
    m_screenshotTitle->setText(tr("截图翻译设置"));
    for (QLabel* source : {m_voiceSourceLabel, m_selectionSourceLabel, m_screenshotSourceLabel})
        source->setText(tr("识别语种"));
    for (QLabel* target : {m_voiceTargetLabel, m_selectionTargetLabel, m_screenshotTargetLabel})
        target->setText(tr("翻译语种"));
    m_shortcutHint->setText(tr("快捷键：Alt+x"));
}

void TraSetting::retranslate()
{
    // Needed before retranslateLabels, whose label pointers are null until the content is built.
    ensureContent();
    retranslateLabels();
    refresh();
}

bool TraSetting::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        if (hasContent()) {
            retranslate();
        } else {
            // The stored languages are repaired as the buttons would.
            for (LanguageListWidgetType type : {OI, OT, WI, WT, VI, VT})
                SearchButton::repairStoredLanguage(type);
        }
    }
    // The base sees the event in either case, the language change included.
    return StackedWidgetBase::event(e);
}

void TraSetting::onSelectionSwitched(int state)
{
    // Zero means off and any other state on. The option is stored first, so it holds the choice
    // even when the hook cannot be changed.
    Options::set(OptionKey::screenWord, pageform::switchValue(state));
    applyMouseHook(state != 0);
}
