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
#include <variant>
#include <vector>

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
        float fMiterLimit = 10.0f;
    };

    void PlayRecord(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayFigure(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayState(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayMapping(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayObject(uint32_t nType, size_t nOffset, uint32_t nSize);
    bool PlayPath(uint32_t nType, size_t nOffset, uint32_t nSize);
    // The pens of EXTCREATEPEN, the solid, hatched and pattern brushes, the brush origin, the
    // background mode and colour and the miter limit.
    bool PlayPenBrush(uint32_t nType, size_t nOffset, uint32_t nSize);
    void CreatePatternBrush(size_t nOffset, uint32_t nSize, bool bTwoTone);
    static CPen::Style PenStyleOf(uint32_t nStyle);
    // The origin in reference pixels, placed on the context's device pixels.
    void SetBrushOrigin(int32_t x, int32_t y);
    // The blits: plain and inverted copies of uncompressed bitmaps, and rectangles painted with the
    // brush, black or white.
    bool PlayBitmap(uint32_t nType, size_t nOffset, uint32_t nSize);
    // Fills the rectangle, without its outline, with the brush or a solid colour.
    void PaintRect(const CDeviceRect& rect, std::optional<uint32_t> crColor);
    void PlayText(size_t nOffset, uint32_t nSize, bool bWide);
    void PlayClipRegion(size_t nOffset, uint32_t nSize);

    // The points of a figure record: count at nCountAt, points from nCountAt + 4.
    bool ReadPoints(size_t nOffset, uint32_t nSize, size_t nCountAt, bool bShort,
                    std::vector<CDevicePoint>& points) const;
    bool PlayPolyPoly(size_t nOffset, uint32_t nSize, bool bShort, bool bPolygon);
    CDeviceRect ReadRect(size_t nAt) const;
    CWorldTransform ReadTransform(size_t nAt) const;

    void SelectStock(uint32_t nIndex);
    void SelectPen(const CLogicalPen& pen);
    // Sets the context's transform from the mapping and the pen's width under it.
    void ApplyMapping();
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
