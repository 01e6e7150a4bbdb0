/*
 * Answers the terminal switches and the display check before a program starts its work, in a fixed
 * order: help, version, display. A number is the exit code to end with; an empty result means go
 * on.
 */
#include "platform/ProgramStart.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsSet(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    // A variable that is set to an empty text counts as unset.
    return pszValue && *pszValue;
}

bool Has(const std::vector<std::string>& args, std::string_view arg) {
    return std::find(args.begin(), args.end(), arg) != args.end();
}

} // namespace

std::optional<int> AnswerBeforeStart(const CProgramUsage& usage, const std::vector<std::string>& args,
                                     std::ostream& out, std::ostream& err) {
    if (Has(args, "--help")) {
        out << "Usage: " << usage.m_usage << "\n"
            << "  --help     show this help and end\n"
            << "  --version  show the version and end\n"
            << std::flush;
        return 0;
    }
    if (Has(args, "--version")) {
        out << usage.m_name << " " << VOLTARI_VERSION << "\n" << std::flush;
        return 0;
    }
    // The switches are answered above, so they work without a display too.
    if (!usage.m_noDisplayAdvice.empty() && !HasDisplay()) {
        err << usage.m_name << ": no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
            << usage.m_noDisplayAdvice << "\n"
            << std::flush;
        return 1;
    }
    return std::nullopt;
}

bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}
