#include "view/KELMORNView.h"

#include "common/DecimalSeparator.h"
#include "common/NumberText.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "document/KELMORNDoc.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "output/GridDrawing.h"
#include "output/RegMarkPainter.h"
#include "output/RegMarkSettings.h"
#include "platform/DeviceContext.h"
#include "platform/qt/CmdUI.h"
#include "view/OutlineExchange.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint32_t kWidthLabelId = 40100;
constexpr uint32_t kHeightLabelId = 40101;
constexpr double kMmPerInch = 25.4;
constexpr uint32_t kGridLineColor = 0xC0C0C0;

// The value in parts of 1 / nParts, truncated; the tiny lift keeps 30.0 from showing as 29.9
// after the binary arithmetic of the conversion.
int64_t Parts(double dValue, int nParts) {
    const double dScaled = dValue * nParts;
    return static_cast<int64_t>(std::trunc(dScaled + std::copysign(1e-6, dScaled)));
}

// The sign goes in front on its own, so that -0.5 does not show as 0.5.
std::string FixedText(int64_t nParts, int nParts10, int nDigits) {
    char szText[40];
    std::snprintf(szText, sizeof szText, "%s%lld.%0*lld", nParts < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(nParts) / nParts10), nDigits,
                  static_cast<long long>(std::llabs(nParts) % nParts10));
    return szText;
}

std::string WithLocaleSeparator(std::string strText) {
    std::replace(strText.begin(), strText.end(), '.', GetDecimalSeparator());
    return strText;
}

std::string SizeText(double dMm, int nUnit) {
    const double dValue = nUnit == 1 ? TruncateToStep(MmToInch(dMm, 1000), 1000) : TruncateToStep(dMm, 100);
    return WithLocaleSeparator(FormatNumberText(std::fabs(dValue), nUnit == 1 ? 2 : 1));
}

} // namespace

CKELMORNView::CKELMORNView(CKELMORNDoc& doc) : m_doc(doc) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnUpdateCommand(ID_INDICATOR_POSITION, [this](CCmdUI& cmdUI) {
        // Nothing until the pointer has been over the page: the view of a document still opening
        // is hidden and knows no pointer.
        if (!isVisible() || !m_bPointerSeen) {
            cmdUI.SetText({});
            return;
        }
        cmdUI.SetText(PositionText(ClientToDoc(m_ptLastMouse), GetSettingsContext().m_nSettingUnit));
    });
    for (const auto& [nID, nLabelId] :
         {std::pair{ID_INDICATOR_WIDTH, kWidthLabelId}, std::pair{ID_INDICATOR_HEIGHT, kHeightLabelId}}) {
        OnUpdateCommand(nID, [this, nID, nLabelId](CCmdUI& cmdUI) {
            CSelectionPosition position;
            if (CollectSelection(&position, false) == 0) {
                cmdUI.SetText({});
                return;
            }
            const double dMm = nID == ID_INDICATOR_WIDTH ? position.m_dWidth : position.m_dHeight;
            cmdUI.SetText(LoadString(nLabelId) + SizeText(dMm, GetSettingsContext().m_nSettingUnit));
        });
    }
    CreateToolCommands();
    CreateWeldCommands();
    CreateSettingsCommands();
    CreateEditCommands();
    CreateAnchorCommands();
    CreateDisplayCommands();
    CreateOutputCommands();
    CreateAttributeCommands();
    CreateTextSettingsCommands();
    CreatePrintCommands();
    CreateSettingsRunnerCommands();
    CreateImageTurnCommands();
    CreateImportCommands();
    CreateScanCommands();
    CreateOutlineCommands();
    CreateTemplateCommands();
}

CKELMORNView::~CKELMORNView() {
    // Neither events nor the main window, which may be going too, are for a view that goes: the
    // close alone ends the exchange.
    CloseOutlineModule();
}

bool CKELMORNView::IsSelectionInOverlay() const {
    return GetToolState() == ToolState::creating || m_bDragging || m_bKeyMove;
}

void CKELMORNView::OnInitialUpdate() {
    ResetPageExtents();
}

void CKELMORNView::OnActivateView(bool bActivate) {
    m_bActive = bActivate;
    // The frame empties the attribute bars for an activated view; the hand stays with its view.
    if (!bActivate)
        m_bHandMode = m_bHandDrag = false;
}

void CKELMORNView::ResetPageExtents() {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    int32_t nWidth = output.m_paper.m_nWidth; // hundredths of a millimetre
    int32_t nHeight = output.m_paper.m_nHeight;
    if (output.m_bLandscape)
        std::swap(nWidth, nHeight);
    for (CDrawPage* pPage :
         {static_cast<CDrawPage*>(&m_doc.m_page), static_cast<CDrawPage*>(&m_doc.m_selection)}) {
        pPage->m_ptExtMin = pPage->m_ptLimMin = {0.0, 0.0};
        pPage->m_ptExtMax = pPage->m_ptLimMax = {nWidth * 0.01, nHeight * 0.01};
    }
    m_doc.m_jobSettings.m_output.m_dDocWidth = nWidth * 0.01;
    m_doc.m_jobSettings.m_output.m_dDocHeight = nHeight * 0.01;
    SetDocSize(nWidth * 10, nHeight * 10);
    ZoomToFit();
}

std::string CKELMORNView::PositionText(CDevicePoint ptDoc, int nUnit) const {
    const double dX = ptDoc.x * 0.001;
    const double dY = m_doc.m_jobSettings.m_output.m_dDocHeight - ptDoc.y * 0.001;
    // Appended, not concatenated: g++ 12 at -O3 sees a false overlap in " " + text.
    std::string strText(" ");
    if (nUnit == 1)
        strText.append(FixedText(Parts(dX / kMmPerInch, 100), 100, 2))
            .append(", ")
            .append(FixedText(Parts(dY / kMmPerInch, 100), 100, 2));
    else
        strText.append(FixedText(Parts(dX, 10), 10, 1)).append(", ").append(FixedText(Parts(dY, 10), 10, 1));
    return WithLocaleSeparator(std::move(strText));
}

void CKELMORNView::OnDraw(CDeviceContext& dc) {
    // A print job is drawing the same pages.
    if (m_doc.m_bPrinting)
        return;
    const double dZoom = GetZoom();
    const double dScale = dZoom * 1000; // pixels per millimetre
    const CDeviceSize client = GetClientSize();
    const CDeviceRect rcVisible = ClientToLogicalRect({0, 0, client.cx, client.cy});
    m_doc.m_page.SetClipRect(rcVisible);
    m_doc.m_selection.SetClipRect(rcVisible);

    const CDevicePoint ptOrigin = DocToPixels({kDocMargin, kDocMargin});
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const CDevicePoint ptPage{ptOrigin.x - rcVisible.left, ptOrigin.y - rcVisible.top};
    const CDeviceRect rcPage{0, 0, static_cast<int32_t>(std::ceil(output.m_dDocWidth * dScale)),
                             static_cast<int32_t>(std::ceil(output.m_dDocHeight * dScale))};
    const CDeviceRect rcPageShown{ptPage.x, ptPage.y, ptPage.x + rcPage.right, ptPage.y + rcPage.bottom};
    DrawGrid(&dc, m_doc.m_jobSettings.m_grid, rcPageShown, {0, 0, client.cx, client.cy}, kGridLineColor,
             dScale);
    DrawPageFrame(dc, rcPageShown, kPageFrameColor, kPageShadowPixels);
    DrawCarrierMark(dc, rcPageShown, dScale);

    m_doc.m_page.m_nOutputMode = CDrawPage::omScreen;
    // In Clip Image mode the images' clip outlines are drawn with them.
    m_doc.m_page.m_bShowTraceResults = m_doc.m_selection.m_bShowTraceResults = m_bClipImage;
    m_doc.m_page.SetDrawingStop([this] { return RepaintShouldStop(); });
    m_doc.m_page.DrawAllForOutput(dc, dZoom, ptOrigin, 0, false);
    m_doc.m_page.SetDrawingStop({});

    const CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    const CDeviceRect rcMarks = GetRegMarkRect(rcPage, dZoom, marks, std::nullopt);
    if (m_bShowRegMarks) {
        RegMarkPaint paint;
        paint.dPixelsPerMm = dScale;
        paint.dPixelsPerMicron = dZoom;
        paint.nOffsetX = ptPage.x;
        paint.nOffsetY = ptPage.y;
        paint.rcMedia = rcPage;
        paint.rcMarks = rcMarks;
        paint.rcTile = rcPage;
        paint.bLandscape = output.m_bLandscape != 0;
        // The white-out and hatch first, then the marks' strokes over them.
        paint.bWhiteOut = paint.bHatch = true;
        DrawRegMarks(dc, marks, paint);
        DrawPageCutArea(dc, rcPageShown, rcMarks, dScale);
        paint.bWhiteOut = paint.bHatch = false;
        paint.bDrawLines = true;
        DrawRegMarks(dc, marks, paint);
    } else {
        DrawPageCutArea(dc, rcPageShown, rcMarks, dScale);
    }
    // A creation or a drag lives in the overlay alone, so that the erasing draws meet only
    // themselves.
    if (!IsSelectionInOverlay())
        m_doc.m_selection.DrawAll(dc, dZoom, ptOrigin, 0);
    m_doc.m_page.m_bShowTraceResults = m_doc.m_selection.m_bShowTraceResults = false;
    DrawPrintArea(dc, rcPageShown, dScale);

    m_doc.m_page.SetClipRect(std::nullopt);
    m_doc.m_selection.SetClipRect(std::nullopt);
}
