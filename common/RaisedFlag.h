#pragma once

// Raises a flag for the lifetime of a scope and lowers it again on every way out, a throw included;
// a flag an outer scope raised stays raised for the rest of that scope.
class CRaisedFlag {
public:
    explicit CRaisedFlag(bool& bFlag) : m_bFlag(bFlag), m_bWasRaised(bFlag) { m_bFlag = true; }
    CRaisedFlag(const CRaisedFlag&) = delete;
    CRaisedFlag& operator=(const CRaisedFlag&) = delete;
    ~CRaisedFlag() { m_bFlag = m_bWasRaised; }

private:
    bool& m_bFlag;
    bool m_bWasRaised;
};
