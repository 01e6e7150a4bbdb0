/*
 * Holds one enhanced metafile in memory, plays it, counts and hands out its lines and polygons in
 * millimetres by pen, and can turn chosen pens into null pens. Load and SetBits take in the bytes
 * and their header; a file that is no enhanced metafile goes through ConvertWmfToEmf first.
 * Extraction and suppression run a CWalk, which brings its CWalkState up to date before a callback
 * sees the record, while the callback itself moves the current position afterwards. ExtractPaths
 * keeps that state in m_pResume between calls, so whatever replaces or patches the bytes must drop
 * it.
 */
#include "exchange/metafile/MetaFileDC.h"

#include "exchange/metafile/EmfBytes.h"
#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"
#include "exchange/metafile/WmfConverter.h"
#include "platform/WholeFile.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr size_t kHeaderSize = 88;
// Type and size, four bytes each; a record's own fields start after them, at offset 8.
constexpr size_t kRecordHead = 8;
constexpr int32_t kPsNull = 5;

// Records with 16-bit and 32-bit points share a kind, and a polyline-to counts as a polyline, so a
// caller sees no difference between them. What has no kind gives -1.
int KindOf(uint32_t nType) {
    switch (nType) {
    case emrLineTo:
        return CMetaFileDC::mkLineTo;
    case emrPolyline:
    case emrPolylineTo:
    case emrPolyline16:
    case emrPolylineTo16:
        return CMetaFileDC::mkPolyline;
    case emrPolygon:
    case emrPolygon16:
        return CMetaFileDC::mkPolygon;
    case emrPolyPolyline:
    case emrPolyPolyline16:
        return CMetaFileDC::mkPolyPolyline;
    case emrPolyPolygon:
    case emrPolyPolygon16:
        return CMetaFileDC::mkPolyPolygon;
    case emrSetWindowExtEx:
        return CMetaFileDC::mkWindowExt;
    case emrSetWindowOrgEx:
        return CMetaFileDC::mkWindowOrg;
    case emrSetViewportExtEx:
        return CMetaFileDC::mkViewportExt;
    case emrSetViewportOrgEx:
        return CMetaFileDC::mkViewportOrg;
    default:
        return -1;
    }
}

// Decides the size of a point: two 16-bit coordinates in 4 bytes here, two 32-bit ones in 8 bytes
// otherwise. A new 16-bit type in KindOf must be added here too, or its points are read at twice
// their size.
bool IsShort(uint32_t nType) {
    return nType == emrPolygon16 || nType == emrPolyline16 || nType == emrPolylineTo16 ||
           nType == emrPolyPolyline16 || nType == emrPolyPolygon16;
}

bool IsPolyPoly(uint32_t nType) {
    return nType == emrPolyPolyline || nType == emrPolyPolyline16 || nType == emrPolyPolygon ||
           nType == emrPolyPolygon16;
}

// Both ends belong to the range. The tolerance must not be negative, which would leave the range
// empty; PenMatches passes its absolute value.
bool WithinTolerance(double dValue, double dWanted, double dTolerance) {
    return dValue >= dWanted - dTolerance && dValue <= dWanted + dTolerance;
}

// The logical points of one outline record: where they lie and how many, checked against the
// record. A poly-poly record's sub-figure counts must fit it and add up to its point count.
struct CRecordPoints {
    bool bValid = false;
    size_t nFirst = 0; // offset of the first point of the figure
    uint32_t nCount = 0;
    uint32_t nFiguresAfter = 0;
    bool bShort = false;
};

// Reads only within nSize, which the caller has checked against the bytes. nSubFigure counts from
// 1 and matters only for poly-poly records. Called with 1 it also serves as the validity test that
// decides which records are counted, so a poly-poly record without figures is not counted.
CRecordPoints LocatePoints(const CEmfBytes& bytes, size_t nOffset, uint32_t nSize, uint32_t nType,
                           int nSubFigure) {
    CRecordPoints located;
    located.bShort = IsShort(nType);
    const size_t nPointSize = located.bShort ? 4 : 8;
    if (nType == emrLineTo) {
        // The record is its head and one point: 8 + 8 bytes.
        located.bValid = nSize >= 16;
        located.nFirst = nOffset + 8;
        located.nCount = 1;
        return located;
    }
    if (!IsPolyPoly(nType)) {
        if (nSize < 28)
            return located;
        const uint32_t nCount = bytes.U32(nOffset + 24);
        // Dividing the room instead of multiplying the count keeps a huge count from wrapping
        // round. A record of 52 bytes with 32-bit points has room for (52 - 28) / 8 = 3.
        if (nCount > (nSize - 28) / nPointSize)
            return located;
        located = {true, nOffset + 28, nCount, 0, located.bShort};
        return located;
    }
    if (nSize < 32)
        return located;
    const uint32_t nFigures = bytes.U32(nOffset + 24);
    const uint32_t nTotal = bytes.U32(nOffset + 28);
    const uint64_t nRoom = nSize - 32;
    // The figure count is tested first, so the subtraction after it cannot go below zero.
    if (nFigures > nRoom / 4 || nTotal > (nRoom - uint64_t{nFigures} * 4) / nPointSize)
        return located;
    // Summed in 64 bits, so that counts which wrap round in 32 bits cannot seem to match the
    // total.
    uint64_t nSum = 0;
    for (uint32_t k = 0; k < nFigures; ++k)
        nSum += bytes.U32(nOffset + 32 + size_t{k} * 4);
    if (nSum != nTotal || nSubFigure < 1 || static_cast<uint32_t>(nSubFigure) > nFigures)
        return located;
    // The points of all figures lie in one run after the counts, so the earlier figures' counts
    // give the start. With counts 3, 4 and 5, 32-bit points and nSubFigure 2, the run starts at 32
    // + 3 * 4 = 44, the figure at 44 + 3 * 8 = 68, with 4 points and 1 figure after it.
    uint64_t nBefore = 0;
    for (int k = 0; k + 1 < nSubFigure; ++k)
        nBefore += bytes.U32(nOffset + 32 + size_t(k) * 4);
    located.bValid = true;
    located.nFirst = nOffset + 32 + size_t{nFigures} * 4 + static_cast<size_t>(nBefore) * nPointSize;
    located.nCount = bytes.U32(nOffset + 32 + size_t(nSubFigure - 1) * 4);
    located.nFiguresAfter = nFigures - static_cast<uint32_t>(nSubFigure);
    return located;
}

} // namespace

// One walk through the records from a state.
// The state of a walk at a record: the pen table, the extents and origins, the current position
// and the selected pen with its match.
struct CMetaFileDC::CWalkState {
    struct CPenEntry {
        // -1 marks an empty slot, which cannot be selected; a slot in use holds emrCreatePen.
        int32_t nType = -1;
        CMetaPen pen;
        // Lets SuppressPens find the style field to patch in the bytes.
        size_t nRecord = 0; // offset of its CREATEPEN record
    };

    std::vector<CPenEntry> m_pens;
    CMetaExtent m_window;
    CMetaExtent m_viewport;
    int32_t m_nWinOrgX = 0;
    int32_t m_nWinOrgY = 0;
    int32_t m_nVpOrgX = 0;
    int32_t m_nVpOrgY = 0;
    int32_t m_nCurX = 0;
    int32_t m_nCurY = 0;
    // Slot 0 is no valid handle, so 0 stands for no selected pen. After the selected pen is
    // deleted the number stays, and only m_bMatch tells that it no longer counts.
    uint32_t m_nSelected = 0;
    // Settled when a pen is selected, with the extents in force then; a later extent record does
    // not work it out again.
    bool m_bMatch = false;

    // The state at the start, keeping the pen table's storage.
    void Reset() {
        // Moved out first, because the assignment of a fresh state would replace the table and
        // give up its storage.
        std::vector<CPenEntry> pens = std::move(m_pens);
        pens.clear();
        *this = CWalkState{};
        m_pens = std::move(pens);
    }
};

// Where the last extraction stopped, so that the next one of the same kind and pen for a later
// record goes on from there instead of walking from the start.
struct CMetaFileDC::CResume {
    // -1 when there is nothing to go on from, which makes Serves fail for the kinds ExtractPaths
    // accepts.
    int nKind = -1;
    CMetaPenCriteria criteria;
    int nSeen = 0;          // matching records up to and with the last one handed out
    size_t nNextOffset = 0; // the record after it
    CWalkState state;       // after it

    // A walk only goes forward, so a record at or before nSeen needs a new start. The criteria
    // must be equal to the last digit, since the matches already counted and the state's m_bMatch
    // hold for them alone.
    bool Serves(int nKindAsked, const CMetaPenCriteria& pen, int n) const {
        return nKind == nKindAsked && n > nSeen && criteria.nStyle == pen.nStyle &&
               criteria.dWidth == pen.dWidth && criteria.dWidthTolerance == pen.dWidthTolerance &&
               criteria.crColor == pen.crColor && criteria.nColorTolerance == pen.nColorTolerance;
    }
};

// Keeps references to the metafile, the criteria and, in its second form, the state, so all of
// them must outlive the walk.
class CMetaFileDC::CWalk {
public:
    // m_own is not yet constructed when it is passed on, but only a reference is bound to it; it
    // is constructed before the walk uses it.
    CWalk(const CMetaFileDC& dc, const CMetaPenCriteria& criteria) : CWalk(dc, criteria, m_own) {}
    // A walk that goes on from the state and leaves it where it stops.
    CWalk(const CMetaFileDC& dc, const CMetaPenCriteria& criteria, CWalkState& state)
        : m_dc(dc), m_criteria(criteria), m_bytes(dc.GetBits()), m_s(state) {}
    // A copy's m_s would still refer to the state of the walk it was copied from.
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

    // Calls f(type, offset, size) for every record after its state is taken, until f returns
    // false; a record shorter than its head or past the end ends the walk.
    template <class F> void Run(F f, size_t nOffset = 0) {
        while (m_bytes.Has(nOffset, kRecordHead)) {
            const uint32_t nType = m_bytes.U32(nOffset);
            const uint32_t nSize = m_bytes.U32(nOffset + 4);
            // A size of at least 8 also makes each step move forward, so a size of zero cannot
            // keep the loop at one record.
            if (nSize < kRecordHead || !m_bytes.Has(nOffset, nSize))
                return;
            Take(nType, nOffset, nSize);
            if (!f(nType, nOffset, nSize) || nType == emrEof)
                return;
            nOffset += nSize;
        }
    }

    bool Matches() const { return m_s.m_bMatch; }
    // Meant to be asked while Matches() holds: then the selected slot is one that a CREATEPEN
    // record filled.
    size_t SelectedPenRecord() const { return m_s.m_pens[m_s.m_nSelected].nRecord; }
    int32_t CurrentX() const { return m_s.m_nCurX; }
    int32_t CurrentY() const { return m_s.m_nCurY; }

    // A logical point relative to the origins, in millimetres from the picture's top-left.
    bool ToMillimetres(int32_t x, int32_t y, CPointD& pt) const {
        double dx = static_cast<double>(x) - m_s.m_nWinOrgX + m_s.m_nVpOrgX;
        double dy = static_cast<double>(y) - m_s.m_nWinOrgY + m_s.m_nVpOrgY;
        if (!m_dc.LogicalToMillimetres(dx, dy, m_s.m_window, m_s.m_viewport))
            return false;
        // The frame is in 0.01 mm, so its corner is brought to millimetres before it is taken off.
        pt = {dx - m_dc.m_header.frame.left * 0.01, dy - m_dc.m_header.frame.top * 0.01};
        return true;
    }

private:
    bool IsHandle(uint32_t nHandle) const { return nHandle >= 1 && nHandle < m_s.m_pens.size(); }

    void Take(uint32_t nType, size_t nOffset, uint32_t nSize) {
        // A record too short for the fields a case reads changes nothing in the state.
        auto has = [&](uint32_t nEnd) { return nSize >= nEnd; };
        switch (nType) {
        case emrHeader:
            // ReadHeader makes sure the first record is the header, so the table has its size
            // before any pen arrives. With 3 handles it gets 4 slots, and IsHandle takes 1 to 3. A
            // resumed walk starts beyond the header and finds the table in its state.
            m_s.m_pens.assign(size_t{m_dc.m_header.nHandles} + 1, CWalkState::CPenEntry{});
            m_s.m_nSelected = 0;
            m_s.m_bMatch = false;
            break;
        case emrCreatePen:
            if (has(28) && IsHandle(m_bytes.U32(nOffset + 8)))
                m_s.m_pens[m_bytes.U32(nOffset + 8)] = {
                    emrCreatePen,
                    {m_bytes.I32(nOffset + 12), m_bytes.I32(nOffset + 16), m_bytes.U32(nOffset + 24)},
                    nOffset};
            break;
        case emrSelectObject:
            // Stock objects and what is not a pen of CREATEPEN leave the selection as it was.
            if (has(12) && IsHandle(m_bytes.U32(nOffset + 8)) &&
                m_s.m_pens[m_bytes.U32(nOffset + 8)].nType == emrCreatePen) {
                m_s.m_nSelected = m_bytes.U32(nOffset + 8);
                // Take runs before the callback, so the callback for this same record already sees
                // the new pen's match, which SuppressPens relies on.
                m_s.m_bMatch = m_dc.PenMatches(m_criteria, m_s.m_pens[m_s.m_nSelected].pen, m_s.m_window,
                                               m_s.m_viewport);
            }
            break;
        case emrDeleteObject:
            if (has(12) && IsHandle(m_bytes.U32(nOffset + 8))) {
                m_s.m_pens[m_bytes.U32(nOffset + 8)] = CWalkState::CPenEntry{};
                // A deleted pen must not go on matching the figures that follow; only selecting
                // another CREATEPEN pen can set the match again.
                if (m_bytes.U32(nOffset + 8) == m_s.m_nSelected)
                    m_s.m_bMatch = false;
            }
            break;
        case emrSetWindowExtEx:
            if (has(16))
                m_s.m_window = {m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12)};
            break;
        case emrSetViewportExtEx:
            if (has(16))
                m_s.m_viewport = {m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12)};
            break;
        case emrSetWindowOrgEx:
            if (has(16)) {
                m_s.m_nWinOrgX = m_bytes.I32(nOffset + 8);
                m_s.m_nWinOrgY = m_bytes.I32(nOffset + 12);
            }
            break;
        case emrSetViewportOrgEx:
            if (has(16)) {
                m_s.m_nVpOrgX = m_bytes.I32(nOffset + 8);
                m_s.m_nVpOrgY = m_bytes.I32(nOffset + 12);
            }
            break;
        default:
            break;
        }
    }

public:
    // The current position moves after the record's points are taken: the caller calls this last.
    void MoveCurrent(uint32_t nType, size_t nOffset, uint32_t nSize) {
        // Both records hold their one point at the same place.
        if ((nType == emrMoveToEx || nType == emrLineTo) && nSize >= 16) {
            m_s.m_nCurX = m_bytes.I32(nOffset + 8);
            m_s.m_nCurY = m_bytes.I32(nOffset + 12);
        } else if (nType == emrPolylineTo || nType == emrPolylineTo16) {
            const CRecordPoints points = LocatePoints(m_bytes, nOffset, nSize, nType, 1);
            if (points.bValid && points.nCount > 0) {
                // With 3 short points from offset 28 of the record the last lies at 28 + 2 * 4 =
                // 36. A record without points leaves the position where it was.
                const size_t nLast = points.nFirst + (points.nCount - 1) * size_t{points.bShort ? 4u : 8u};
                m_s.m_nCurX = points.bShort ? m_bytes.I16(nLast) : m_bytes.I32(nLast);
                m_s.m_nCurY = points.bShort ? m_bytes.I16(nLast + 2) : m_bytes.I32(nLast + 4);
            }
        }
    }

    const CEmfBytes& Bytes() const { return m_bytes; }
    const CWalkState& State() const { return m_s; }

    // What ExtractPaths gives for this record: its point count, or its points and the number of
    // sub-figures after nSubFigure; -1 when it has not that sub-figure or the points do not fit.
    int PathPoints(int nKind, uint32_t nType, size_t nOffset, uint32_t nSize, int nSubFigure,
                   std::optional<std::span<CPointD>> points) const {
        const CRecordPoints located = LocatePoints(m_bytes, nOffset, nSize, nType, nSubFigure);
        // Kinds up to mkPolygon have a single figure, so only sub-figure 1 exists. This and the
        // return below rest on the order of the kinds, with the poly-poly ones last.
        if (!located.bValid || (nKind <= mkPolygon && nSubFigure != 1))
            return -1;
        // A line and a polyline-to start at the current position.
        const bool bFromCurrent = nType == emrLineTo || nType == emrPolylineTo || nType == emrPolylineTo16;
        // A polyline-to of 3 points gives 4, as its starting point is handed out too. This is why
        // MoveCurrent must not have run for the record yet.
        const size_t nPoints = located.nCount + (bFromCurrent ? 1 : 0);
        if (!points)
            return static_cast<int>(nPoints);
        // A larger buffer is accepted, and what lies beyond the points is left as it was.
        if (points->size() < nPoints)
            return -1;
        size_t i = 0;
        if (bFromCurrent && !ToMillimetres(m_s.m_nCurX, m_s.m_nCurY, (*points)[i++]))
            return -1;
        const size_t nPointSize = located.bShort ? 4 : 8;
        for (uint32_t k = 0; k < located.nCount; ++k) {
            const size_t nAt = located.nFirst + k * nPointSize;
            const int32_t x = located.bShort ? m_bytes.I16(nAt) : m_bytes.I32(nAt);
            const int32_t y = located.bShort ? m_bytes.I16(nAt + 2) : m_bytes.I32(nAt + 4);
            // The conversion fails by the extents and bounds alone, not by the point, so it fails
            // at the first point or not at all and leaves no half-filled buffer.
            if (!ToMillimetres(x, y, (*points)[i++]))
                return -1;
        }
        return nKind >= mkPolyPolyline ? static_cast<int>(located.nFiguresAfter) : 0;
    }

private:
    const CMetaFileDC& m_dc;
    const CMetaPenCriteria& m_criteria;
    CEmfBytes m_bytes;
    CWalkState m_own; // a walk from the start
    CWalkState& m_s;
};

// The length is tested before any field is read. The size the header states must equal the number
// of bytes given, so a cut-off file or one with bytes after its end is refused.
std::optional<CMetaFileDC::CHeader> CMetaFileDC::ReadHeader(std::span<const uint8_t> bytes) {
    const CEmfBytes b(bytes);
    if (!b.Has(0, kHeaderSize) || b.U32(0) != emrHeader || b.U32(4) < kHeaderSize ||
        b.U32(40) != kEmfSignature || b.U32(48) != bytes.size())
        return std::nullopt;
    CHeader header;
    header.bounds = {b.I32(8), b.I32(12), b.I32(16), b.I32(20)};
    header.frame = {b.I32(24), b.I32(28), b.I32(32), b.I32(36)};
    header.nHandles = b.U16(56);
    header.devicePixels = {b.I32(72), b.I32(76)};
    header.deviceMillimetres = {b.I32(80), b.I32(84)};
    return header;
}

// These are defined here, where CResume is complete, because destroying what m_pResume holds needs
// the whole type.
CMetaFileDC::CMetaFileDC() = default;
CMetaFileDC::~CMetaFileDC() = default;
CMetaFileDC::CMetaFileDC(CMetaFileDC&& other) noexcept = default;
CMetaFileDC& CMetaFileDC::operator=(CMetaFileDC&& other) noexcept = default;

// Everything is cleared before the file is read, so after a failure no picture is left from an
// earlier load.
int CMetaFileDC::Load(const std::filesystem::path& path) {
    m_pResume.reset();
    m_picture.clear();
    m_bits.clear();
    m_bPatched = false;
    m_nResolutionX = m_nResolutionY = 0;
    std::string strBytes;
    if (ReadWholeFile(path, strBytes) != WholeFileRead::ok)
        return -1;
    // Only bytes that are an enhanced metafile are copied as they are.
    if (ReadHeader(std::span(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size())))
        return SetBits(std::vector<uint8_t>(strBytes.begin(), strBytes.end())) ? 0 : -1;
    std::optional<CConvertedWmf> converted = ConvertWmfToEmf(strBytes);
    if (!converted || !SetBits(std::move(converted->emf)))
        return -1;
    // Set only once the converted bytes are accepted. A resolution other than zero makes
    // LogicalToMillimetres scale by units per inch; a file loaded as an enhanced metafile keeps
    // zero and is scaled by its frame and bounds.
    m_nResolutionX = m_nResolutionY = converted->nUnitsPerInch;
    return 0;
}

// The bytes are the call's own vector, so the members can be cleared before the header is read. On
// failure the metafile is left empty.
bool CMetaFileDC::SetBits(std::vector<uint8_t> bytes) {
    m_pResume.reset();
    m_picture.clear();
    m_bits.clear();
    m_bPatched = false;
    const std::optional<CHeader> header = ReadHeader(bytes);
    if (!header)
        return false;
    m_header = *header;
    m_picture = std::move(bytes);
    return true;
}

std::unique_ptr<CMetaFileDC> CMetaFileDC::Clone() const {
    if (!IsLoaded())
        return nullptr;
    auto pClone = std::make_unique<CMetaFileDC>();
    if (!pClone->SetBits(GetBits()))
        return nullptr;
    return pClone;
}

// The player refers to the context and lives just for this call. The result is its own, or -1 when
// nothing is loaded.
int CMetaFileDC::Play(CDeviceContext& dc, const CDeviceRect& rect) const {
    if (!IsLoaded())
        return -1;
    const CEmfReference reference{m_header.frame, m_header.devicePixels, m_header.deviceMillimetres,
                                  m_header.nHandles};
    return CEmfPlayer(GetBits(), reference, dc).Play(rect);
}

int CMetaFileDC::GetBounds(CDeviceRect& rect) const {
    if (!IsLoaded())
        return -1;
    rect = m_header.bounds;
    return 0;
}

int CMetaFileDC::GetFrame(CDeviceRect& rect) const {
    if (!IsLoaded())
        return -1;
    rect = m_header.frame;
    return 0;
}

// Either pointer may be null when that size is not wanted, but not both.
int CMetaFileDC::GetDeviceSize(CDeviceSize* pPixels, CDeviceSize* pMillimetres) const {
    if (!IsLoaded() || (!pPixels && !pMillimetres))
        return -1;
    if (pPixels)
        *pPixels = m_header.devicePixels;
    if (pMillimetres)
        *pMillimetres = m_header.deviceMillimetres;
    return 0;
}

int CMetaFileDC::GetResolution(int32_t& nX, int32_t& nY) const {
    if (!IsLoaded())
        return -1;
    // A resolution counts only when both axes have one; otherwise both come back as zero, and the
    // call still succeeds.
    const bool bBoth = m_nResolutionX != 0 && m_nResolutionY != 0;
    nX = bBoth ? m_nResolutionX : 0;
    nY = bBoth ? m_nResolutionY : 0;
    return 0;
}

// Converts in place and leaves x and y untouched on failure. Origins are not its concern:
// ToMillimetres applies them beforehand, and a pen's width needs none.
bool CMetaFileDC::LogicalToMillimetres(double& x, double& y, CMetaExtent window, CMetaExtent viewport) const {
    const double fw = static_cast<double>(m_header.frame.right) - m_header.frame.left;
    const double fh = static_cast<double>(m_header.frame.bottom) - m_header.frame.top;
    const double bw = static_cast<double>(m_header.bounds.right) - m_header.bounds.left;
    const double bh = static_cast<double>(m_header.bounds.bottom) - m_header.bounds.top;
    // A zero extent or empty bounds leave no scale.
    if (window.cx == 0 || window.cy == 0 || bw == 0.0 || bh == 0.0)
        return false;
    // Millimetres per logical unit: the viewport over the window gives device units, the frame
    // over the bounds their size. A frame of 10000 (100 mm), bounds 1000 wide, a window of 2000
    // and a viewport of 1000 give 0.05, so 400 units become 20 mm.
    const double sx = viewport.cx * fw * 0.01 / (window.cx * bw);
    const double sy = viewport.cy * fh * 0.01 / (window.cy * bh);
    if (m_nResolutionX != 0 && m_nResolutionY != 0) {
        // Only the sign of the scale is used here, to keep a flipped axis flipped. At 1440 units
        // per inch 720 units become 12.7 mm.
        x = x * 25.4 / m_nResolutionX * (sx < 0.0 ? -1.0 : 1.0);
        y = y * 25.4 / m_nResolutionY * (sy < 0.0 ? -1.0 : 1.0);
    } else {
        x *= sx;
        y *= sy;
    }
    return true;
}

// A negative style, a negative width or a set top bit in the colour leaves that property open.
bool CMetaFileDC::PenMatches(const CMetaPenCriteria& criteria, const CMetaPen& pen, CMetaExtent window,
                             CMetaExtent viewport) const {
    if (criteria.nStyle >= 0 && pen.nStyle != criteria.nStyle)
        return false;
    // The colour first: it settles most pens without the width's conversion.
    if ((criteria.crColor & 0x80000000u) == 0) {
        const int nTolerance = std::abs(criteria.nColorTolerance);
        // Each of the three colour bytes is compared on its own. With 255 wanted and a tolerance
        // of 10, 245 still matches and 244 does not.
        for (int nShift = 0; nShift < 24; nShift += 8) {
            const int nHave = static_cast<int>(pen.crColor >> nShift & 0xFF);
            const int nWant = static_cast<int>(criteria.crColor >> nShift & 0xFF);
            if (nHave < nWant - nTolerance || nHave > nWant + nTolerance)
                return false;
        }
    }
    double dWidth = pen.nWidth;
    double dZero = 0.0;
    // The width is converted as a horizontal length. Without a scale no pen matches, even when the
    // criteria leave the width open.
    if (!LogicalToMillimetres(dWidth, dZero, window, viewport))
        return false;
    return criteria.dWidth < 0.0 ||
           WithinTolerance(dWidth, criteria.dWidth, std::fabs(criteria.dWidthTolerance));
}

int CMetaFileDC::ExtractPolylines(int nKind, const CMetaPenCriteria& criteria) const {
    if (!IsLoaded() ||
        !((nKind >= mkLineTo && nKind <= mkPolyPolygon) || (nKind >= mkWindowExt && nKind <= mkViewportOrg)))
        return -1;
    int nCount = 0;
    CWalk walk(*this, criteria);
    walk.Run([&](uint32_t nType, size_t nOffset, uint32_t nSize) {
        if (KindOf(nType) == nKind) {
            // Extent and origin records are counted whatever pen is selected. Figures need a
            // matching pen and points that fit, the same test ExtractPaths uses, so the count is
            // also the highest n it can find.
            if (nKind >= mkWindowExt)
                ++nCount;
            else if (walk.Matches() && LocatePoints(walk.Bytes(), nOffset, nSize, nType, 1).bValid)
                ++nCount;
        }
        walk.MoveCurrent(nType, nOffset, nSize);
        return true;
    });
    return nCount;
}

// Without a buffer this gives the point count, so a caller can ask twice with the same n, first
// for the size and then for the points. Although const, it changes m_pResume, so calls on one
// object must not overlap.
int CMetaFileDC::ExtractPaths(int nKind, const CMetaPenCriteria& criteria, int n,
                              std::optional<std::span<CPointD>> points, int nSubFigure) const {
    if (!IsLoaded() || nKind < mkLineTo || nKind > mkPolyPolygon || n < 1)
        return -1;
    // Handing out the records one after the other goes on from the last one, in place.
    if (!m_pResume)
        m_pResume = std::make_unique<CResume>();
    CResume& resume = *m_pResume;
    if (!resume.Serves(nKind, criteria, n)) {
        resume.state.Reset();
        resume.nSeen = 0;
        resume.nNextOffset = 0;
    }
    // Until the walk finds the record, the state is no place to go on from.
    resume.nKind = -1;
    CWalk walk(*this, criteria, resume.state);
    int nResult = -1;
    int nSeen = resume.nSeen;
    walk.Run(
        [&](uint32_t nType, size_t nOffset, uint32_t nSize) {
            // The count goes up only when all the earlier tests pass, so nSeen numbers the
            // matching, valid records alone. Those passed over still have to move the current
            // position for later lines.
            if (KindOf(nType) != nKind || !walk.Matches() ||
                !LocatePoints(walk.Bytes(), nOffset, nSize, nType, 1).bValid || ++nSeen < n) {
                walk.MoveCurrent(nType, nOffset, nSize);
                return true;
            }
            nResult = walk.PathPoints(nKind, nType, nOffset, nSize, nSubFigure, points);
            // Stored even when PathPoints gives -1, so the same record can be asked again with
            // another sub-figure or a larger buffer.
            resume.nKind = nKind;
            resume.criteria = criteria;
            // The place kept is the record just handed out, counted as not yet seen and with its
            // move of the current position still to come. After n = 1 the walk for n = 2 starts at
            // record 1 again, counts it, moves the position and stops at the next match; asking
            // again for n = 1 is served from there too.
            resume.nSeen = nSeen - 1;
            resume.nNextOffset = nOffset;
            return false;
        },
        resume.nNextOffset);
    return nResult;
}

void CMetaFileDC::SuppressPens(const CMetaPenCriteria& criteria) {
    if (!IsLoaded())
        return;
    // The kept state holds pens with the styles they had before the patch, so it must not be
    // resumed.
    m_pResume.reset();
    std::vector<size_t> styleFields;
    CWalk walk(*this, criteria);
    walk.Run([&](uint32_t nType, size_t nOffset, uint32_t nSize) {
        // Only pens that match when selected are collected; one that is created but never selected
        // stays as it is. A pen selected several times is listed several times, which just writes
        // the same bytes again.
        if (nType == emrSelectObject && walk.Matches())
            styleFields.push_back(walk.SelectedPenRecord() + 12);
        walk.MoveCurrent(nType, nOffset, nSize);
        return true;
    });
    // Patched after the walk, so that a pen selected again still matches by its own style.
    for (const size_t nAt : styleFields) {
        // The first patch works on a copy, so m_picture keeps the bytes as they were set; later
        // calls add to the same copy. Offsets stay valid because patching changes no sizes.
        if (!m_bPatched) {
            m_bits = m_picture;
            m_bPatched = true;
        }
        // The style is a little-endian 32-bit field: the low byte takes the null style and the
        // other three are cleared, dropping any flags they held.
        m_bits[nAt] = kPsNull;
        m_bits[nAt + 1] = m_bits[nAt + 2] = m_bits[nAt + 3] = 0;
    }
}
