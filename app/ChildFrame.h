#pragma once
// The child frame of a design document: its title is the document's, with " *" while the
// document is modified.

#include "platform/qt/MdiChild.h"

#include <string>

class CChildFrame : public CMdiChild {
public:
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 120;

    CChildFrame();

    void UpdateFrameTitle(const std::string& strTitle, bool bModified);
};
