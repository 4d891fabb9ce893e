#pragma once
#include <QObject>

namespace QZASR {
Q_NAMESPACE
enum QZASRResultType { None = 0, Continue, Confirm, Finish, Complete, Cancel, ShowText, ShowTextMicrosoft, ShowTextEmpty, EndOfAudio, Error };
Q_ENUM_NS(QZASRResultType)
}

using QZASR::QZASRResultType;
