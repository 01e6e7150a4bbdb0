#pragma once
// An application object with a main frame and one template of the fake document, for the
// framework's tests.

#include "platform/qt/Application.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/tests/FakeDocument.h"
#include "platform/qt/tests/QtTestApp.h"

class CTestFrameworkApp : public CApplication {
public:
    template <typename TView = CFakeView> static std::unique_ptr<CTestFrameworkApp> Make(CFakeLog& log) {
        TestApp();
        auto pApp = std::make_unique<CTestFrameworkApp>();
        pApp->SetMainFrame(std::make_unique<CMdiFrame>());
        pApp->m_pTemplate = pApp->AddDocTemplate(std::make_unique<CDocTemplate>(
            102, "\nKELMOR\nKELMOR", std::make_unique<CFakeFactory<TView>>(log)));
        pApp->GetMainFrame()->show();
        return pApp;
    }

    CDocTemplate* m_pTemplate = nullptr;
};
