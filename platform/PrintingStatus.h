#pragma once
// The window side of a print job: the modeless printing-status dialog, whose Cancel sets
// g_bUserAbort, and the main window, which is disabled while the job runs.

#include <string>

class CPrintingStatus {
public:
    virtual ~CPrintingStatus() = default;

    virtual void EnableMainWindow(bool bEnable) = 0;
    // Shows the dialog at once with the document's title, the printer's name and the port line.
    virtual void Open(const std::string& strTitle, const std::string& strPrinter,
                      const std::string& strPortLine) = 0;
    virtual void SetPageText(const std::string& strText) = 0;
    virtual void Close() = 0;
};
