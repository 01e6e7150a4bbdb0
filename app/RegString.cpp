/*
 * Reads a machine-wide string and cuts it to the fixed limit.
 */
#include "app/RegString.h"

std::optional<std::string> ReadRegString(const CProfileStore& store, std::string_view section,
                                         std::string_view value) {
    std::optional<std::string> text = store.ReadValue(ProfileScope::machine, section, value);
    // 259 bytes pass whole, while 260 or more are cut to 259.
    if (text && text->size() >= kRegStringBytes)
        text->resize(kRegStringBytes - 1);
    return text;
}
