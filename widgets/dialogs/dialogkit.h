#pragma once
#include "widgets/el/button.h"

#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

class QHBoxLayout;
class QPropertyAnimation;
class QVBoxLayout;

// The base of the pages in the main window's page area.
class StackedWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit StackedWidgetBase(QWidget* parent = nullptr);
    void addContentWidget(QWidget* widget, int left);

protected:
    QVBoxLayout* m_pageLayout = nullptr;
};

// One labelled row of a settings page.
class FormItem : public QWidget
{
    Q_OBJECT
public:
    enum FormType { FT_P1 = 0, FT_P2, FT_P3 };
    Q_ENUM(FormType)

    FormItem(QWidget* left, QWidget* right, FormType type, int leftMinWidth = 0, int rightMinWidth = 0,
             QWidget* parent = nullptr);

    QWidget* row() const { return m_row; }

private:
    QWidget* m_row = nullptr;
};

// A key row: an icon, a text button and a secondary label.
class IconButton : public QWidget
{
    Q_OBJECT
public:
    enum IconButtonType { IBT_VOICE = 0, IBT_WHEEL, IBT_TRA, IBT_ASS, IBT_A, IBT_O, IBT_M, IBT_AI };
    Q_ENUM(IconButtonType)

    IconButton(const QString& text, IconButtonType type, QWidget* parent = nullptr);

    void setTexts(const QString& buttonText, const QString& labelText);
    void setIconType(IconButtonType type);
    void showText(const QString& text);
    void setButtonText(const QString& text);

    // Resource path of a type's icon; values outside the enum get the voice icon.
    static QString iconPath(int type);

    QLabel* iconLabel() const { return m_iconLabel; }
    el::Button* textButton() const { return m_textButton; }
    QLabel* textLabel() const { return m_textLabel; }

signals:
    void rightClick();

private:
    QLabel* m_iconLabel = nullptr;
    el::Button* m_textButton = nullptr;
    QLabel* m_textLabel = nullptr;
    QWidget* m_row = nullptr;
};

// A navigation entry with an icon-font glyph.
class ImageButton : public el::Button
{
    Q_OBJECT
public:
    ImageButton(const QString& text, const QString& glyphName, const QColor& colour);

    void setActive();
    void setInactive();
    void setButtonText(const QString& text);
    void setPaddingLeft(int pixels);

    QVariantMap glyphOptions() const { return m_options; }
    static QString styleSheetFor(int paddingLeft);

private:
    void rebuildIcon();

    QVariantMap m_options;
    QString m_glyphName;
    QRgb m_colour;
};

// The rounded pop-up menu.
class CustomMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CustomMenu(QWidget* parent = nullptr);
};

// A hint label that fades out and closes.
class tipsDlg : public QLabel
{
    Q_OBJECT
public:
    explicit tipsDlg(QWidget* parent = nullptr);
    void startFade();
    QPropertyAnimation* animation() const { return m_animation; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QPropertyAnimation* m_animation = nullptr;
};

// A picture label that keeps the picture's aspect ratio at 95 % of its size.
class AspectRatioPixmapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AspectRatioPixmapLabel(QWidget* parent = nullptr);
    void setPixmap(const QPixmap& pixmap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    QPixmap m_pixmap;
};
