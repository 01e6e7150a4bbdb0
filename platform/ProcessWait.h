#pragma once
// The wait for a started program while the interface stays alive.

#include "platform/ChildProcess.h"

#include <functional>

// Waits for the program to end: between looks at it, pump handles the interface's waiting events.
// When abortRequested turns true the program is ended and the wait reports ProcessEnd::aborted, so
// that a program that hangs never holds the interface for ever.
CProcessExit WaitPumping(CChildProcess& process, const std::function<void()>& pump,
                         const std::function<bool()>& abortRequested);
