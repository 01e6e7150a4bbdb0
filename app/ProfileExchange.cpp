/*
 * Moves single values between a settings block and the store, the direction being fixed when the
 * exchange is made.
 */
#include "app/ProfileExchange.h"

void CProfileExchange::Int(std::string_view section, std::string_view key, int& value, int def) {
    if (IsLoading())
        value = m_source.GetInt(ProfileScope::user, section, key, def);
    else if (!m_pTarget->WriteInt(section, key, value))
        m_bAllWritten = false;
}

void CProfileExchange::String(std::string_view section, std::string_view key, std::string& value,
                              std::string_view def) {
    if (IsLoading())
        value = m_source.GetString(ProfileScope::user, section, key, def);
    else if (!m_pTarget->WriteString(section, key, value))
        m_bAllWritten = false;
}

void CProfileExchange::IntNotRead(std::string_view section, std::string_view key, int& value,
                                  int startValue) {
    // Saving goes through Int, so a failed write is noted there too; the start value plays no part
    // then.
    if (IsLoading())
        value = startValue;
    else
        Int(section, key, value, startValue);
}
