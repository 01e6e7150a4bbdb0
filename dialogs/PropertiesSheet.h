#pragma once
// The object properties sheet: the position page under a caption, with OK and Cancel only. The
// page's check decides whether OK closes it.

#include "dialogs/PropertiesPositionPage.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <cstdint>

class QTabWidget;

class CPropertiesSheet : public CInitDialog {
public:
    static constexpr uint32_t kPositionCaptionId = 750;

    CPropertiesSheet(uint32_t nCaptionId, QWidget* pParent, CPrompter& prompter, int nFirstPage = 0);

    CPropertiesPositionPage& PositionPage() { return *m_pPosition; }
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QTabWidget* m_pTabs;
    CPropertiesPositionPage* m_pPosition;
    int m_nFirstPage;
};
