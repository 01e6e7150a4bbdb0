/*
 * Splits an INI file into lines that each keep their own line ending, and joins them again
 * unchanged for saving. Load fills m_lines through Parse; GetValue and SetValue then scan them
 * with the same Classify, so that both agree on what a line means; Save writes what Text joins.
 * The static ReadValue and WriteValue run this on an object of their own, so nothing is kept from
 * one call to the next.
 */
#include "platform/IniFile.h"

#include "platform/NoCase.h"
#include "platform/WholeFile.h"

namespace {

constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    // A string of blanks alone must leave here: first is npos, and substr would throw on it.
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsPlainLine(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
}

bool IsQuoted(std::string_view s) {
    // The size is tested first because front() and back() need a character, and because a lone
    // quote would otherwise count as both ends of a pair.
    return s.size() >= 2 && s.front() == s.back() && (s.front() == '"' || s.front() == '\'');
}

std::string_view Unquote(std::string_view s) {
    return IsQuoted(s) ? s.substr(1, s.size() - 2) : s;
}

// What one line means: a section header, a key with its value, or anything else (blank lines,
// comments, lines without "="), which lookups pass over.
struct CLineMeaning {
    enum Kind { other, section, key } m_kind = other;
    std::string_view m_name;
    std::string_view m_value;
};

CLineMeaning Classify(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';')
        return {};
    if (t.front() == '[') {
        const size_t close = t.find(']');
        // A header without "]" runs to the end of the line, so "[Main" names the section Main;
        // text after the first "]" is ignored.
        return {CLineMeaning::section,
                Trim(t.substr(1, close == std::string_view::npos ? close : close - 1)),
                {}};
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty())
        return {};
    // The first "=" splits the line: "a = b=c" gives the key "a" and the value "b=c". A later ";"
    // does not start a comment, so "a=1 ; x" has the value "1 ; x".
    return {CLineMeaning::key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Counts a line without "=" as content, although Classify calls it other, so that SetValue puts a
// new key below it but above the blank and comment lines that end a block.
bool IsContent(std::string_view text) {
    const std::string_view t = Trim(text);
    return !t.empty() && t.front() != ';';
}

} // namespace

CIniFile::CIniFile(LineEnd newFileLineEnd) : m_newFileLineEnd(newFileLineEnd) {}

std::optional<std::string> CIniFile::ReadValue(const std::filesystem::path& path, std::string_view section,
                                               std::string_view key) {
    CIniFile ini;
    if (!ini.Load(path))
        return std::nullopt;
    return ini.GetValue(section, key);
}

bool CIniFile::WriteValue(const std::filesystem::path& path, std::string_view section, std::string_view key,
                          std::string_view value, LineEnd newFileLineEnd) {
    CIniFile ini(newFileLineEnd);
    // The chain stops at the first failure: a file that could not be read is not overwritten with
    // the empty content left by Load.
    return ini.Load(path) && ini.SetValue(section, key, value) && ini.Save(path);
}

bool CIniFile::Load(const std::filesystem::path& path) {
    std::string text;
    const WholeFileRead result = ReadWholeFile(path, text);
    // Parsed whatever the result, so that no line of an earlier Load stays behind.
    Parse(text);
    return result != WholeFileRead::failed;
}

void CIniFile::Parse(std::string_view text) {
    m_lines.clear();
    while (!text.empty()) {
        const size_t brk = text.find_first_of("\r\n");
        if (brk == std::string_view::npos) {
            m_lines.push_back({std::string(text), {}});
            break;
        }
        // "\r\n" counts as one line ending. With "a\r\nb", brk is 1 and endLength 2, which leaves
        // "b" to be stored with an empty ending.
        const size_t endLength =
            (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1;
        m_lines.push_back({std::string(text.substr(0, brk)), std::string(text.substr(brk, endLength))});
        text.remove_prefix(brk + endLength);
    }
}

std::string CIniFile::Text() const {
    std::string text;
    for (const CLine& line : m_lines)
        text += line.m_strText + line.m_strEnd;
    return text;
}

std::string_view CIniFile::LineText(size_t index) const {
    std::string_view text = m_lines[index].m_strText;
    // The mark is hidden from Classify, which would otherwise miss a header on the first line, but
    // stays in m_strText and so is saved again.
    if (index == 0 && text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    return text;
}

std::optional<std::string> CIniFile::GetValue(std::string_view section, std::string_view key) const {
    bool bInSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const CLineMeaning meaning = Classify(LineText(i));
        // Each header switches the flag anew, so a section split into several blocks is searched
        // in all of them, and keys above the first header belong to no section.
        if (meaning.m_kind == CLineMeaning::section)
            bInSection = EqualsNoCase(meaning.m_name, section);
        else if (bInSection && meaning.m_kind == CLineMeaning::key && EqualsNoCase(meaning.m_name, key))
            return std::string(Unquote(meaning.m_value));
    }
    return std::nullopt;
}

bool CIniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const bool bKeyReadable = !key.empty() && Trim(key) == key && key.find('=') == std::string_view::npos &&
                              key.front() != ';' && key.front() != '[';
    const bool bSectionReadable = Trim(section) == section && section.find(']') == std::string_view::npos;
    if (!bKeyReadable || !bSectionReadable || !IsPlainLine(section) || !IsPlainLine(key) ||
        !IsPlainLine(value))
        return false;

    // Either the key's line, whose text up to the value stays (the key's spelling and the spacing),
    // or the place after the last content line of the section's first block.
    bool bInSection = false;
    bool bInFirstBlock = false;
    std::optional<size_t> lastOfSection;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view text = LineText(i);
        const CLineMeaning meaning = Classify(text);
        if (meaning.m_kind == CLineMeaning::section) {
            bInSection = EqualsNoCase(meaning.m_name, section);
            // Only the first block with this name takes a new key, yet the scan goes on, as a
            // later block may already hold the key.
            bInFirstBlock = bInSection && !lastOfSection;
            if (bInFirstBlock)
                lastOfSection = i;
            continue;
        }
        if (!bInSection)
            continue;
        if (meaning.m_kind == CLineMeaning::key && EqualsNoCase(meaning.m_name, key)) {
            // The stored line is edited, not the view from LineText, so that a leading byte order
            // mark survives. For "Size =  10" and the value "20", valueStart is 8 and the result
            // "Size =  20"; with nothing after the "=", the value is appended.
            std::string& line = m_lines[i].m_strText;
            const size_t valueStart = line.find_first_not_of(kBlanks, line.find('=') + 1);
            line = line.substr(0, valueStart == std::string::npos ? line.size() : valueStart) +
                   std::string(value);
            return true;
        }
        if (bInFirstBlock && IsContent(text))
            lastOfSection = i;
    }
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    if (lastOfSection) {
        InsertLine(*lastOfSection + 1, keyLine);
        return true;
    }
    // A blank line sets the new section off, unless the content is empty or already ends in one.
    if (!m_lines.empty() && !Trim(m_lines.back().m_strText).empty())
        InsertLine(m_lines.size(), {});
    InsertLine(m_lines.size(), std::string("[").append(section).append("]"));
    InsertLine(m_lines.size(), keyLine);
    return true;
}

// GetValue strips only one pair of quotes, so a value that is itself "a" in quotes is stored with
// two pairs and comes back with its own.
std::string CIniFile::ExactValue(std::string_view value) {
    if (Trim(value) == value && !IsQuoted(value))
        return std::string(value);
    return std::string("\"").append(value).append("\"");
}

std::string CIniFile::NewLineEnd() const {
    for (const CLine& line : m_lines)
        if (!line.m_strEnd.empty())
            return line.m_strEnd;
    return m_newFileLineEnd == LineEnd::crlf ? "\r\n" : "\n";
}

void CIniFile::InsertLine(size_t index, std::string text) {
    const std::string end = NewLineEnd();
    // A last line without an ending gets one first, or "a=1" and an added "b=2" would be saved as
    // "a=1b=2".
    if (index > 0 && m_lines[index - 1].m_strEnd.empty())
        m_lines[index - 1].m_strEnd = end;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), CLine{std::move(text), end});
}

bool CIniFile::Save(const std::filesystem::path& path) const {
    return WriteWholeFileSafely(path, Text());
}
