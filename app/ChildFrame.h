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

protected:
    // A new frame fills the document area.
    void showEvent(QShowEvent* pEvent) override;

private:
    bool m_bPlaced = false;
};
