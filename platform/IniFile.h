#pragma once
// An INI file held as its lines, so that a change rewrites one line and keeps every other byte of
// the file as it was (line endings, comments, blank lines, spacing, unknown lines).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CIniFile {
public:
    // The line ending of lines added to a file that has none of its own yet.
    enum class LineEnd { crlf, lf };

    explicit CIniFile(LineEnd newFileLineEnd = LineEnd::crlf);

    // One value of a file: nothing when the file cannot be read or has no such key.
    static std::optional<std::string> ReadValue(const std::filesystem::path& path, std::string_view section,
                                                std::string_view key);
    // One change to a file: load, set and save; FALSE when any of them fails.
    static bool WriteValue(const std::filesystem::path& path, std::string_view section, std::string_view key,
                           std::string_view value, LineEnd newFileLineEnd);

    // Replaces the content with the file's; a missing file gives an empty content. FALSE when the
    // file exists but cannot be read (the content is then empty).
    bool Load(const std::filesystem::path& path);

    // The value of the first matching key of the section, trimmed and without one pair of
    // enclosing quotes; nothing when the section or the key is missing.
    std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;

    // Sets the value of the first matching key in place, or adds the key at the end of its
    // section, or the section at the end of the file. FALSE (nothing changed) for names or values
    // that the file could not give back: an empty or padded key, a key holding "=" or starting with
    // ";" or "[", a padded section or one holding "]", line breaks anywhere.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);

    // The text to store so that GetValue gives the value back unchanged: a value with leading or
    // trailing blanks, or in quotes of its own, goes in a pair of quotes.
    static std::string ExactValue(std::string_view value);

    // Writes the content to a temporary file in the target's folder and renames it over the
    // target, so that a failed write leaves the old file whole. A symbolic link is written through.
    bool Save(const std::filesystem::path& path) const;

private:
    struct CLine {
        std::string m_strText; // without its line ending
        std::string m_strEnd;  // "\r\n", "\n", "\r", or empty for a last line without one
    };

    void Parse(std::string_view text);
    std::string Text() const;
    std::string_view LineText(size_t index) const;
    std::string NewLineEnd() const;
    void InsertLine(size_t index, std::string text);

    LineEnd m_newFileLineEnd;
    std::vector<CLine> m_lines;
};
