/*
 * Builds a modal message box and runs it to a result. The constructor nests a shadowed background
 * widget in a translucent window and stacks header, message and button rows on it; addButton()
 * then fills the last row. Every button ends the dialog through done() with its enum value, which
 * exec() hands back through showMessage() to information() and question().
 */
#include "widgets/el/messagebox.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/frameshadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace el {

FrameShadow* addFrameShadow(QWidget* widget)
{
    // The shadow is a child of the widget, so callers need not keep or delete the pointer.
    return new FrameShadow(widget, QColor(0, 0, 0, 64), QPoint(0, 2), 14);
}

QIcon closeGlyphIcon()
{
    QVariantMap options;
    options.insert(QStringLiteral("color"), QColor(QStringLiteral("#909399")));
    options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409EFF")));
    return Awesome::instance()->icon(fa::fa_solid, 0xf00d, options);
}

ElMessageBox::ElMessageBox(const QIcon& icon, const QString& title, const QString& text, QWidget* parent,
                           int minWidth, int minHeight)
    : FramelessWindow<QDialog>(true, parent, true), m_minWidth(minWidth), m_minHeight(minHeight)
{
    // Without a selector this rule also reaches the child widgets, which is why the close button
    // below sets its own transparent background.
    setStyleSheet(QStringLiteral("border-radius: 4px;background-color: #fff;"));

    // The widgets are created without a parent; the layouts give them one once they are attached
    // to the window.
    m_messageLabel = new QLabel;
    m_messageLabel->setTextInteractionFlags(Qt::TextInteractionFlags(
        style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_messageLabel->setOpenExternalLinks(true);
    m_messageLabel->setStyleSheet(
        QStringLiteral("QLabel { font-family: Microsoft YaHei; font-size: 14px; color: #606266}"));

    m_iconLabel = new QLabel;
    m_iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!icon.isNull())
        m_iconLabel->setPixmap(icon.pixmap(24, 24));

    m_titleLabel = new QLabel(title);
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel { font-family: Microsoft YaHei; font-size: 18px; color: #303133}"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget;
    outer->addWidget(background);
    // A drag starts just on these two widgets themselves; a press on the title label, for example,
    // does not match.
    setTitleBarWidgets({background, m_messageLabel});
    addFrameShadow(background);

    auto* column = new QVBoxLayout(background);

    auto* header = new QHBoxLayout;
    header->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    m_closeButton = new QPushButton;
    m_closeButton->setFlat(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setIcon(closeGlyphIcon());
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 0px }"));
    // An auto-default button in a dialog can take over the default role when focused; the close
    // button must not.
    m_closeButton->setAutoDefault(false);
    swallowEnterIn(m_closeButton);
    // done() makes exec() return Close, which is 16, and not the 0 of a rejection.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { done(Close); });
    header->addWidget(m_closeButton, 0, Qt::AlignRight);
    column->addLayout(header);

    m_messageRow = new QHBoxLayout;
    m_messageRow->setContentsMargins(15, 10, 15, 10);
    m_messageRow->addWidget(m_iconLabel);
    m_iconLabel->setVisible(!icon.isNull());
    m_messageRow->addWidget(m_messageLabel);
    column->addLayout(m_messageRow);

    m_buttonRow = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right edge.
    m_buttonRow->addStretch();
    column->addLayout(m_buttonRow);

    if (!title.isEmpty() || !text.isEmpty()) {
        setWindowTitle(title);
        m_messageLabel->setText(text);
        const Qt::TextFormat fmt = m_messageLabel->textFormat();
        // Rich text wraps, while plain text keeps its own line breaks and widens the box instead.
        m_messageLabel->setWordWrap(fmt == Qt::RichText
                                    || (fmt == Qt::AutoText && Qt::mightBeRichText(text)));
    }

    // The layout stays inside these margins, so the background sits 14 pixels in from the window's
    // edge and the shadow gets drawn in the space around it.
    setContentsMargins(14, 14, 14, 14);
    setMinimumSize(m_minWidth, m_minHeight);
    setModal(true);
}

// Buttons line up from left to right in call order. A second call with the same value adds another
// button, but button() then finds the later one.
Button* ElMessageBox::addButton(StandardButton which, const QString& text)
{
    auto* b = new Button(text, Button::BT_Primary, Button::BS_Default);
    m_buttonRow->addWidget(b);
    m_buttons.insert(which, b);
    swallowEnterIn(b);
    connect(b, &QPushButton::clicked, this, [this, which] { done(which); });
    return b;
}

int ElMessageBox::showMessage(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                              StandardButtons buttons, StandardButton defaultButton,
                              const QMap<StandardButton, QString>& buttonTexts)
{
    ElMessageBox box(icon, title, text, parent, 400, 200);
    // This list sets the order on screen, whatever the order of the flags: Ok | Cancel is 0x22 and
    // gives Cancel on the left, Ok on the right.
    for (StandardButton which : {Cancel, Close, No, Yes, Ok}) {
        if (!buttons.testFlag(which))
            continue;
        // A value missing from the map gives an empty caption.
        Button* b = box.addButton(which, buttonTexts.value(which));
        // If defaultButton is not among the buttons, none is made default or focused here.
        if (which == defaultButton) {
            b->setDefault(true);
            b->setFocus();
        }
    }
    return box.exec();
}

int ElMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                              const QString& buttonText)
{
    // The null icon hides the icon label.
    return showMessage(parent, QIcon(), title, text, Ok, Ok, {{Ok, buttonText}});
}

int ElMessageBox::question(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                           const QString& cancelText)
{
    QVariantMap options;
    options.insert(QStringLiteral("color"), QColor(QStringLiteral("#e6a23c")));
    options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#e6a23c")));
    const QIcon icon = Awesome::instance()->icon(fa::fa_solid, 0xf059, options);
    // Cancel is the default. Compare the result with Ok (2): Cancel returns 32 and the close glyph
    // 16, so a test for non-zero would take both as consent.
    return showMessage(parent, icon, title, text, StandardButtons(Ok) | Cancel, Cancel,
                       {{Ok, okText}, {Cancel, cancelText}});
}

} // namespace el
