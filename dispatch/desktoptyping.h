#pragma once
#include "dispatch/typingqueue.h"

// The typing queue's actions on the desktop: the clipboard of the GUI
// application, Ctrl+V and Backspace injected into the focused window.
// Install them with TypingTaskQueue::setActions.
TypingTaskQueue::Actions desktopTypingActions();
