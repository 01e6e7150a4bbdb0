/*
 * Replaces the first placeholder in a copy of the text, which comes back unchanged when there is
 * none.
 */
#include "document/TextPlaceholder.h"

std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string result(text);
    if (const size_t nAt = result.find(placeholder); nAt != std::string::npos)
        result.replace(nAt, placeholder.size(), value);
    return result;
}
