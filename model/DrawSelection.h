#pragma once

#include "model/DrawPage.h"

#include <cstdint>

// A page of working copies: the document's selection and undo sets and the clipboard.
class CDrawSelection : public CDrawPage {
public:
    enum OrderMode : int32_t { omNone = 0, omBringToFront = 1, omSendToBack = 2 };

    bool m_bEditsPending = false; // the copies hold edits not yet written back
    int32_t m_nEditCounter = 0;
    int32_t m_nOrderMode = omNone; // applies to the next write-back
};
