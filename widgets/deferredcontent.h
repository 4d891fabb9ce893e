#pragma once
#include <QWidget>

#include <functional>

// When a widget's content is built: with the widget, or when the widget is
// first shown (for pages the user may never open, so that they cost
// nothing at start).
enum class ContentBuild { Now, OnFirstShow };

// A widget whose content is built by buildContent(), either in its
// constructor or just before it first becomes visible (or when ensureContent
// is called earlier, for whoever needs the content before). The derived
// class ends its constructor with startContent(when). Until the content is
// built, the widgets it makes do not exist.
template <class Base>
class DeferredContent : public Base
{
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        // Built while still hidden, so the content is shown with the widget.
        if (visible)
            ensureContent();
        Base::setVisible(visible);
    }

    void ensureContent()
    {
        if (m_state != Waiting)
            return;
        m_state = Built;
        buildContent();
    }
    bool hasContent() const { return m_state == Built; }

protected:
    // The content; runs once.
    virtual void buildContent() = 0;
    void startContent(ContentBuild when)
    {
        m_state = Waiting;
        if (when == ContentBuild::Now)
            ensureContent();
    }

private:
    enum State { Constructing, Waiting, Built };
    State m_state = Constructing;
};

// A plain widget whose content a function builds (as DeferredContent).
class DeferredWidget : public DeferredContent<QWidget>
{
public:
    DeferredWidget(std::function<void()> build, ContentBuild when, QWidget* parent = nullptr)
        : DeferredContent(parent), m_build(std::move(build))
    {
        startContent(when);
    }

protected:
    void buildContent() override { m_build(); }

private:
    std::function<void()> m_build;
};
