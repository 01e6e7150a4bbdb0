/*
 * Exchanges the contents of two sets by swapping members, so no drawing object is copied.
 */
#include "document/EditSets.h"

#include "model/DrawObject.h"
#include "model/DrawSelection.h"
#include "model/RectObject.h"

#include <utility>

void SwapSetContents(CDrawSelection& a, CDrawSelection& b) noexcept {
    a.m_objects.swap(b.m_objects);
    a.m_pFrame.swap(b.m_pFrame);
    std::swap(a.m_nOrderMode, b.m_nOrderMode);
}
