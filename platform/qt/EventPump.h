#pragma once
// A wait that keeps the interface alive: the events of the thread are handled meanwhile.

#include <functional>

// Handles events until the condition holds (true) or the time is up (false).
bool PumpEventsUntil(const std::function<bool()>& done, int nTimeoutMs);
