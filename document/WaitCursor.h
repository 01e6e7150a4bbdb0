#pragma once

#include "document/DocumentHost.h"

// The host's wait cursor for a scope, when asked for.
class CWaitCursor {
public:
    explicit CWaitCursor(CDocumentHost& host, bool bShow = true) : m_host(host), m_bShow(bShow) {
        if (m_bShow)
            m_host.BeginWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() {
        if (m_bShow)
            m_host.EndWaitCursor();
    }

private:
    CDocumentHost& m_host;
    bool m_bShow;
};
