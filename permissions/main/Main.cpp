// The ORLINDO program: opens a folder and everything below it to all users.

#include "permissions/GrantAllUsers.h"
#include "permissions/Orlindo.h"
#include "platform/ProgramStart.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr CProgramUsage kUsage{"ORLINDO",
                               R"(ORLINDO FOLDER
Gives all users read and write access to the folder and everything below it, and to what is made
there later. Exit code 0 when the grant was made, else 1 with the reason.)",
                               {}}; // no window: no display needed

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    if (const std::optional<int> nExit = AnswerBeforeStart(kUsage, args, std::cout, std::cerr))
        return *nExit;
    return RunOrlindo(args, kSetfaclProgram, std::cerr);
}
