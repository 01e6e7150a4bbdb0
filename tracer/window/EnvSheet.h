#pragma once
// The settings sheet "Einstellungen": the one page "Setup", OK and Abbrechen, no Apply. OK closes the
// sheet only when the page's entries pass.

#include "platform/qt/InitDialog.h"
#include "tracer/window/EnvEtcPage.h"

class CPrompter;

namespace mark {

class CEnvSheet : public CInitDialog {
public:
    CEnvSheet(CPrompter& prompter, QWidget* pParent = nullptr);

    CEnvEtcPage& Page() { return *m_pPage; }

    void accept() override;

protected:
    void OnInitDialog() override { m_pPage->OnInitDialog(); }

private:
    CEnvEtcPage* m_pPage;
};

} // namespace mark
