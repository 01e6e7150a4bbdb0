// The ORLINDO program: opens a folder and everything below it to all users.

#include "permissions/GrantAllUsers.h"
#include "permissions/Orlindo.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return RunOrlindo(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), kSetfaclProgram,
                      std::cerr);
}
