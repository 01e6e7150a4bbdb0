/*
 * Keeps a raster picture as a page object: it places the frame, draws and hit-tests it, and moves
 * the picture between memory and the document record. RecalcBounds turns position and size into
 * the four corners that Draw and HitTest work with, so a change of either reaches them once it has
 * run. Draw only traces the frame; the picture itself is painted by PaintInsidePath, clipped to
 * that path and, where there is a trace result, usually to its outline as well. Read follows the
 * field order of Write but also accepts shorter records.
 */
#include "model/ImageObject.h"

#include "common/NotSupportedException.h"
#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawObjectFactory.h"
#include "model/DrawPage.h"
#include "model/FieldType.h"
#include "model/PointField.h"
#include "model/StoredFields.h"

#include <cmath>
#include <optional>

namespace {

constexpr uint16_t kTagTypeFieldCount = 0x408;
constexpr uint16_t kTagPosition = 0x40A;
constexpr uint16_t kTagSize = 0x430;
constexpr uint16_t kTagResolution = 0x431;
constexpr uint16_t kTagPixelsFollow = 0x432;
constexpr uint16_t kTagPixelsEnd = 0x433;
constexpr uint16_t kTagModeValue = 0x434;
constexpr uint16_t kTagTraceResult = 0x435;
// Records of older files lack the mode value (6) or the trace result (7).
constexpr int32_t kFieldsWithoutMode = 6;
constexpr int32_t kFieldsWithoutTrace = 7;
constexpr int32_t kTypeFields = 8;

int32_t ReadDwordValue(CDocFile& file) {
    int32_t nValue = 0;
    file.ReadDword(nValue);
    return nValue;
}

} // namespace

CImageObject::CImageObject() = default;
CImageObject::~CImageObject() = default;

// ReadTraceResult raises a format error for a type outside this list, while CopyShape leaves such
// a trace out of the copy.
bool CImageObject::IsTraceResultType(int32_t nType) {
    switch (nType) {
    case otPolyline:
    case otCircle:
    case otEllipse:
    case otSpline:
    case otRect:
    case otRoundRect:
        return true;
    default:
        return false;
    }
}

void CImageObject::RecalcBounds() {
    // The picture is drawn, hit and dragged by its frame, which its place and size give.
    const CPointD corner{m_ptPosition.x + m_dWidth, m_ptPosition.y + m_dHeight};
    // The corners go round the frame, so neighbours in the array share a side, as Draw needs to
    // trace it. Position (10, 20) with size 30 by 40 gives (10, 20), (40, 20), (40, 60), (10, 60).
    m_ptFrame = {m_ptPosition, CPointD{corner.x, m_ptPosition.y}, corner, CPointD{m_ptPosition.x, corner.y}};
    CBoxBuilder box;
    box.Take(m_ptPosition);
    box.Take(CPointD{m_ptPosition.x + m_dWidth, m_ptPosition.y + m_dHeight});
    m_rcBounds = box.Sorted();
}

bool CImageObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, true);
    std::array<CDevicePoint, 4> device;
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = page.DocToDevice(m_ptFrame[i]);
    // Unselected, the frame is the path that EndDraw paints the picture inside; selected, it is
    // drawn with the selection pen.
    page.MoveTo(dc, device[0]);
    // The index runs to 4 and wraps to 0, so the fourth line returns to the first corner and
    // closes the frame.
    for (size_t i = 1; i <= device.size(); ++i)
        page.LineTo(dc, device[i % device.size()]);
    if (m_bSelected && m_bShowNodes && !m_bNodeEdit)
        DrawCornerHandles(dc, page, device, m_ptFrame);
    EndDraw(dc, page, true);
    return true;
}

bool CImageObject::PaintInsidePath(CDeviceContext& dc, CDrawPage& page) {
    if (!m_pImage)
        return false;
    // The clip regions selected below last until RestoreDC; no return lies in between, so they do
    // not limit what is drawn afterwards.
    const int nSaved = dc.SaveDC();
    bool bPainted = false;
    // The bounds are taken before SelectClipPath, because in GDI that call uses up the path.
    const std::optional<CDeviceRect> region = dc.GetPathBounds();
    if (region && page.RectMeetsClip(*region)) {
        dc.SelectClipPath();
        // Inside the frame, the picture shows only inside its outline; while trace results are shown
        // and the outline is selected, the whole frame shows (the region's own box adds nothing).
        if (m_pTraceResult && !(page.m_bShowTraceResults && m_pTraceResult->m_bSelected)) {
            // The flag is raised just for this call, which draws into the path opened here, and is
            // lowered again for the trace's ordinary drawing.
            m_pTraceResult->m_bNoPath = true;
            dc.BeginPath();
            m_pTraceResult->Draw(dc, page);
            dc.EndPath();
            m_pTraceResult->m_bNoPath = false;
            dc.SelectClipPath();
        }
        // With the page turned by 90 or 270 degrees nothing is painted here and the result stays
        // false.
        if (page.m_nRotation != 90 && page.m_nRotation != 270) {
            // The picture fills the frame as the page places its corners (a half turn or a mirror
            // gives the sizes their signs); a size scaled on its own would end short of the far side.
            const CDevicePoint pt = page.DocToDevice(m_ptPosition);
            const CDevicePoint ptFar =
                page.DocToDevice({m_ptPosition.x + m_dWidth, m_ptPosition.y + m_dHeight});
            // Device y grows downwards, so the height is taken the other way round from the width:
            // corners at (100, 500) and (300, 200) give 200 and 300, and after a half turn both
            // come out negative.
            bPainted = page.DrawImage(dc, *m_pImage, pt.x, pt.y, ptFar.x - pt.x, pt.y - ptFar.y, m_cache);
        }
    }
    dc.RestoreDC(nSaved);
    return bPainted;
}

int CImageObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    // The distance goes to the nearest side but does not decide the hit: a point in the middle of
    // the picture still returns 1.
    if (pDistance)
        *pDistance = DistanceToSides(m_ptFrame, {x, y});
    // Marks of an earlier hit are cleared first, because HitFrameHandle is not called at all
    // unless exactly one object was selected. Only then can the result be 2, a handle.
    ClearHandleMarks();
    return m_nSelCountAtHit == 1 && HitFrameHandle(x, y, tolX, tolY) == 2 ? 2 : 1;
}

void CImageObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // A source that is not an image raises std::bad_cast before anything of this object has
    // changed.
    const auto& image = dynamic_cast<const CImageObject&>(source);
    CopyFrom(image, offset);
    m_ptPosition = Moved(image.m_ptPosition, offset);
    m_dWidth = image.m_dWidth;
    m_dHeight = image.m_dHeight;
    m_nResolution = image.m_nResolution;
    m_nModeValue = image.m_nModeValue;
    // Each object owns its pixels, so the copy gets its own image and does not depend on the life
    // of the source.
    m_pImage = image.m_pImage ? image.m_pImage->Clone() : nullptr;
    m_pTraceResult.reset();
    if (image.m_pTraceResult && IsTraceResultType(image.m_pTraceResult->GetType())) {
        m_pTraceResult = CreateDrawObject(image.m_pTraceResult->GetType());
        m_pTraceResult->CopyShape(*image.m_pTraceResult, offset);
        m_pTraceResult->CopyFrom(*image.m_pTraceResult, offset);
    }
    // The cached scaled copy was made from the previous picture and must not be drawn for the new
    // one.
    m_cache.Reset();
}

void CImageObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    uint16_t nTag = 0;
    uint8_t nType = 0;
    uint8_t nCount = 0;
    file.ReadTag(nTag, nType, nCount);
    if (nTag != kTagTypeFieldCount || nType != ftDword || nCount != 1)
        ThrowFormatError();
    const int32_t nTypeFields = ReadDwordValue(file);
    // A record of another count would leave the object without a picture.
    if (nTypeFields < kFieldsWithoutMode || nTypeFields > kTypeFields)
        ThrowFormatError();
    SkipFieldHeader(file);
    ReadPoint(file, m_ptPosition);
    SkipFieldHeader(file);
    file.ReadDouble(m_dWidth);
    file.ReadDouble(m_dHeight);
    SkipFieldHeader(file);
    file.ReadDword(m_nResolution);

    // This tag is either the mode value or already the start of the pixels. A record of 6 fields
    // has no mode value, so the mode stays 0 and the tag just read is the one checked below.
    file.ReadTag(nTag, nType, nCount);
    m_nModeValue = 0;
    if (nTag == kTagModeValue && nTypeFields >= kFieldsWithoutTrace) {
        file.ReadDword(m_nModeValue);
        file.ReadTag(nTag, nType, nCount);
    }
    if (nTag != kTagPixelsFollow)
        ThrowFormatError();
    // The value, which Write sets to 1, is read only to get to the pixel block behind it.
    ReadDwordValue(file);
    ReadPixels(file);
    SkipFieldHeader(file);
    ReadDwordValue(file);
    if (nTypeFields == kTypeFields) {
        file.ReadTag(nTag, nType, nCount);
        // The value is read before the tag is compared, so it is consumed whatever the tag. A
        // value of 1 announces the trace group that follows.
        if (ReadDwordValue(file) == 1 && nTag == kTagTraceResult)
            ReadTraceResult(file);
    }
}

void CImageObject::ReadTraceResult(CDocFile& file) {
    const int nCount = ReadGroupCount(file);
    uint16_t nTag = 0;
    uint8_t nType = 0;
    uint8_t nLength = 0;
    file.ReadTag(nTag, nType, nLength);
    if (nTag != kTagType)
        ThrowFormatError();
    const int32_t nObjectType = ReadDwordValue(file);
    if (!IsTraceResultType(nObjectType))
        ThrowFormatError();
    // The shape is read through a local pointer, so a failure inside its record leaves
    // m_pTraceResult as it was.
    std::unique_ptr<CDrawObject> pTrace = CreateDrawObject(nObjectType);
    // The type field belongs to the group's count and has been consumed above, so the shape is
    // told of one field fewer.
    pTrace->Read(file, nCount - 1);
    m_pTraceResult = std::move(pTrace);
}

void CImageObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteDwordField(file, kTagTypeFieldCount, kTypeFields);
    WritePointField(file, kTagPosition, m_ptPosition);
    WritePointField(file, kTagSize, CPointD{m_dWidth, m_dHeight});
    WriteDwordField(file, kTagResolution, m_nResolution);
    WriteDwordField(file, kTagModeValue, m_nModeValue);
    WriteDwordField(file, kTagPixelsFollow, int32_t{1});
    if (!WritePixels(file))
        throw CNotSupportedException();
    WriteDwordField(file, kTagPixelsEnd, int32_t{1});
    // The flag must agree with what follows, since Read looks for a trace group only when it is 1.
    WriteDwordField(file, kTagTraceResult, int32_t{m_pTraceResult ? 1 : 0});
    if (m_pTraceResult)
        m_pTraceResult->Write(file);
}
