/*
 * Keeps a picture in a box given by a position and a size, shows it, and stores it with the
 * drawing. Read and Write must agree on the order: position, size, start value, byte count, bytes,
 * end value. The played picture and the bounds come from m_ptPosition and m_size, while the
 * selected outline and HitTest use the corners in m_ptFrame.
 */
#include "model/MetafileObject.h"

#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PointField.h"
#include "model/StoredFields.h"

#include <array>
#include <limits>

namespace {

constexpr uint16_t kTagPosition = 0x40A;
constexpr uint16_t kTagSize = 0x450;
constexpr uint16_t kTagBitsStart = 0x451;
constexpr uint16_t kTagBitsEnd = 0x452;
// The untagged bytes count as one field.
constexpr int32_t kTypeFields = 5;

} // namespace

void CMetafileObject::RecalcBounds() {
    CBoxBuilder box;
    box.Take(m_ptPosition);
    box.Take(CPointD{m_ptPosition.x + m_size.x, m_ptPosition.y + m_size.y});
    m_rcBounds = box.Sorted();
}

bool CMetafileObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, false);
    // An unselected object without a picture takes neither branch, yet still returns true.
    if (!m_bSelected && m_pMetaFile) {
        const CDevicePoint position = page.DocToDevice(m_ptPosition);
        page.DrawMetafile(dc, *m_pMetaFile, position.x, position.y,
                          static_cast<int32_t>(m_size.x * page.m_dScale * 1000.0),
                          static_cast<int32_t>(m_size.y * page.m_dScale * 1000.0), 0.0);
    } else if (m_bSelected) {
        std::array<CDevicePoint, 4> device;
        for (size_t i = 0; i < device.size(); ++i)
            device[i] = page.DocToDevice(m_ptFrame[i]);
        page.MoveTo(dc, device[0]);
        // The index runs to 4 and wraps to corner 0, which closes the outline.
        for (size_t i = 1; i <= device.size(); ++i)
            page.LineTo(dc, device[i % device.size()]);
        if (m_bShowNodes && !m_bNodeEdit)
            DrawCornerHandles(dc, page, device, m_ptFrame);
    }
    EndDraw(dc, page, false);
    return true;
}

bool CMetafileObject::Plot(CByteSink&, CDrawPage&, int) {
    return true;
}

void CMetafileObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptPosition);
    SkipFieldHeader(file);
    ReadPoint(file, m_size);
    SkipFieldHeader(file);
    int32_t nStart = 0;
    file.ReadDword(nStart);
    int32_t nBytes = 0;
    file.ReadDword(nBytes);
    const uint64_t nPosition = file.GetPosition();
    const uint64_t nLength = file.GetLength();
    // Checked before the buffer is allocated. With 100 bytes in the file and the position at 90, a
    // count of 11 fails; the min keeps the subtraction from wrapping when the position lies past
    // the end.
    if (nBytes < 0 || static_cast<uint64_t>(nBytes) > nLength - std::min(nPosition, nLength))
        ThrowFormatError();
    std::vector<uint8_t> bytes(static_cast<size_t>(nBytes));
    file.ReadBytes(bytes.data(), bytes.size());
    auto pMetaFile = std::make_unique<CMetaFileDC>();
    if (!pMetaFile->SetBits(std::move(bytes)))
        ThrowFormatError();
    // Replaced only once SetBits has accepted the bytes, though the position and size are already
    // overwritten by then.
    m_pMetaFile = std::move(pMetaFile);
    SkipFieldHeader(file);
    int32_t nEnd = 0;
    file.ReadDword(nEnd);
}

void CMetafileObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WritePointField(file, kTagPosition, m_ptPosition);
    WritePointField(file, kTagSize, m_size);
    WriteDwordField(file, kTagBitsStart, int32_t{1});
    static const std::vector<uint8_t> kNoBytes;
    // The bytes as played: pens switched off stay off in the file.
    const std::vector<uint8_t>& bytes = m_pMetaFile ? m_pMetaFile->GetBits() : kNoBytes;
    // The count has no tag of its own, so Read takes it straight after the start value without
    // skipping a header. Without a picture it is 0.
    file.WriteDword(static_cast<int32_t>(bytes.size()));
    file.WriteBytes(bytes.data(), bytes.size());
    WriteDwordField(file, kTagBitsEnd, int32_t{1});
}

int CMetafileObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    const CPointD pt{x, y};
    if (pDistance)
        *pDistance = DistanceToSides(m_ptFrame, pt);
    ClearHandleMarks();
    // Handles can be hit only when the count is 1; otherwise the old marks are cleared and the hit
    // is a plain 1.
    if (m_nSelCountAtHit != 1)
        return 1;
    // Corners are tried before edge midpoints, so a corner wins where both are within tolerance.
    for (size_t i = 0; i < m_ptFrame.size(); ++i)
        if (IsNear(pt, m_ptFrame[i], tolX, tolY)) {
            m_nCornerMark[i] = 1;
            return 2;
        }
    for (size_t i = 0; i < m_ptFrame.size(); ++i)
        if (IsNear(pt, Midpoint(m_ptFrame[i], m_ptFrame[(i + 1) % 4]), tolX, tolY)) {
            m_nEdgeMark[i] = 1;
            return 2;
        }
    return 1;
}

void CMetafileObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // A source of another type throws std::bad_cast here, before anything is copied.
    const auto& picture = dynamic_cast<const CMetafileObject&>(source);
    CopyFrom(picture, offset);
    m_ptPosition = Moved(picture.m_ptPosition, offset);
    m_size = picture.m_size;
    m_pMetaFile = picture.m_pMetaFile ? picture.m_pMetaFile->Clone() : nullptr;
}
