#pragma once
#include <QMetaType>

// The scene of a task: which function the current recognition, translation
// or OCR result belongs to.
enum SENCE_TYPE : int {
    VOICE_INPUT = 0,
    VOICE_TRANSLATION = 1,
    VOICE_SEARCH = 2,
    AI_ASSISTANT = 3,
    SCREENSHOT_OCR = 4,
    SCREENSHOT_TRANSLATION = 5,
    WORD_TRANSLATION = 6,
    MEETING = 7,
};
Q_DECLARE_METATYPE(SENCE_TYPE)
