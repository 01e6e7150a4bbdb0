#pragma once
// What the user sees of a running folder scan: the busy cursor (the interface stays usable) and, in
// the main frame's status bar, the loading text and the files done.

#include "platform/qt/ProgressBar.h"

#include <string>

class CBrowseScanProgress {
public:
    CBrowseScanProgress(const std::string& strFolder, int nFiles);
    CBrowseScanProgress(const CBrowseScanProgress&) = delete;
    CBrowseScanProgress& operator=(const CBrowseScanProgress&) = delete;
    ~CBrowseScanProgress();

    void SetFilesDone(int nFiles) { m_bar.SetPos(nFiles); }

private:
    bool m_bCursorShown = false;
    CProgressBar m_bar;
};
