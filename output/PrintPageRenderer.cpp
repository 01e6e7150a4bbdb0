#include "output/PrintPageRenderer.h"

#include "model/DrawSelection.h"
#include "output/JobSettings.h"
#include "output/PixelRound.h"
#include "output/RegMarkPainter.h"
#include "platform/DeviceContext.h"

#include <optional>

namespace {

constexpr double kInchesPerMm = 0.03937007874015748;

} // namespace

void RenderPrintPage(CDeviceContext& dc, CDrawPage& page, CDrawSelection& selection, const CJobSettings& job,
                     int nPageIndex, bool bFeedStrip) {
    const COutputSettings& output = job.m_output;
    const CRegMarkSettings& marks = job.m_regMarks;
    if (nPageIndex < 0 || static_cast<size_t>(nPageIndex) >= output.m_printPages.size() ||
        output.m_printPlacements.empty())
        return;
    const double A = output.m_printerCaps.nLogPixelsX * kInchesPerMm; // pixels per millimetre
    const double dScale = output.m_nScale * 0.01;
    const double k = A * 0.001 * dScale; // pixels per micrometre at the output scale
    const double k0 = A * 0.001;
    const CRectD& tile = output.m_printPages[static_cast<size_t>(nPageIndex)];
    const CRectD& placement = output.m_printPlacements.front();
    // The media: the reference point and the scaled paper size, as left, top, right and bottom.
    const double mx0 = output.m_ptPrintReference.x;
    const double my0 = output.m_ptPrintReference.y;
    const double mx1 = output.m_dPrintScaledWidth;
    const double my1 = output.m_dPrintScaledHeight;

    double x = A * (placement.minX - tile.minX);
    double y = A * ((tile.maxY - my1) - (placement.minY - my0));
    std::optional<double> originScale;
    if (marks.m_bUseRegMarks && output.m_nScale != 100) {
        // The scaled design stays aligned with the marks, whose origin does not scale.
        x += A * marks.m_dOriginX * (1.0 - dScale);
        y -= A * marks.m_dOriginY * (1.0 - dScale);
        originScale = k0;
    }

    const CDeviceRect printable{0, 0, output.m_printerCaps.nHorzRes, output.m_printerCaps.nVertRes};
    page.SetClipRect(printable);
    selection.SetClipRect(printable);
    page.m_nOutputMode = output.m_bPrintCutLines ? CDrawPage::omScreen : CDrawPage::omPrintPass;
    // The page's objects are only skipped when wholly off the printable area; the clip keeps the
    // rest of them out of the margins, which a file printer would otherwise show.
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(printable);
    page.DrawAllForOutput(dc, k, {TruncPixels(x), TruncPixels(y)}, output.m_nPrintRotation,
                          output.m_bPrintMirror != 0);
    dc.RestoreDC(nSaved);
    page.m_nOutputMode = CDrawPage::omScreen;
    page.SetClipRect(std::nullopt);
    selection.SetClipRect(std::nullopt);

    RegMarkPaint paint;
    paint.dPixelsPerMm = A;
    paint.dPixelsPerMicron = k;
    paint.nOffsetX = TruncPixels(A * (mx0 - tile.minX));
    paint.nOffsetY = TruncPixels(A * (tile.maxY - my1));
    paint.rcMedia = {TruncPixels(A * mx0), TruncPixels(A * my0), TruncPixels(A * mx1), TruncPixels(A * my1)};
    paint.rcMarks = GetRegMarkRect(paint.rcMedia, k, marks, originScale);
    paint.rcTile = {TruncPixels(A * tile.minX), TruncPixels(A * (my1 - tile.maxY)),
                    TruncPixels(A * tile.maxX), TruncPixels(A * (my1 - tile.minY))};
    paint.bLandscape = output.m_bLandscape != 0;
    paint.nRotation = output.m_nPrintRotation;
    paint.bMirror = output.m_bPrintMirror != 0;
    paint.bDrawLines = true;
    paint.bWhiteOut = true;
    paint.bIndicators = true;
    paint.bFeedStrip = bFeedStrip;
    DrawRegMarks(dc, marks, paint);
}
