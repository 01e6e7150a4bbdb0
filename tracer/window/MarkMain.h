#pragma once
// The mark program's main: the Qt application, the start and the event loop until the program
// ends. A test program may add what runs once the program has started.

#include <functional>

namespace mark {

class CMarkApp;

int MarkMain(int argc, char** argv, const std::function<void(CMarkApp&)>& onStarted = {});

} // namespace mark
