#pragma once
#include "widgets/dialogs/dialogkit.h"

#include <QString>

class QCefView;
class WebPageFrame;

// The help page: the maker's help articles, following the connected mouse's
// model and the interface language.
class WebHelp : public StackedWidgetBase
{
    Q_OBJECT
public:
    explicit WebHelp(QWidget* parent = nullptr);
    void reload();
    // The article of the connected mouse's model; the same model, an empty
    // one or "unknown" change nothing.
    void setModel(const QString& model);
    void showProductArticle();
    void showAiArticle();
    // The current model's article again, in the interface language.
    void refreshLanguage();

    QString model() const { return m_model; }
    QCefView* view() const { return m_view; }
    WebPageFrame* frame() const { return m_frame; }

private:
    void navigate(const QString& path);
    void showModelArticle();

    QCefView* m_view = nullptr;
    WebPageFrame* m_frame = nullptr;
    QString m_model = QStringLiteral("ZE08");
};
