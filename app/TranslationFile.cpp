/*
 * Reads the file line by line into a map from id to unescaped text. Malformed lines are passed
 * over without an error, and a readable file with no valid line gives an empty map rather than
 * nothing.
 */
#include "app/TranslationFile.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace {

std::string Unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            // Both characters are consumed together, so an escaped backslash followed by n stays a
            // backslash and an n. Unknown pairs and a lone backslash at the end are kept as
            // written.
            if (next == 'n' || next == 't' || next == '\\') {
                result += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

} // namespace

std::optional<std::unordered_map<uint32_t, std::string>>
ReadTranslationFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::unordered_map<uint32_t, std::string> texts;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        // The first '=' divides the line: "12=a=b" gives id 12 and the text "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        uint32_t nId = 0;
        const char* pFirst = line.data();
        const char* pLast = pFirst + equals;
        const auto [pEnd, error] = std::from_chars(pFirst, pLast, nId);
        // The number must fill the whole part before '=', so "12 =x", "=x" and ids beyond 32 bits
        // are skipped.
        if (error != std::errc{} || pEnd != pLast)
            continue;
        // A repeated id keeps its last text.
        texts[nId] = Unescape(std::string_view(line).substr(equals + 1));
    }
    // The loop also ends at a read error; the partial map is then dropped.
    if (in.bad())
        return std::nullopt;
    return texts;
}
