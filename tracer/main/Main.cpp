// The mark program: the tracing program's start-up and event loop.

#include "platform/ProgramStart.h"
#include "tracer/window/MarkMain.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr CProgramUsage kUsage{"mark", R"(mark [-O<window>] [FILE.ZMK]
Traces pictures into outlines for the cutting plotter, and opens the data file (.ZMK) named.
  -O<window>  the number of the design program's window that started it (also /O<window>))",
                               "run it on a desktop"};

} // namespace

int main(int argc, char** argv) {
    // With argc 0 the range is empty; otherwise the program's own name is left out, so argc 3
    // gives two strings.
    const std::vector<std::string> programArgs(argv + std::min(argc, 1), argv + argc);
    // A value here is the exit code and ends the run before MarkMain, which otherwise gets argv
    // whole, name included.
    if (const std::optional<int> nExit = AnswerBeforeStart(kUsage, programArgs, std::cout, std::cerr))
        return *nExit;
    return mark::MarkMain(argc, argv);
}
