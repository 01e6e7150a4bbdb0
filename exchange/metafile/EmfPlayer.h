#pragma once
// Plays the records of an enhanced metafile onto a device context: the figures, their pens and
// brushes, the context's state records, paths, clipping and texts, under the picture's mapping.
// Records it cannot play are passed over; the context's state is the same after playing as
// before.

#include "exchange/metafile/EmfBytes.h"
#include "exchange/metafile/EmfMapping.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class CEmfBitmap;

// What of the header playing needs.
struct CEmfReference {
    CDeviceRect frame; // 0.01 mm
    CDeviceSize devicePixels;
    CDeviceSize deviceMillimetres;
    uint16_t nHandles = 0;
};

class CEmfPlayer {
public:
    CEmfPlayer(std::span<const uint8_t> bytes, const CEmfReference& reference, CDeviceContext& dc);
    CEmfPlayer(const CEmfPlayer&) = delete;
    CEmfPlayer& operator=(const CEmfPlayer&) = delete;

    // 0 when the records were played into the target, -1 when the frame gives no fit or a record
    // runs past the end.
    int Play(const CDeviceRect& target);

private:
    // A pen as the picture gives it: its width and dash lengths in logical units.
    using CLogicalPen = CPen;
    using CObject = std::variant<std::monostate, CLogicalPen, CBrush, CDcFont>;
    // What SAVEDC keeps beside the context's own state.
    struct CPlayState {
        CEmfMapping mapping;
        CLogicalPen pen;
        uint32_t nTextAlign = 0;
        bool bClockwise = false; // arcs, chords and pies run clockwise
        float fMiterLimit = 10.0f;
    };

    void PlayRecord(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayFigure(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayState(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayMapping(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayObject(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayPath(uint32_t nType);
    // The pens of EXTCREATEPEN, the solid, hatched and pattern brushes, the brush origin, the
    // background mode and colour and the miter limit.
    bool PlayPenBrush(uint32_t nType, size_t nOffset, uint32_t nSize);
    void CreatePatternBrush(size_t nOffset, uint32_t nSize, bool bTwoTone);
    static CPen::Style PenStyleOf(uint32_t nStyle);
    // The origin in reference pixels, placed on the context's device pixels.
    void SetBrushOrigin(int32_t x, int32_t y);
    // The blits: plain and inverted copies and alpha blends of bitmaps, bitmaps set in bands, and
    // rectangles painted with the brush, black or white, or inverted.
    bool PlayBitmap(uint32_t nType, size_t nOffset, uint32_t nSize);
    // The rows of SETDIBITSTODEVICE's band that its source takes, at their place in the destination.
    void PlayBand(const CEmfBitmap& band, size_t nOffset);
    void PaintWithoutSource(const CDeviceRect& rcDest, uint32_t nRop);
    // Fills the rectangle, without its outline, with the brush or a solid colour.
    void PaintRect(const CDeviceRect& rect, std::optional<uint32_t> crColor);
    // EXTTEXTOUT and POLYTEXTOUT, wide and single-byte; each text entry (at nAt) is played alone.
    bool PlayText(uint32_t nType, size_t nOffset, uint32_t nSize);
    void PlayTextEntry(size_t nOffset, uint32_t nSize, size_t nAt, bool bWide);
    // Writes the text aligned as the state says, from its reference point or the current position.
    void WriteText(CDevicePoint ptReference, const std::string& text,
                   const std::vector<CTextAdvance>& advances, const CDeviceRect* pClip);
    // The LOGFONT at nAt, which the caller has checked is there.
    CDcFont ReadFont(size_t nAt) const;
    // The clip records that combine regions and paths, move the clip, and the region paints.
    bool PlayClipRecord(uint32_t nType, size_t nOffset, uint32_t nSize);
    // The rectangles of a region whose size is at nSizeAt and data at nDataAt; FALSE when the region
    // does not fit the record or is no rectangle list.
    bool ReadRegion(size_t nOffset, uint32_t nSize, size_t nSizeAt, size_t nDataAt,
                    std::vector<CDeviceRect>& rects) const;
    // A brush by its handle, stock or made; nothing for a handle that holds none.
    std::optional<CBrush> BrushOf(uint32_t nHandle) const;
    static std::optional<CBrush> StockBrush(uint32_t nIndex);
    // The path records that close, flatten and widen, and the figures that draw from the current
    // position: arcs to a point, arcs by angle and figures of typed points.
    bool PlayPathFigure(uint32_t nType, size_t nOffset, uint32_t nSize);
    void PlayPolyDraw(size_t nOffset, uint32_t nSize, bool bShort);
    // Draws from the current position through the points, which then ends at the last.
    void DrawFromCurrent(std::span<const CDevicePoint> points, bool bCurves);

    // The points of a figure record: count at nCountAt, points from nCountAt + 4.
    bool ReadPoints(size_t nOffset, uint32_t nSize, size_t nCountAt, bool bShort,
                    std::vector<CDevicePoint>& points) const;
    bool PlayPolyPoly(size_t nOffset, uint32_t nSize, bool bShort, bool bPolygon);
    CDeviceRect ReadRect(size_t nAt) const;
    CWorldTransform ReadTransform(size_t nAt) const;

    void SelectStock(uint32_t nIndex);
    void SelectPen(const CLogicalPen& pen);
    // Sets the context's transform from the mapping and the pen's width under it; FALSE, changing
    // nothing, when the context refuses the transform.
    bool ApplyMapping();
    bool IsHandle(uint32_t nHandle) const { return nHandle >= 1 && nHandle < m_objects.size(); }

    CEmfBytes m_bytes;
    CEmfReference m_reference;
    CDeviceContext& m_dc;
    CWorldTransform m_fit; // reference pixels to the context's logical units
    CWorldTransform m_start;
    CPlayState m_state;
    std::vector<CPlayState> m_saved;
    std::vector<CObject> m_objects;
    std::vector<CDevicePoint> m_points;
};
