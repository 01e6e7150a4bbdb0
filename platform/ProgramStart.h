#pragma once
// What every program of the suite answers on the terminal before it starts its work: --help and
// --version, and, for a window program, that there is no display to show its window on (the window
// system's own failure would abort the program with a misleading advice).

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct CProgramUsage {
    std::string_view m_name;  // the program file's name
    std::string_view m_usage; // what follows "Usage: " on --help: the synopsis line, then the switches
    // What a window program advises when there is no display; empty for a program without a window.
    std::string_view m_noDisplayAdvice;
};

// The exit code when the program ends before its work, nothing when it goes on:
// - "--help" or "--version" among the arguments (after the program's name): the text on out, 0;
// - a window program without a display: one line "<name>: no graphical display (...); <advice>" on
//   err, 1.
std::optional<int> AnswerBeforeStart(const CProgramUsage& usage, const std::vector<std::string>& args,
                                     std::ostream& out, std::ostream& err);

// True when the window system can be reached: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM
// names a platform of the user's choice.
bool HasDisplay();
