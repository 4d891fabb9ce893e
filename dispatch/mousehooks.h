#pragma once
// What the dispatcher and the key dispatch ask of the mouse, answered by one
// MouseDevice. The functions hold the device by QPointer: once it is
// destroyed they answer as for no mouse (no model, not connected, no audio)
// and the recording calls do nothing.
#include "dispatch/funcontrolcenter.h"
#include "dispatch/keydispatch.h"

class MouseDevice;

FunControlCenter::MouseHooks mouseHooksOf(MouseDevice* mouse);
KeyDispatch::Mouse keyDispatchMouseOf(MouseDevice* mouse);
