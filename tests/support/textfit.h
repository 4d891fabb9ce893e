#pragma once
// Texts cut by their boxes: the visible labels and buttons under a widget
// whose text needs more room than the widget has.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace textfit {

inline QString describe(QWidget* w, const QString& text, const QSize& need)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(name, text)
        .arg(need.width())
        .arg(need.height())
        .arg(w->width())
        .arg(w->height());
}

// A label's text: one line must fit its width and height; a wrapped text
// must fit the height its width gives.
inline bool labelCut(QLabel* label, QSize* need)
{
    if (label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return false;
    if (label->wordWrap()) {
        *need = QSize(label->width(), label->heightForWidth(label->width()));
        return need->height() > label->height();
    }
    *need = label->sizeHint();
    return need->width() > label->width() || need->height() > label->height();
}

// A button's text, with its icon and the style's padding. A push button is
// measured by the style (as QPushButton measures it), whatever size hint a
// subclass gives for its layout.
inline bool buttonCut(QAbstractButton* button, QSize* need)
{
    if (button->text().trimmed().isEmpty())
        return false;
    if (auto* push = qobject_cast<QPushButton*>(button))
        *need = push->QPushButton::sizeHint();
    else
        *need = button->sizeHint();
    return need->width() > button->width();
}

inline QStringList cutTexts(QWidget* root)
{
    QStringList cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        QSize need;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (labelCut(label, &need))
                cut << describe(w, label->text(), need);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (buttonCut(button, &need))
                cut << describe(w, button->text(), need);
        }
    }
    return cut;
}

} // namespace textfit
