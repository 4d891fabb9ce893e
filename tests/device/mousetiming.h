#pragma once
// For tests: MouseDevice intervals short enough for runs against the
// virtual receiver.
#include "device/mousedevice.h"

inline MouseDevice::Timing fastMouseTiming()
{
    MouseDevice::Timing t;
    t.answer = 800;
    t.bleAnswer = 300;
    t.battery = 400;
    t.batteryVoltage = 100;
    t.batteryLong = 60000;
    t.keyRelease = 40;
    t.followUp = 10;
    t.arrival = 10;
    t.endOfAudio = 50;
    t.endOfAudioAnswer = 300;
    t.bleLost = 1;
    return t;
}
