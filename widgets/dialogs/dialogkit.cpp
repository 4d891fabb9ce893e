/*
 * Provides the small widgets that pages and menus are put together from; they are largely
 * independent of each other. FormItem and IconButton arrange their parts in an inner row widget
 * inside a margin-free outer layout. ImageButton keeps its glyph colours in an options map:
 * setActive and setInactive change the map and then have the icon rebuilt from it. tipsDlg runs
 * one opacity animation that ends by closing the label, and the picture label keeps the unscaled
 * picture so that each resize can scale afresh.
 */
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/switch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>

StackedWidgetBase::StackedWidgetBase(QWidget* parent) : QWidget(parent)
{
    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
}

void StackedWidgetBase::addContentWidget(QWidget* widget, int left)
{
    // These margins lie inside the widget and replace those it had; its own layout starts within
    // them, so left acts as the page's indent.
    widget->setContentsMargins(left, 10, 20, 0);
    m_pageLayout->addWidget(widget);
}

// The type sets the row's height and indent: FT_P1 is 40 high with a blue bar at the edge, FT_P3
// is 20 high, and other types are 34 high, both of the latter indented by 20. Either side may be
// null. Where a label is styled here, the new sheet replaces the one it had.
FormItem::FormItem(QWidget* left, QWidget* right, FormType type, int leftMinWidth, int rightMinWidth,
                   QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(680);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("FormItem"));
    outer->addWidget(m_row);
    auto* rowLayout = new QHBoxLayout(m_row);

    if (type == FT_P1) {
        m_row->setFixedHeight(40);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QLabel;
        bar->setStyleSheet(QStringLiteral("background-color: #409eff; width: 3px; max-height: 16px;"));
        bar->setAlignment(Qt::AlignCenter);
        rowLayout->addWidget(bar);
        if (auto* l = qobject_cast<QLabel*>(left)) {
            l->setFixedHeight(40);
            l->setStyleSheet(QStringLiteral("font-size: 16px"));
        }
        if (right)
            right->setFixedHeight(40);
    } else if (type == FT_P3) {
        m_row->setFixedHeight(20);
        rowLayout->setContentsMargins(20, 0, 0, 0);
    } else {
        m_row->setFixedHeight(34);
        rowLayout->setContentsMargins(20, 0, 0, 0);
        if (auto* l = qobject_cast<QLabel*>(left))
            l->setStyleSheet(QStringLiteral("font-size: 14px;"));
        if (auto* r = qobject_cast<QLabel*>(right))
            r->setStyleSheet(QStringLiteral("font-size: 14px"));
    }

    if (left) {
        left->setMinimumWidth(leftMinWidth);
        rowLayout->addWidget(left);
    }
    // Pushes the two sides to opposite edges; added even when one is missing, so a lone right
    // widget still sits at the right.
    rowLayout->addStretch();
    if (right) {
        // A switch keeps its own width, so rightMinWidth has no effect on it.
        if (!qobject_cast<el::Switch*>(right))
            right->setMinimumWidth(rightMinWidth);
        rowLayout->addWidget(right);
    }
}

QString IconButton::iconPath(int type)
{
    // IBT_VOICE has no case of its own: it keeps this initial name, as unknown values do.
    const char* name = "icon_voice.png";
    switch (type) {
    case IBT_WHEEL:
        name = "icon_wheel.png";
        break;
    case IBT_TRA:
        name = "icon_trans.png";
        break;
    case IBT_ASS:
    case IBT_A:
        name = "icon_Akey.png";
        break;
    case IBT_O:
        name = "icon_search.png";
        break;
    case IBT_M:
        name = "icon_Mkey.png";
        break;
    case IBT_AI:
        name = "icon_AIkey.png";
        break;
    default:
        break;
    }
    return QStringLiteral(":/resources/icons/") + QLatin1String(name);
}

IconButton::IconButton(const QString& text, IconButtonType type, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(36);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget;
    outer->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(20, 0, 0, 0);

    m_iconLabel = new QLabel;
    m_iconLabel->setFixedSize(30, 30);
    // Writes to m_iconLabel, so the label must exist by now.
    setIconType(type);
    row->addWidget(m_iconLabel);

    m_textButton = new el::Button(text, el::Button::BT_Default, el::Button::BS_Default);
    m_textButton->setFixedHeight(30);
    m_textButton->setStyleSheet(QStringLiteral("QPushButton {"
                                               "border: none; border-radius: 12px;"
                                               "font-size:14px;"
                                               "padding: 0px;"
                                               "}"
                                               "QPushButton:hover {"
                                               "background: rgba(75, 151, 247, 0.3);"
                                               "}"));
    // An ordinary click on the text button is passed on as the row's rightClick signal.
    connect(m_textButton, &QPushButton::clicked, this, &IconButton::rightClick);
    row->addWidget(m_textButton);

    m_textLabel = new QLabel;
    m_textLabel->setFixedHeight(30);
    m_textLabel->setStyleSheet(
        QStringLiteral("font-size:14px;color: rgb(75, 151, 247); padding: 0px 0px 0px 10px;"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->hide();
    row->addWidget(m_textLabel);
    row->addStretch();
}

void IconButton::setTexts(const QString& buttonText, const QString& labelText)
{
    m_textButton->setText(buttonText);
    m_textLabel->setText(labelText);
}

void IconButton::setIconType(IconButtonType type)
{
    m_iconLabel->setPixmap(QIcon(iconPath(type)).pixmap(30, 30));
}

// Swaps the button for the label. The swap is one-way: setTexts and setButtonText change the texts
// afterwards, but not which of the two is visible, so the row no longer offers anything to click.
void IconButton::showText(const QString& text)
{
    m_textLabel->setText(text);
    m_textButton->hide();
    m_textLabel->show();
}

void IconButton::setButtonText(const QString& text)
{
    m_textButton->setText(text);
}

QString ImageButton::styleSheetFor(int paddingLeft)
{
    // Only the middle piece goes through arg(): 20 gives "padding-left: 20px;", still inside the
    // first rule. The checked rule comes after the hover rule, so a checked entry stays blue under
    // the mouse.
    return QStringLiteral("QPushButton {font-family: Microsoft YaHei; font-size: 16px;"
                          "border: none; background: rgb(250, 250, 250); border-radius: 8px;color: #000;"
                          " text-align: left;spacing: 10px;")
        + QStringLiteral(" padding-left: %1px;").arg(paddingLeft)
        + QStringLiteral("}"
                         "QPushButton:hover {"
                         "background: rgba(75, 151, 247, 0.3);"
                         "}"
                         "QPushButton:checked {"
                         "background: rgb(75, 151, 247);color: #fff;"
                         "}");
}

// The space before the text sets it off from the icon. m_colour remembers the normal glyph colour,
// because setActive overwrites the one in m_options and setInactive has to restore it.
ImageButton::ImageButton(const QString& text, const QString& glyphName, const QColor& colour)
    : el::Button(QStringLiteral(" ") + text, BT_Default, BS_Default, nullptr),
      m_glyphName(glyphName),
      m_colour(colour.rgb())
{
    setContentsMargins(0, 0, 0, 0);
    m_options.insert(QStringLiteral("color"), colour);
    m_options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409EFF")));
    m_options.insert(QStringLiteral("color-selected"), QColor(QStringLiteral("#409EFF")));
    rebuildIcon();
    setIconSize(QSize(24, 24));
    setFixedHeight(40);
    setStyleSheet(styleSheetFor(20));
}

// Must run after each change to m_options, as the button otherwise goes on showing the icon made
// with the former colours.
void ImageButton::rebuildIcon()
{
    // Entries without a glyph (the help sub-entries) have no icon.
    if (m_glyphName.isEmpty())
        return;
    setIcon(el::Awesome::instance()->icon(m_glyphName, m_options));
}

void ImageButton::setActive()
{
    // Exclusive before checked, so that checking unchecks the other entries.
    setCheckable(true);
    // Unchecks only sibling buttons that are auto-exclusive too. An entry unchecked this way keeps
    // its white glyph until its own setInactive is called.
    setAutoExclusive(true);
    setChecked(true);
    m_options.insert(QStringLiteral("color"), QColor(Qt::white));
    m_options.insert(QStringLiteral("color-active"), QColor(Qt::white));
    rebuildIcon();
}

void ImageButton::setInactive()
{
    // Exclusivity goes first, since Qt refuses to uncheck the checked button of an exclusive
    // group. Checkable goes last, so that a click on an inactive entry does not check it by
    // itself.
    setAutoExclusive(false);
    setChecked(false);
    setCheckable(false);
    m_options.insert(QStringLiteral("color"), QColor(m_colour));
    m_options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409EFF")));
    rebuildIcon();
}

void ImageButton::setButtonText(const QString& text)
{
    setText(QStringLiteral(" ") + text);
}

void ImageButton::setPaddingLeft(int pixels)
{
    setStyleSheet(styleSheetFor(pixels));
}

CustomMenu::CustomMenu(QWidget* parent) : QMenu(parent)
{
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Lets the corners outside the 10-pixel radius show what is behind the menu; otherwise the
    // window's rectangle would be visible around the rounded border.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral(
        "QMenu { background-color: #FFFFFF; border: 1px solid #EBEEF5; border-radius: 10px; padding: 8px 4px;"
        " font-family: 'Microsoft YaHei'; font-size: 14px; color: #303133; }"
        "QMenu::item { padding: 10px 28px 10px 28px; margin: 2px 6px; border-radius: 6px;"
        " background-color: transparent; }"
        "QMenu::item:selected { background-color: #ECF5FF; color: #409EFF; }"
        "QMenu::item:disabled { color: #C0C4CC; }"
        "QMenu::separator { height: 1px; background: #EBEEF5; margin: 6px 14px; }"));
}

tipsDlg::tipsDlg(QWidget* parent) : QLabel(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("background-color: rgba(70, 70, 70, 200); color: white; padding: 12px 24px;"
                                 " border-radius: 15px;min-width: 150px; min-height: 40px;"));
    setMinimumSize(150, 40);
    setAlignment(Qt::AlignCenter);
    setText(tr("设备还未通信，不能使用语音"));
    // Invisible until startFade sets the opacity to the animation's start value of 1.
    setWindowOpacity(0);
    m_animation = new QPropertyAnimation(this, "windowOpacity", this);
    m_animation->setDuration(3000);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    // Emitted only when the fade reaches its end, not when startFade stops it midway, so a restart
    // does not close the label.
    connect(m_animation, &QPropertyAnimation::finished, this, &QWidget::close);
}

// Does not show the label; the caller does that. Closing merely hides it by default, so the same
// label can be shown and faded again.
void tipsDlg::startFade()
{
    // start() does nothing on a running animation, so it is stopped first to begin again at full
    // opacity.
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    m_animation->start();
}

void tipsDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setText(tr("设备还未通信，不能使用语音"));
    QLabel::changeEvent(event);
}

AspectRatioPixmapLabel::AspectRatioPixmapLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // The label takes whatever size its layout gives. If the picture's size counted, each scaled
    // picture would feed back into the layout and the label could not shrink below it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(1, 1);
}

// QLabel::setPixmap is not virtual: a call through a QLabel pointer bypasses this method, and the
// next resize brings back the picture kept in m_pixmap.
void AspectRatioPixmapLabel::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    // Set unscaled first, because rescale returns early for a null picture or an unsized label; a
    // null picture thus clears the label.
    QLabel::setPixmap(pixmap);
    rescale();
}

void AspectRatioPixmapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void AspectRatioPixmapLabel::rescale()
{
    if (m_pixmap.isNull() || !size().isValid())
        return;
    const int dpr = qRound(devicePixelRatioF());
    // The target is in device pixels. A 200 by 100 label at ratio 2 gives 380 by 190, so a square
    // picture becomes 190 by 190 pixels and, with the ratio set on it, covers 95 by 95 on screen.
    // A fractional ratio is rounded to a whole one.
    const QSize target(qRound(width() * 0.95) * dpr, qRound(height() * 0.95) * dpr);
    if (target.isEmpty())
        return;
    QPixmap scaled = m_pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    QLabel::setPixmap(scaled);
}
