#pragma once
#include "widgets/deferredcontent.h"
#include "widgets/dialogs/dialogkit.h"

class QEvent;
class QLabel;
class SearchButton;
namespace el {
class Switch;
}

// The translation settings page: the languages of voice, selected-text and
// screenshot translation and the switches of selected-text translation and
// of the screenshot shortcut. Selected-text translation runs exactly while
// its switch is on: the page installs the desktop's mouse hook when it is
// built with the switch on and whenever the user turns it on, and removes it
// otherwise; the hook follows the stored switch from the page's
// construction, whether its content is built then or later.
class TraSetting : public DeferredContent<StackedWidgetBase>
{
    Q_OBJECT
public:
    explicit TraSetting(QWidget* parent = nullptr, ContentBuild when = ContentBuild::Now);
    // Shows the stored languages again (on every visit).
    void refresh();
    void retranslate();

    el::Switch* selectionSwitch() const { return m_selectionSwitch; }
    el::Switch* screenshotSwitch() const { return m_screenshotSwitch; }
    // Language buttons: the voice translation's target, the selection's
    // target and the screenshot's source.
    SearchButton* voiceTargetButton() const { return m_voiceTargetButton; }
    SearchButton* selectionTargetButton() const { return m_selectionTargetButton; }
    SearchButton* screenshotSourceButton() const { return m_screenshotSourceButton; }

protected:
    bool event(QEvent* e) override;
    void buildContent() override;

private:
    void onSelectionSwitched(int state);
    // The texts of the labels (the buttons keep theirs).
    void retranslateLabels();

    QLabel* m_voiceTitle = nullptr;
    QLabel* m_voiceSourceLabel = nullptr;
    QLabel* m_voiceTargetLabel = nullptr;
    SearchButton* m_voiceSourceButton = nullptr;
    SearchButton* m_voiceTargetButton = nullptr;
    QLabel* m_selectionTitle = nullptr;
    QLabel* m_selectionSourceLabel = nullptr;
    QLabel* m_selectionTargetLabel = nullptr;
    SearchButton* m_selectionSourceButton = nullptr;
    SearchButton* m_selectionTargetButton = nullptr;
    QLabel* m_screenshotTitle = nullptr;
    QLabel* m_shortcutHint = nullptr;
    QLabel* m_screenshotSourceLabel = nullptr;
    QLabel* m_screenshotTargetLabel = nullptr;
    SearchButton* m_screenshotSourceButton = nullptr;
    SearchButton* m_screenshotTargetButton = nullptr;
    el::Switch* m_selectionSwitch = nullptr;
    el::Switch* m_screenshotSwitch = nullptr;
};
