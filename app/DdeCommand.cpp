/*
 * Cuts the path out of a shell open command and ignores what follows the closing quote.
 */
#include "app/DdeCommand.h"

namespace {

constexpr std::string_view kOpenPrefix = "[Open(\"";
constexpr size_t kMaxPathBytes = 259;

} // namespace

std::optional<std::string> ParseDdeOpenCommand(std::string_view command) {
    if (!command.starts_with(kOpenPrefix))
        return std::nullopt;
    command.remove_prefix(kOpenPrefix.size());
    const size_t quote = command.find('"');
    // With the prefix gone, the quote's position is the path's length: 259 passes, 260 fails.
    if (quote == std::string_view::npos || quote > kMaxPathBytes)
        return std::nullopt;
    return std::string(command.substr(0, quote));
}
