#pragma once
// The folder of the user's run-time files (the single-instance locks and sockets).

#include <filesystem>
#include <string_view>

// $XDG_RUNTIME_DIR/<maker>, or <temporary folder>/<maker>-<uid> when the variable is unset. The
// folder is made when missing and kept user-only; empty when it cannot be made, is no folder of
// its own (a link, say) or belongs to another user, so that nothing of another user is trusted.
std::filesystem::path UserRuntimeFolder(std::string_view maker);
