#pragma once
#include <QMetaEnum>
#include <QMetaType>
#include <QObject>

// X11's headers define None as a macro; keep the enumerator name usable.
#pragma push_macro("None")
#undef None

// Kind of a recognition result, shared by every recogniser, the dispatcher
// and the windows that show recognised text. The recognisers emit Continue,
// Confirm, Finish, ShowText, EndOfAudio and Error only.
namespace AsrResult {
Q_NAMESPACE
enum class QZASRResultType {
    None = 0,              // no result
    Continue = 1,          // provisional text that may still change
    Confirm = 2,           // a segment the service confirmed
    Finish = 3,            // the final text of the whole utterance
    Complete = 4,
    Cancel = 5,
    ShowText = 6,          // the running text recognised so far
    ShowTextMicrosoft = 7,
    ShowTextEmpty = 8,     // nothing was recognised
    EndOfAudio = 9,        // a long recording has delivered everything
    Error = 10,            // an error text or the nothing-said text
};
Q_ENUM_NS(QZASRResultType)
} // namespace AsrResult

using QZASRResultType = AsrResult::QZASRResultType;

// Registers the type with Qt's meta-type system under the names signals
// use ("QZASRResultType", "XFYunWebApiDomestic::QZASRResultType"), so that
// results travel through queued connections and signal spies. Idempotent.
void registerAsrResultType();

// The kind's name for log lines ("Finish", "Error", ...).
inline const char* asrResultTypeName(QZASRResultType type)
{
    const char* name = QMetaEnum::fromType<QZASRResultType>().valueToKey(int(type));
    return name ? name : "Unknown";
}

#pragma pop_macro("None")
