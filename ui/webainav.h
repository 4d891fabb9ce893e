#pragma once
#include "widgets/dialogs/dialogkit.h"

class QCefView;
class WebPageFrame;

// The AI navigation page: the maker's directory of AI services.
class WebAiNav : public StackedWidgetBase
{
    Q_OBJECT
public:
    explicit WebAiNav(QWidget* parent = nullptr);
    void reload();

    QCefView* view() const { return m_view; }
    WebPageFrame* frame() const { return m_frame; }

private:
    QCefView* m_view = nullptr;
    WebPageFrame* m_frame = nullptr;
};
