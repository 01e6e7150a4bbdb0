#pragma once
// One prepared statement of a connection: values are bound, never spliced into the text. Each run
// starts from a reset statement; a failure raises CDatabaseError with the statement's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class CSqlStatement {
public:
    // Prepares the text; a text the database cannot prepare (a table or column missing) raises.
    CSqlStatement(sqlite3* pDb, std::string_view text);
    CSqlStatement(const CSqlStatement&) = delete;
    CSqlStatement& operator=(const CSqlStatement&) = delete;
    ~CSqlStatement();

    // Resets the statement and clears its values; returns it for binding.
    CSqlStatement& Start();
    CSqlStatement& Bind(int nIndex, int64_t nValue);
    CSqlStatement& Bind(int nIndex, std::string_view text);

    // The next row: false once there are no more.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // The first column of the first row, nothing without rows; the statement is reset after it.
    std::optional<int64_t> FirstInt();

    int64_t ColumnInt(int nColumn) const;
    std::string ColumnText(int nColumn) const;
    const std::string& Text() const { return m_strText; }

private:
    [[noreturn]] void Fail() const;

    sqlite3* m_pDb;
    sqlite3_stmt* m_pStatement = nullptr;
    std::string m_strText;
};
