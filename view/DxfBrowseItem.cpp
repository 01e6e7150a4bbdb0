/*
 * Renders a DXF drawing into a thumbnail image, paints that image as a browser cell, and
 * separately keeps the whole drawing for the preview. Load imports into temporary objects through
 * RenderThumbnail and retains just the image, so it leaves m_page and m_layers alone. LoadContents
 * fills those two members, DrawPreview draws from them, and FreeContents empties them before each
 * read and after a failed one. Thumbnail and preview both end in DrawFitted, which fits a page
 * into a pixel size.
 */
#include "view/DxfBrowseItem.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "exchange/DxfFile.h"
#include "model/DrawObject.h"
#include "output/RegMarkPainter.h"
#include "platform/qt/QtPainterDC.h"
#include "view/BrowseHost.h"
#include "view/CellPainting.h"
#include "view/ReadingWindow.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kIdsLabelFace = 1204;         // "Arial"
constexpr uint32_t kIdsJapaneseLabelFace = 1205; // the Japanese interface's face
constexpr int32_t kLabelBand = 20;               // pixels at the bottom of a cell
constexpr uint32_t kWhite = RgbColor(255, 255, 255);

QRgb ToQRgb(uint32_t cr) {
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// The result borrows the image's pixels, so the image must outlive it. The pixels are declared as
// bgrx32, which is how a Format_RGB32 image lies in memory on a little-endian machine; an image
// handed to SetBitmap must have that layout too.
CDeviceBitmap BitmapView(const QImage& image) {
    CDeviceBitmap bitmap;
    bitmap.m_nWidth = image.width();
    bitmap.m_nHeight = image.height();
    bitmap.m_format = CDeviceBitmap::Format::bgrx32;
    bitmap.m_nStride = static_cast<int32_t>(image.bytesPerLine());
    bitmap.m_pBits = image.constBits();
    return bitmap;
}

CDeviceRect Inflated(const CDeviceRect& r, int32_t n) {
    return {r.left - n, r.top - n, r.right + n, r.bottom + n};
}

// The window holds the mouse and shows the wait cursor for the scope, whichever way it is left.
class CReadingScope {
public:
    explicit CReadingScope(CReadingWindow& window) : m_window(window) { m_window.BeginReading(); }
    CReadingScope(const CReadingScope&) = delete;
    CReadingScope& operator=(const CReadingScope&) = delete;
    ~CReadingScope() { m_window.EndReading(); }

private:
    CReadingWindow& m_window;
};

} // namespace

CDxfBrowseItem::~CDxfBrowseItem() {
    // Inside a destructor the call reaches this class's FreeContents even when the item is of a
    // derived class, so a derived class must release its own additions itself.
    FreeContents();
}

bool CDxfBrowseItem::Load(const std::string& strPath, int nWidth, int nHeight) {
    m_strPath = strPath;
    // At least one pixel remains on each axis, however small the cell: with an inset of 4, a width
    // of 100 gives 94 and a width of 3 gives 1.
    const CDeviceSize size{std::max(1, nWidth - 2 - GetInset()), std::max(1, nHeight - 2 - GetInset())};
    auto pBitmap = std::make_unique<QImage>(size.cx, size.cy, QImage::Format_RGB32);
    if (pBitmap->isNull()) {
        m_nLoadResult = dxfOutOfMemory;
        return false;
    }
    // The fill comes before the import, so a drawing that fails to load still leaves a plain
    // bitmap in the back colour, which is stored although Load returns false.
    pBitmap->fill(ToQRgb(m_crBack));
    bool bDrawn = false;
    {
        // The inner scope ends the device context before the image it paints on is moved into the
        // member.
        CQtPainterDC dc(*pBitmap);
        bDrawn = RenderThumbnail(dc, size.cx, size.cy);
    }
    m_pBitmap = std::move(pBitmap);
    m_sizeBitmap = size;
    return bDrawn;
}

bool CDxfBrowseItem::RenderThumbnail(CDeviceContext& dc, int nWidth, int nHeight) {
    CLayerList layers;
    CDrawPage page;
    CDxfFile file;
    m_nLoadResult = file.ImportDxf(m_strPath, layers, page);
    if (m_nLoadResult != dxfLoaded)
        return false;
    DrawFitted(dc, page, 0, 0, {nWidth, nHeight}, nullptr, false);
    return true;
}

void CDxfBrowseItem::SetBitmap(QImage bitmap) {
    // The size is taken before the move, which leaves the source image empty.
    m_sizeBitmap = {bitmap.width(), bitmap.height()};
    m_pBitmap = std::make_unique<QImage>(std::move(bitmap));
}

void CDxfBrowseItem::DrawFitted(CDeviceContext& dc, CDrawPage& page, int nLeft, int nTop, CDeviceSize size,
                                const CJobSettings* pMarks, bool bClip) {
    CDeviceRect rcSheet;
    double dScale = 0;
    // The extents are in millimetres and are passed in microns, so dScale is pixels per micron: a
    // 200 mm width that fills 100 pixels gives 100 / 200000 = 0.0005, or 0.5 pixels per
    // millimetre.
    FitRect(rcSheet, dScale, size, page.ExtentWidth() * 1000, page.ExtentHeight() * 1000);
    // FitRect knows only the size, so its rectangle is shifted here to the place asked for.
    rcSheet = {rcSheet.left + nLeft, rcSheet.top + nTop, rcSheet.right + nLeft, rcSheet.bottom + nTop};
    const int nSaved = dc.SaveDC();
    if (bClip)
        dc.IntersectClipRect(rcSheet);
    FillSolidRect(dc, rcSheet, kWhite);
    page.m_nOutputMode = CDrawPage::omScreen;
    page.DrawAllForOutput(dc, dScale, {rcSheet.left, rcSheet.top}, 0, false);
    if (pMarks) {
        RegMarkPaint paint;
        paint.dPixelsPerMm = dScale * 1000;
        paint.dPixelsPerMicron = dScale;
        // The sheet stands for both the medium and the tile, as the whole page is shown in one
        // piece.
        paint.rcMedia = paint.rcTile = rcSheet;
        paint.rcMarks = GetRegMarkRect(rcSheet, dScale, pMarks->m_regMarks, std::nullopt);
        paint.bLandscape = pMarks->m_output.m_bLandscape != 0;
        paint.bDrawLines = paint.bWhiteOut = true;
        DrawRegMarks(dc, pMarks->m_regMarks, paint);
    }
    dc.RestoreDC(nSaved);
}

void CDxfBrowseItem::Draw(CDeviceContext& dc, const CDeviceRect& rcCell, bool bStripExtension) {
    const uint32_t crBack = GetBackColor();
    FillSolidRect(dc, rcCell, crBack);
    if (m_pBitmap) {
        const int nInset = GetInset();
        // The fit is made against the cell less its inset on all four sides; the label band is not
        // subtracted, so the label is painted later, over the bitmap's lower edge where they meet.
        const CDeviceRect rcInner{rcCell.left + nInset, rcCell.top + nInset, rcCell.right - nInset,
                                  rcCell.bottom - nInset};
        CDeviceRect rcFit;
        double dScale = 0;
        FitRect(rcFit, dScale, {rcInner.right - rcInner.left, rcInner.bottom - rcInner.top}, m_sizeBitmap.cx,
                m_sizeBitmap.cy);
        dc.StretchBitmap(BitmapView(*m_pBitmap), {0, 0, m_sizeBitmap.cx, m_sizeBitmap.cy},
                         {rcFit.left + rcInner.left, rcFit.top + rcInner.top, rcFit.right + rcInner.left,
                          rcFit.bottom + rcInner.top});
    }

    const int nSaved = dc.SaveDC();
    CDcFont font;
    font.m_strFaceName =
        LoadString(GetSettingsContext().IsJapaneseInterface() ? kIdsJapaneseLabelFace : kIdsLabelFace);
    // The label size counts tenths of a point: 90 at 96 dpi gives 90 * 96 / 720 = 12 pixels.
    font.m_nHeight = -(GetLabelPointSize() * std::max(1, dc.GetDeviceCaps().m_nDpiY) / 720);
    dc.SetFont(font);
    dc.SetBkMode(CDeviceContext::BkMode::opaque);
    dc.SetTextColor(m_bSelected ? GetSelTextColor() : GetTextColor());
    dc.SetBkColor(m_bSelected ? GetSelBackColor() : crBack);
    // Only the last extension is removed: "a.b.dxf" is shown as "a.b", and a name without a dot
    // stays whole.
    std::string strLabel = GetFileName();
    if (bStripExtension)
        if (const size_t nDot = strLabel.rfind('.'); nDot != std::string::npos)
            strLabel.erase(nDot);
    DrawBandLabel(dc, {rcCell.left, rcCell.bottom - kLabelBand, rcCell.right, rcCell.bottom}, strLabel);
    dc.RestoreDC(nSaved);

    Draw3dRect(dc, rcCell, kWhite, crBack);
    Draw3dRect(dc, Inflated(rcCell, 1), kWhite, crBack);
    // The selection rings lie 3 and 4 pixels outside the cell, so whoever lays out the cells must
    // leave that much room and repaint it when the selection changes.
    if (m_bSelected) {
        Draw3dRect(dc, Inflated(rcCell, 3), GetSelBackColor(), GetSelBackColor());
        Draw3dRect(dc, Inflated(rcCell, 4), GetSelBackColor(), GetSelBackColor());
    }
}

void CDxfBrowseItem::Open(CBrowseHost& host) {
    host.OpenDocumentFile(m_strPath);
}

bool CDxfBrowseItem::LoadContentsBy(CReadingWindow& window, bool bHasSettings,
                                    const std::function<int32_t()>& fnRead) {
    // Old content goes first, so two drawings are never mixed. FreeContents also clears the
    // settings flag, which is why the flag is set after it.
    FreeContents();
    const CReadingScope reading(window);
    m_bHasSettings = bHasSettings ? 1 : 0;
    if (fnRead() == 0)
        return true;
    FreeContents();
    return false;
}

bool CDxfBrowseItem::LoadContents(CReadingWindow& window) {
    return LoadContentsBy(window, false, [this] {
        CDxfFile file;
        return file.ImportDxf(m_strPath, m_layers, m_page);
    });
}

void CDxfBrowseItem::DrawPreview(CReadingWindow& window, CDeviceContext& dc, int nLeft, int nTop, int nRight,
                                 int nBottom, bool bReload) {
    if (bReload && !LoadContents(window))
        return;
    // A drawing that could not be read shows nothing, not an empty sheet.
    if (m_page.m_objects.empty())
        return;
    // FreeContents leaves m_settings as it is, so m_bHasSettings alone decides whether the marks
    // may be drawn from it.
    DrawFitted(dc, m_page, nLeft, nTop, {nRight - nLeft, nBottom - nTop},
               m_bHasSettings ? &m_settings : nullptr, true);
}

void CDxfBrowseItem::FreeContents() {
    m_bHasSettings = 0;
    m_page.m_objects.clear();
    m_layers.RemoveAll();
    // The readers measure the drawing on a fresh page.
    const CDrawPage fresh;
    m_page.m_ptExtMin = fresh.m_ptExtMin;
    m_page.m_ptExtMax = fresh.m_ptExtMax;
    m_page.m_ptLimMin = fresh.m_ptLimMin;
    m_page.m_ptLimMax = fresh.m_ptLimMax;
    m_page.m_nAngleDir = fresh.m_nAngleDir;
}
