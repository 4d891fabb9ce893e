/*
 * Shows the stored language on a button and writes a new pick back to the options. A click opens a
 * LanguageListWidget, whose itemClicked signal leads to onItemClicked, which stores the code,
 * renews the text and closes the list. Call setupForType before the first pick: until then
 * m_optionKey holds the recognition key whatever m_type is. The repair is shared with the static
 * repairStoredLanguage, so both settle on the same code.
 */
#include "widgets/lang/searchbutton.h"
#include "base/options.h"

#include "widgets/lang/languagelistwidget.h"

#include <QDebug>
#include <QListWidgetItem>

namespace {

constexpr uint kGlyphGear = 0xf013;
const char kDialectCode[] = "16k_zh_dialect";

} // namespace

SearchButton::SearchButton(const QString& text, LanguageListWidgetType type)
    : el::Button(text, int(kGlyphGear), el::Button::BT_Default, el::Button::BS_Default)
    , m_type(type)
{
    connect(this, &QPushButton::clicked, this, &SearchButton::openLanguageWindow);
}

QString SearchButton::buttonTitle(int type)
{
    switch (type) {
    case VI: return tr("语音识别语种");
    case VT: return tr("语音翻译语种");
    case OI: return tr("截图识别语种");
    case OT: return tr("截图翻译语种");
    case WI: return tr("划词识别语种");
    case WT: return tr("划词翻译语种");
    default: return QString();
    }
}

void SearchButton::openLanguageWindow()
{
    // A closed window deletes itself, so repeated clicks do not pile up
    // hidden windows.
    auto* window = new LanguageListWidget(m_type, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &LanguageListWidget::itemClicked, this, &SearchButton::onItemClicked);
    // The guarded pointer turns null when the window is deleted, so languageWindow() does not
    // return a dangling pointer.
    m_window = window;
    window->show();
}

void SearchButton::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString code = item->data(kLanguageCodeRole).toString();
    qDebug().noquote() << "SearchButton：itemClicked" << item->text() << ";" << code;
    Options::set(m_optionKey, code);
    // For this code the display name is stored too, and setupForType later shows it in place of
    // the table's name.
    if (code == QLatin1String(kDialectCode))
        Options::set(OptionKey::dialect, item->text());
    const bool recognition = m_optionKey == QLatin1String(OptionKey::listenLang);
    // Only a recognition pick is a recognition language for the Azure engine.
    if (recognition && Options::azureEngine())
        Options::set(OptionKey::msCognition, code);
    if (recognition)
        Options::set(OptionKey::sourceLang, code);
    setText(item->text());
    // Through the signal, the sender is the list that was clicked; otherwise the latest window is
    // closed. WA_DeleteOnClose defers the deletion, so the sender outlives its own signal.
    if (auto* window = qobject_cast<QWidget*>(sender()))
        window->close();
    else if (m_window)
        m_window->close();
}

int SearchButton::storedLanguageRow(LanguageListWidgetType type, const LanguageTable& table)
{
    const QString key = languageOptionKey(type);
    const QString stored = Options::get(key);
    // When the table lists no language, for example because its file could not be opened, the
    // option is left untouched instead of being replaced by an empty code.
    const int row = findLanguageRow(table, stored);
    // A listed code is shown as it is and never rewritten.
    if (row > 0 || firstLanguageRow(table) <= 0)
        return row;
    // A stored code the table does not list is repaired: with the Azure
    // engine the recognition language comes back from mscognition; else
    // the same language under another spelling; else the first one.
    const QStringList codes = languageTableColumn(table, kLanguageCodeColumn);
    int chosen = -1;
    if (Options::azureEngine() && key == QLatin1String(OptionKey::listenLang)) {
        const QString ms = Options::get(OptionKey::msCognition);
        // The loop does not stop at a match, so among duplicate codes the last row is chosen.
        for (int i = 1; i < codes.size(); ++i) {
            if (!ms.isEmpty() && codes.at(i) == ms) {
                chosen = i;
                qDebug().noquote() << "chang to ms:" << codes.at(i);
            }
        }
    }
    if (chosen < 0) {
        // With "en" stored and only "en_US" listed, this finds the "en_US" row and the option is
        // rewritten to "en_US".
        const int match = findMatchingLanguageRow(table, stored);
        chosen = match > 0 ? match : firstLanguageRow(table);
    }
    Options::set(key, codes.value(chosen));
    return chosen;
}

void SearchButton::repairStoredLanguage(LanguageListWidgetType type)
{
    storedLanguageRow(type, loadLanguageTable(type));
}

void SearchButton::setupForType()
{
    m_optionKey = languageOptionKey(m_type);
    m_title = buttonTitle(m_type);

    // Read before storedLanguageRow, which may rewrite the option; the checks below need the value
    // as it was.
    const QString stored = Options::get(m_optionKey);
    const LanguageTable table = loadLanguageTable(m_type);
    const QStringList names =
        languageTableColumn(table, languageDisplayColumn(Options::get(OptionKey::sysLang)));
    const int row = storedLanguageRow(m_type, table);
    // Without a listed language the button shows a general caption.
    QString text = row > 0 ? names.value(row) : tr("设置");
    if (row > 0 && findLanguageRow(table, stored) == row)
        qDebug().noquote() << "选中的文字：" << text;

    if (stored == QLatin1String(kDialectCode)) {
        const QString dialect = Options::get(OptionKey::dialect);
        if (!dialect.isEmpty())
            text = dialect;
    }

    qDebug().noquote() << "select item：" << text;
    setText(text);
}
