#pragma once
// The tracing program's result file (ZAZUDUDU.TXT) read into polylines: its header (resolution and
// image size, in pixels), then each loop's start point and cubic segments, which become vertices
// in millimetres: a straight segment its two ends, a curve its start and one point per pixel of
// the span its ends cover. The pixels are placed over the traced image, or at a point.

#include "common/PointD.h"
#include "model/TraceObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CImageObject;

struct COutlineResultFile {
    int32_t m_nDpi = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    // Each loop's points in pixels as the file gives them: its start, then control 1, control 2
    // and end of each segment. Loops without a segment are not kept.
    std::vector<std::vector<CPointD>> m_loops;
};

// The file's loops; nothing for a file without its header's loop count, without loops, with a
// resolution or image size of 0, with a point line that is no pair of numbers, or that ends
// before a loop's "End Loop" line. Lines may end in LF or CR LF.
std::optional<COutlineResultFile> ParseOutlineResult(std::string_view text);

// File pixels to millimetres: X = origin x + (u x 25.4 / dpi) x scale x, less instead of plus when
// mirrored; Y likewise.
struct COutlineTransform {
    CPointD m_ptOrigin;
    double m_dMmPerPixel = 0.0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    bool m_bMirrorX = false;
    bool m_bMirrorY = false;

    CPointD Apply(const CPointD& pt) const;
};

// Over the image the file was traced from: its box's size over the file's, from its first frame
// corner, mirrored where its size is negative. dPageMinX and dPageMinY: the page's lower extents.
COutlineTransform TransformOverImage(const COutlineResultFile& file, const CImageObject& image,
                                     double dPageMinX, double dPageMinY);
// At a point of the page, in the file's size.
COutlineTransform TransformAtPoint(const COutlineResultFile& file, const CPointD& ptOrigin);

// What every traced polyline takes besides its vertices.
struct CTracedOutlineStyle {
    uint32_t m_crColor = 0;
    int32_t m_nSourceIndex = -1;
};

// One selected polyline of the colour per loop, framed by its vertices, in a trace result framed
// round them all; nothing when the vertices would pass a bound that no traced image reaches.
std::unique_ptr<CTraceObject> BuildTracedOutlines(const COutlineResultFile& file,
                                                  const COutlineTransform& transform,
                                                  const CTracedOutlineStyle& style);
