#pragma once
// One picture in the enhanced-metafile form: the checked bytes as loaded, which playing draws, and
// a copy of them that the walks read and SuppressPens patches. The walks find the outlines drawn
// with a chosen pen (the cut lines of a picture made for cutting), count them, hand out their
// points in millimetres from the picture's top-left, and switch such pens off in the copy.

#include "common/PointD.h"
#include "exchange/metafile/MetaPen.h"
#include "platform/DeviceContext.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CMetaFileDC {
public:
    // The record kinds of the walks: outlines (0-4), and the extent and origin records (10-13),
    // which count whatever the pen.
    enum Kind : int {
        mkLineTo = 0,
        mkPolyline = 1,
        mkPolygon = 2,
        mkPolyPolyline = 3,
        mkPolyPolygon = 4,
        mkWindowExt = 10,
        mkWindowOrg = 11,
        mkViewportExt = 12,
        mkViewportOrg = 13,
    };

    CMetaFileDC();
    ~CMetaFileDC();
    CMetaFileDC(CMetaFileDC&& other) noexcept;
    CMetaFileDC& operator=(CMetaFileDC&& other) noexcept;

    // 0 when the file gave a picture, else -1; an earlier picture is dropped first.
    int Load(const std::filesystem::path& path);
    // Takes the bytes of an enhanced metafile as the picture; false (and no picture) when they
    // are not one.
    bool SetBits(std::vector<uint8_t> bytes);
    // A new object of a copy of the walked bytes (suppressed pens stay off), without the
    // resolution; nullptr without a picture.
    std::unique_ptr<CMetaFileDC> Clone() const;

    bool IsLoaded() const { return !m_picture.empty(); }
    // The picture's bytes, as stored with the drawing.
    const std::vector<uint8_t>& GetPicture() const { return m_picture; }
    // The bytes the walks read: the picture's until pens are switched off.
    const std::vector<uint8_t>& GetBits() const { return m_bPatched ? m_bits : m_picture; }

    // Plays the picture (suppressed pens stay off) with its frame filling the rectangle; 0 when
    // played, -1 without a picture, for a frame without width or height and when a record runs
    // past the end. The context's state is the same afterwards.
    int Play(CDeviceContext& dc, const CDeviceRect& rect) const;

    // -1 without a picture, else 0. The header's bounds (device units) and frame (0.01 mm).
    int GetBounds(CDeviceRect& rect) const;
    int GetFrame(CDeviceRect& rect) const;
    // -1 without a picture or without an output; the reference device in pixels and millimetres.
    int GetDeviceSize(CDeviceSize* pPixels, CDeviceSize* pMillimetres) const;
    // Logical units per inch of a placeable file, else (0, 0).
    int GetResolution(int32_t& nX, int32_t& nY) const;
    void SetResolution(int32_t nX, int32_t nY) {
        m_nResolutionX = nX;
        m_nResolutionY = nY;
    }

    // A logical point to millimetres at the extents; false, changing nothing, when the extents or
    // the header leave no scale.
    bool LogicalToMillimetres(double& x, double& y, CMetaExtent window, CMetaExtent viewport) const;
    bool PenMatches(const CMetaPenCriteria& criteria, const CMetaPen& pen, CMetaExtent window,
                    CMetaExtent viewport) const;

    // The number of records of the kind drawn with a matching pen (every record of kinds 10-13);
    // -1 without a picture or for another kind.
    int ExtractPolylines(int nKind, const CMetaPenCriteria& criteria) const;
    // The nth (from 1) matching record of kind 0-4. Without points: its number of points (of
    // sub-figure nSubFigure, from 1, for kinds 3 and 4). With points: writes them in millimetres
    // and returns 0, or for kinds 3 and 4 the number of sub-figures after nSubFigure. -1 without a
    // picture or such a record, for a sub-figure it lacks and for points too short.
    int ExtractPaths(int nKind, const CMetaPenCriteria& criteria, int n,
                     std::optional<std::span<CPointD>> points, int nSubFigure) const;
    // Sets the style of every matching pen to PS_NULL in the walked bytes; the picture stays.
    void SuppressPens(const CMetaPenCriteria& criteria);

private:
    struct CHeader {
        CDeviceRect bounds;
        CDeviceRect frame;
        CDeviceSize devicePixels;
        CDeviceSize deviceMillimetres;
        uint16_t nHandles = 0;
    };
    struct CWalkState;
    struct CResume;
    class CWalk;

    static std::optional<CHeader> ReadHeader(std::span<const uint8_t> bytes);

    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_bits; // made by the first SuppressPens
    bool m_bPatched = false;
    CHeader m_header;
    int32_t m_nResolutionX = 0;
    int32_t m_nResolutionY = 0;
    mutable std::unique_ptr<CResume> m_pResume;
};
