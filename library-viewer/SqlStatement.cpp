/*
 * Turns SQLite's C calls into a statement object in which a failed prepare, bind or step ends in
 * Fail. A caller goes through Start, Bind and then Step, Run or FirstInt, and reads columns only
 * while Step has just returned true.
 */
#include "library-viewer/SqlStatement.h"

#include "library-viewer/DatabaseError.h"

#include <sqlite3.h>

// When preparing fails, SQLite leaves the handle null, so nothing leaks although the destructor
// does not run after a throwing constructor.
CSqlStatement::CSqlStatement(sqlite3* pDb, std::string_view text) : m_pDb(pDb), m_strText(text) {
    if (sqlite3_prepare_v2(pDb, m_strText.c_str(), static_cast<int>(m_strText.size()), &m_pStatement,
                           nullptr) != SQLITE_OK)
        Fail();
}

CSqlStatement::~CSqlStatement() {
    sqlite3_finalize(m_pStatement);
}

CSqlStatement& CSqlStatement::Start() {
    sqlite3_reset(m_pStatement);
    sqlite3_clear_bindings(m_pStatement);
    return *this;
}

CSqlStatement& CSqlStatement::Bind(int nIndex, int64_t nValue) {
    if (sqlite3_bind_int64(m_pStatement, nIndex, nValue) != SQLITE_OK)
        Fail();
    return *this;
}

CSqlStatement& CSqlStatement::Bind(int nIndex, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need only live for this call.
    if (sqlite3_bind_text(m_pStatement, nIndex, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        Fail();
    return *this;
}

bool CSqlStatement::Step() {
    const int nResult = sqlite3_step(m_pStatement);
    if (nResult == SQLITE_ROW)
        return true;
    if (nResult != SQLITE_DONE)
        Fail();
    return false;
}

void CSqlStatement::Run() {
    while (Step()) {
    }
}

std::optional<int64_t> CSqlStatement::FirstInt() {
    std::optional<int64_t> value;
    if (Step())
        value = ColumnInt(0);
    // The value is read first, since a reset ends the row; the reset also ends the read that an
    // unfinished statement would hold open.
    sqlite3_reset(m_pStatement);
    return value;
}

int64_t CSqlStatement::ColumnInt(int nColumn) const {
    return sqlite3_column_int64(m_pStatement, nColumn);
}

std::string CSqlStatement::ColumnText(int nColumn) const {
    // SQL NULL gives a null pointer and so an empty string. The byte count is asked for after the
    // text, so it measures the UTF-8 form.
    const auto* pText = sqlite3_column_text(m_pStatement, nColumn);
    return pText ? std::string(reinterpret_cast<const char*>(pText),
                               static_cast<size_t>(sqlite3_column_bytes(m_pStatement, nColumn)))
                 : std::string();
}

void CSqlStatement::Fail() const {
    const std::string strMessage = sqlite3_errmsg(m_pDb);
    // A failed step leaves the statement to be reset before its next run, which Start does.
    throw CDatabaseError(strMessage, m_strText);
}
