#pragma once
// Reads or writes a settings block's values on the profile store through one list of keys, so that
// loading and saving cannot drift apart: a block names each value once, with its default.

#include "platform/ProfileStore.h"

#include <string>
#include <string_view>

class CProfileExchange {
public:
    static CProfileExchange Loading(const CProfileStore& store) { return CProfileExchange(store, nullptr); }
    static CProfileExchange Saving(CProfileStore& store) { return CProfileExchange(store, &store); }

    bool IsLoading() const { return m_pTarget == nullptr; }
    // False once a write has failed.
    bool AllWritten() const { return m_bAllWritten; }

    void Int(std::string_view section, std::string_view key, int& value, int def);
    void String(std::string_view section, std::string_view key, std::string& value, std::string_view def);
    // A value that is written but never read: loading sets it to the start value.
    void IntNotRead(std::string_view section, std::string_view key, int& value, int startValue);

private:
    CProfileExchange(const CProfileStore& source, CProfileStore* pTarget)
        : m_source(source), m_pTarget(pTarget) {}

    const CProfileStore& m_source;
    CProfileStore* m_pTarget;
    bool m_bAllWritten = true;
};
