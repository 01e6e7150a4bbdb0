/*
 * Answers an editing view's calls from plain public members, so a test can set an answer
 * beforehand and read what the view did afterwards. Requests to show line or fill attributes, run
 * a picker or post a command are appended in call order, while previews and context menus are
 * counted. Nothing is carried out: a posted command just waits in its list until a test looks at
 * it.
 */
#pragma once
// The main window's side of an editing view for tests: a clipboard, recorded bar updates and
// context menus, a printer on a fake printer service, and posted commands kept in order.

#include "model/DrawSelection.h"
#include "output/AppPrinter.h"
#include "platform/FakePrinterService.h"
#include "platform/MemoryProfileStore.h"
#include "view/ViewHost.h"

#include <vector>

class CFakeViewHost : public CViewHost {
public:
    // Hands out the member itself, so what the view puts on the clipboard is there for the test
    // and for a later paste.
    CDrawSelection& Clipboard() override { return m_clipboard; }
    void ShowLineAttributes(const CLineAttributes& line) override { m_lines.push_back(line); }
    void ShowFillAttributes(const CFillRecord& fill) override { m_fills.push_back(fill); }
    bool IsPrinterReady() const override { return m_bPrinterReady; }
    void SetPrinterReady(bool bReady) override { m_bPrinterReady = bReady; }
    CAppPrinter& Printer() override { return m_printer; }
    CProfileStore& Profile() override { return m_profile; }
    QWidget* MainWindow() override { return m_pMainWindow; }
    bool GetInsideMessagePrint() const override { return m_bInsideMessagePrint; }
    void SetInsideMessagePrint(bool bOn) override { m_bInsideMessagePrint = bOn; }
    int GetOutputTab() const override { return m_nOutputTab; }
    void SetOutputTab(int nTab) override { m_nOutputTab = nTab; }
    void PostCommand(uint32_t nID) override { m_posted.push_back(nID); }
    bool ShowOutputPreview(CKELMORNView& /*view*/) override {
        ++m_nPreviews;
        return true;
    }
    void PopupContextMenu(const QPoint& /*ptScreen*/, uint32_t nMenuId) override {
        ++m_nContextMenus;
        // Keeps just the latest menu; the counter tells whether there were several.
        m_nLastContextMenu = nMenuId;
    }
    std::array<uint32_t, 16> GetCustomColors() const override { return m_customColors; }
    // An index outside 0 to 3 throws, a negative one too, because the cast turns it into a huge
    // value.
    int32_t GetMetaFileColor(int nIndex) const override { return m_metaFileColors.at(size_t(nIndex)); }
    void SetCustomColors(const std::array<uint32_t, 16>& colors) override { m_customColors = colors; }
    std::string RunPicker(bool bShapes) override {
        m_pickers.push_back(bShapes);
        return m_strPicked;
    }

    CDrawSelection m_clipboard;
    QWidget* m_pMainWindow = nullptr;
    std::vector<CLineAttributes> m_lines;
    std::vector<CFillRecord> m_fills;
    int m_nContextMenus = 0;
    uint32_t m_nLastContextMenu = 0;
    std::array<uint32_t, 16> m_customColors{};
    std::array<int32_t, 4> m_metaFileColors{192, 49152, -1, -1};
    bool m_bPrinterReady = true;
    CFakePrinterService m_printers;
    // Built on m_printers, which must stay declared above it because members are initialised in
    // declaration order.
    CAppPrinter m_printer{m_printers};
    CMemoryProfileStore m_profile;
    bool m_bInsideMessagePrint = false;
    int m_nOutputTab = 0;
    std::vector<uint32_t> m_posted;
    int m_nPreviews = 0;
    // What the picker answers, and whether each one asked for shapes.
    std::string m_strPicked;
    std::vector<bool> m_pickers;
};
