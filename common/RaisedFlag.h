#pragma once

// Raises a flag for the lifetime of a scope and lowers it again on every way out, a throw included.
class CRaisedFlag {
public:
    explicit CRaisedFlag(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    CRaisedFlag(const CRaisedFlag&) = delete;
    CRaisedFlag& operator=(const CRaisedFlag&) = delete;
    ~CRaisedFlag() { m_bFlag = false; }

private:
    bool& m_bFlag;
};
