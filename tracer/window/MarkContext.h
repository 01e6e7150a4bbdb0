#pragma once
// What the parts of mark's window share: its prompts, its settings, its folders and the exchange
// with the design program; and what the tracing view asks of the main frame around it.

#include "platform/ProfileStore.h"
#include "platform/Prompter.h"
#include "tracer/window/MarkFolders.h"

#include <QRect>
#include <string>

class CScanner;

namespace mark {

class CMarkExchange;

struct CMarkContext {
    CPrompter& m_prompter;
    CProfileStore& m_profile;
    CMarkFolders m_folders;
    // The process's scanner, which keeps the chosen source for the run, and whether the scanner
    // driver's library was found at the start.
    CScanner* m_pScanner = nullptr;
    bool m_bTwainReady = false;
    // The exchange with the design program; none where the program serves none.
    CMarkExchange* m_pExchange = nullptr;
};

class CMarkViewHost {
public:
    // TRUE shows the conversion button, FALSE the button that returns to image editing.
    virtual void ShowImageButtons(bool bImageMode) = 0;
    virtual void SetFrameTitle(const std::string& strTitle) = 0;
    // The thickness unit of the settings may have changed.
    virtual void UnitChanged() = 0;
    // The brush button of the edit tool bar on the screen; empty when the bar is hidden.
    virtual QRect BrushButtonRect() const = 0;

protected:
    ~CMarkViewHost() = default;
};

} // namespace mark
