#pragma once
// The texts the result dialog would show: its text areas that are visible
// within it.
#include "dispatch/tradialogue.h"

#include <QStringList>
#include <QTextEdit>

inline QStringList resultDialogTexts()
{
    QStringList texts;
    const auto dialog = TraDialogue::instance();
    for (QTextEdit* e : dialog->findChildren<QTextEdit*>())
        if (e->isVisibleTo(dialog.data()))
            texts << e->toPlainText();
    return texts;
}
