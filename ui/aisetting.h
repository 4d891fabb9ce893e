#pragma once
#include "widgets/deferredcontent.h"
#include "widgets/dialogs/dialogkit.h"

#include <QString>

class FunControlCenter;
class QEvent;
class QLabel;
class SearchButton;
namespace el {
class Select;
class Switch;
} // namespace el

// The voice settings page: punctuation, recognition language, the search
// engine of voice search and the typing mode of voice input. Every change is
// written at once; building the page writes no option, except that a stored
// recognition language the language table does not list is repaired (with
// the page, whenever its content is built). It is the first page the main
// window builds, so it creates the dispatcher.
class AiSetting : public DeferredContent<StackedWidgetBase>
{
    Q_OBJECT
public:
    explicit AiSetting(QWidget* parent = nullptr, ContentBuild when = ContentBuild::Now);
    // Shows the stored recognition language again (on every visit).
    void refresh();
    void retranslate();

    // Data of the engine entries, in order: Baidu, Google, Bing, Yahoo.
    static QStringList engineData();
    // The engine entry of a stored searchnetstr: the entry with exactly that
    // data; Bing for an empty value (voice search then uses Bing's address);
    // -1 for any other value, which no entry shows.
    static int engineIndex(const QString& stored);

    el::Switch* punctuationSwitch() const { return m_punctuationSwitch; }
    SearchButton* languageButton() const { return m_languageButton; }
    el::Select* engineSelect() const { return m_engineSelect; }
    el::Select* typingModeSelect() const { return m_typingModeSelect; }

protected:
    bool event(QEvent* e) override;
    void buildContent() override;

private:
    void onTypingModeChanged(int index);
    void onEngineChanged(int index);

    QLabel* m_recognitionTitle = nullptr;
    QLabel* m_punctuationLabel = nullptr;
    SearchButton* m_languageButton = nullptr;
    QLabel* m_languageLabel = nullptr;
    QLabel* m_searchTitle = nullptr;
    el::Select* m_engineSelect = nullptr;
    QLabel* m_engineLabel = nullptr;
    QLabel* m_inputTitle = nullptr;
    el::Select* m_typingModeSelect = nullptr;
    QLabel* m_typingModeLabel = nullptr;
    FunControlCenter* m_dispatcher = nullptr;  // process-wide, not owned
    el::Switch* m_punctuationSwitch = nullptr;
};
