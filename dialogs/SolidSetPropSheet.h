#pragma once
// Fill Settings: the sheet around the Fill page, with OK and Cancel only. It opens on the page that
// was active when it last closed.

#include "platform/qt/InitDialog.h"

#include <cstdint>

class CGradationPage;
class QTabWidget;

class CSolidSetPropSheet : public CInitDialog {
public:
    static constexpr uint32_t kCaptionId = 690;

    CSolidSetPropSheet(uint32_t nCaptionId, QWidget* pParent, int nFirstPage = 0);

    CGradationPage& FillPage() { return *m_pFillPage; }
    int GetActivePage() const { return m_nActivePage; }

    void done(int nResult) override;

protected:
    void OnInitDialog() override;

private:
    QTabWidget* m_pTabs;
    CGradationPage* m_pFillPage;
    int m_nActivePage;
};
