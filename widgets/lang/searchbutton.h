#pragma once
#include "widgets/lang/languagelistwidget.h"
#include "widgets/lang/languagetable.h"
#include "base/options.h"

#include "widgets/el/button.h"

#include <QPointer>

class QListWidgetItem;

// Button of the settings pages that shows the chosen language of one list
// type, opens a LanguageListWidget on click and stores the user's pick.
class SearchButton : public el::Button
{
    Q_OBJECT
public:
    SearchButton(const QString& text, LanguageListWidgetType type);

    // Sets key and title for the type and shows the stored language. Writes
    // only to repair a stored code that the type's table does not list.
    void setupForType();
    // That repair alone, without a button.
    static void repairStoredLanguage(LanguageListWidgetType type);

    LanguageListWidgetType type() const { return m_type; }
    QString optionKey() const { return m_optionKey; }
    QString titleText() const { return m_title; }
    // The list window opened by the last click, while it is open.
    LanguageListWidget* languageWindow() const { return m_window; }

    // Button title of a type ("" outside the enum), translated.
    static QString buttonTitle(int type);

public slots:
    void onItemClicked(QListWidgetItem* item);

private slots:
    void openLanguageWindow();

private:
    // The table row of the type's stored language, after the repair; 0 or
    // less when the table lists no language.
    static int storedLanguageRow(LanguageListWidgetType type, const LanguageTable& table);

    LanguageListWidgetType m_type;
    QString m_optionKey = QString::fromLatin1(OptionKey::listenLang);
    QString m_title;
    QPointer<LanguageListWidget> m_window;
};
