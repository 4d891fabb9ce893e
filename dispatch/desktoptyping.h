#pragma once
#include "dispatch/typingqueue.h"

// The typing queue's actions on the desktop: the clipboard of the GUI
// application, the paste keys of the focused window (Ctrl+V, or a
// terminal's) and Backspace injected into it.
// Install them with TypingTaskQueue::setActions.
TypingTaskQueue::Actions desktopTypingActions();
