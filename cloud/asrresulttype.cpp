/*
 * Registers one enum with Qt under two names, once per process, through a static initialiser.
 */
#include "cloud/asrresulttype.h"

void registerAsrResultType()
{
    static const bool done = [] {
        qRegisterMetaType<QZASRResultType>("QZASRResultType");
        qRegisterMetaType<QZASRResultType>("XFYunWebApiDomestic::QZASRResultType");
        return true;
    }();
    Q_UNUSED(done)
}
