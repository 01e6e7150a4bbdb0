#pragma once
// The drawing surface that every drawing operation of the model goes through: screen, printer or
// image. Coordinates are integer logical units that the world transform maps to device pixels.
//
// Pixel rules: LineTo and Polyline leave out their last point; Rectangle, Ellipse and Arc stay
// inside [left, right) x [top, bottom) of their box, and with a null pen Rectangle and Ellipse fill
// one pixel short of the right and bottom edges, which the pen would have covered. Polygons and
// paths fill the pixels whose centres lie inside. Nothing is antialiased.
//
// Between BeginPath and EndPath the figure calls (MoveTo ... Arc) build the current path instead of
// drawing. EndPath closes the bracket; the path then waits for FillPath, StrokePath,
// StrokeAndFillPath or SelectClipPath, each of which uses it up. SaveDC keeps the path with the rest
// of the state, so that RestoreDC brings back a path that was used up in between. The path is kept
// in logical units and used under the transform in force at that time.
//
// Text is written in the selected font and the text colour, on the background colour only in the
// opaque background mode. Its reference point is the top-left corner of the text's cell; the cell
// turns about it by the font's escapement. Texts are UTF-8.

#include "platform/Brush.h"
#include "platform/DcFont.h"
#include "platform/DeviceBitmap.h"
#include "platform/DeviceCaps.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"
#include "platform/Pen.h"
#include "platform/TextMetrics.h"
#include "platform/WorldTransform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CDeviceContext {
public:
    // How the pen and brush combine with the pixels already there.
    enum class RasterOp {
        copyPen,   // the pen's colour
        notXorPen, // the inverse of screen xor pen: drawing twice restores the pixels
        xorPen,    // screen xor pen
        notDest    // the inverse of the screen, whatever the colour
    };
    // Which parts of a self-overlapping polygon or path are inside.
    enum class PolyFillMode { alternate, winding };

    virtual ~CDeviceContext() = default;

    virtual CDeviceCaps GetDeviceCaps() const = 0;

    // Drawing state. A fresh context holds a solid black one-pixel pen, a solid white brush,
    // copyPen, alternate, the identity transform, the position (0, 0), no clip, the default font
    // and black text.
    virtual void SetPen(const CPen& pen) = 0;
    virtual CPen GetPen() const = 0;
    virtual void SetBrush(const CBrush& brush) = 0;
    virtual CBrush GetBrush() const = 0;
    virtual void SetRasterOp(RasterOp rop) = 0;
    virtual RasterOp GetRasterOp() const = 0;
    virtual void SetPolyFillMode(PolyFillMode mode) = 0;
    virtual PolyFillMode GetPolyFillMode() const = 0;

    // FALSE, and the font in force kept, when the surface cannot make the font.
    virtual bool SetFont(const CDcFont& font) = 0;
    virtual CDcFont GetFont() const = 0;
    virtual void SetTextColor(uint32_t crColor) = 0;
    virtual uint32_t GetTextColor() const = 0;

    // Saves the whole state (pen, brush, modes, font, transform, clip, position and path); returns the new
    // save level, counting from 1.
    virtual int SaveDC() = 0;
    // Returns to a saved state: a positive level as SaveDC gave it, or -n for the n-th most recent;
    // the states saved after it are dropped. FALSE for a level that is not saved.
    virtual bool RestoreDC(int nSavedDC) = 0;

    // Lines. MoveTo and LineTo set the current position; the other figures leave it alone.
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual CDevicePoint GetCurrentPosition() const = 0;
    // LineTo to each point in turn: the lines drawn one by one as LineTo draws them, the current
    // position left at the last point. A surface may draw them in one go.
    virtual void PolylineTo(std::span<const CDevicePoint> points) {
        for (const CDevicePoint& pt : points)
            LineTo(pt.x, pt.y);
    }
    // At least two points, else FALSE and nothing drawn.
    virtual bool Polyline(std::span<const CDevicePoint> points) = 0;
    // Closed and filled; at least two points.
    virtual bool Polygon(std::span<const CDevicePoint> points) = 0;
    // Cubic Bezier curves: a start point, then two control points and an end point per curve.
    virtual bool PolyBezier(std::span<const CDevicePoint> points) = 0;
    static constexpr bool IsPolylineCount(size_t n) { return n >= 2; }
    static constexpr bool IsPolyBezierCount(size_t n) { return n >= 4 && (n - 1) % 3 == 0; }

    // Closed figures outlined with the pen and filled with the brush.
    virtual void Rectangle(const CDeviceRect& rect) = 0;
    virtual void Ellipse(const CDeviceRect& rect) = 0;
    // The arc of the ellipse in the box, counter-clockwise on the screen from where the ray from the
    // centre through ptStart meets it to where the ray through ptEnd does; equal rays give the
    // whole ellipse.
    virtual void Arc(const CDeviceRect& rect, CDevicePoint ptStart, CDevicePoint ptEnd) = 0;

    // Paths. The results are FALSE when there is no path in the state the call needs: EndPath
    // needs an open bracket, the others a path closed by EndPath.
    virtual void BeginPath() = 0;
    virtual bool EndPath() = 0;
    virtual void AbortPath() = 0;
    virtual bool FillPath() = 0;
    virtual bool StrokePath() = 0;
    virtual bool StrokeAndFillPath() = 0;
    // Narrows the clip to the inside of the path (its open figures closed).
    virtual bool SelectClipPath() = 0;
    // Device-pixel box of the closed path, as the region it fills would have it; nothing when there
    // is no closed path.
    virtual std::optional<CDeviceRect> GetPathBounds() const = 0;

    // Clipping. The rectangle is logical and mapped by the transform in force.
    virtual void IntersectClipRect(const CDeviceRect& rect) = 0;
    // The clip loses the rectangle (logical, mapped as above).
    virtual void ExcludeClipRect(const CDeviceRect& rect) = 0;
    // Returns to the meta clip: no clip until SetMetaClip sets one.
    virtual void ResetClip() = 0;
    // The clip in force becomes the meta clip, the floor that ResetClip returns to, so that drawing
    // played into a part of the surface never reaches past it. It is saved with the state.
    virtual void SetMetaClip() = 0;

    // Text. The extent is the width of the text along its baseline and the height of its cell.
    virtual CDeviceSize GetTextExtent(std::string_view text) const = 0;
    // Writes the text with its reference point at (x, y); with a clip rectangle (logical, as
    // IntersectClipRect takes it) nothing of it shows outside that rectangle.
    virtual void TextOut(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip = nullptr) = 0;

    // Whole fonts. The metrics of the font in force.
    virtual CDcTextMetrics GetTextMetrics() const = 0;
    // How far each character of the text (each code point) moves the next along the baseline, as
    // the font places them one by one, without kerning.
    virtual std::vector<int32_t> GetCharAdvances(std::string_view text) const = 0;
    // TextOut that places each character itself: the first at (x, y), each next one moved from the
    // one before by that one's advance, turned with the escapement. Characters beyond the advances
    // given move by the font's own. Underline and strikeout run along the whole text.
    virtual void TextOutWithAdvances(int32_t x, int32_t y, std::string_view text,
                                     std::span<const CTextAdvance> advances,
                                     const CDeviceRect* pClip = nullptr) = 0;

    // Sets the one device pixel where the logical point lands, whatever the pen and raster operation.
    virtual void SetPixel(int32_t x, int32_t y, uint32_t crColor) = 0;
    // SetPixel for each point in turn; a surface may set them in one go.
    virtual void SetPixels(std::span<const CDevicePoint> points, uint32_t crColor) {
        for (const CDevicePoint& pt : points)
            SetPixel(pt.x, pt.y, crColor);
    }

    // FALSE, and nothing changed, for a transform that cannot be inverted.
    virtual bool SetWorldTransform(const CWorldTransform& xform) = 0;
    virtual CWorldTransform GetWorldTransform() const = 0;
    void ResetWorldTransform() { SetWorldTransform(CWorldTransform{}); }

    // Background. A fresh context is transparent with a white background. In the opaque mode the
    // background colour fills the gaps of hatches and styled pens and the cell behind text, and
    // two-tone pattern brushes take it for their 1 pixels (in either mode). Saved with the state.
    enum class BkMode { transparent, opaque };
    virtual void SetBkMode(BkMode mode) = 0;
    virtual BkMode GetBkMode() const = 0;
    virtual void SetBkColor(uint32_t crColor) = 0;
    virtual uint32_t GetBkColor() const = 0;
    // The device pixel where hatches and patterns start their tiles; (0, 0) in a fresh context.
    // Saved with the state.
    virtual void SetBrushOrigin(CDevicePoint ptDevice) = 0;
    virtual CDevicePoint GetBrushOrigin() const = 0;

    // How the bitmap's pixels reach the surface, whatever the raster operation of the pen.
    enum class SourceOp { copy, invertedCopy };

    // Copies a part of the bitmap into a destination rectangle, nearest pixel; a destination that
    // runs right to left (or bottom to top) receives it mirrored. FALSE when the bitmap cannot be
    // read, a rectangle is empty or the source leaves the bitmap.
    virtual bool StretchBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                               const CDeviceRect& rcDest, SourceOp op = SourceOp::copy) = 0;

    // Blends a part of the bitmap into a destination rectangle, nearest pixel and mirrored as
    // StretchBitmap copies: the result is source x a + surface x (1 - a x source alpha), with a =
    // nConstantAlpha / 255. Without bPerPixelAlpha the source alpha is 1; with it the bitmap must be
    // in the 32-bit form, whose fourth byte is then each pixel's alpha and whose colours are
    // premultiplied by it (a colour above its alpha counts as the alpha). FALSE as StretchBitmap,
    // and for per-pixel alpha in another form.
    virtual bool AlphaBlendBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                  const CDeviceRect& rcDest, uint8_t nConstantAlpha, bool bPerPixelAlpha) = 0;

    // Figures of the open path, and the closed path made over.
    // Closes the figure the open path is building with a line back to its first point, so that a
    // line or curve after it starts a new figure. FALSE outside a bracket.
    virtual bool CloseFigure() = 0;
    // Turns the curves of the closed path into the lines they are drawn with. FALSE without a
    // closed path.
    virtual bool FlattenPath() = 0;
    // The closed path becomes the outline of what the pen in force would stroke along it, with its
    // width, caps and joins; the outline fills as one area whatever the fill mode. FALSE without a
    // closed path.
    virtual bool WidenPath() = 0;

    // How a region or path combines with the clip in force.
    enum class ClipMode { intersect, unite, exclusiveOr, subtract, replace };
    // Combines the clip with the union of the rectangles (logical, mapped as IntersectClipRect maps
    // its rectangle); replacing with no rectangles returns to the meta clip. Whatever the mode, the
    // clip never reaches past the meta clip, nor past the surface when there is none.
    virtual void SelectClipRegion(std::span<const CDeviceRect> rects, ClipMode mode) = 0;
    // SelectClipPath in any of the modes, with the same floor.
    virtual bool SelectClipPath(ClipMode mode) = 0;
    // Moves the clip by (dx, dy) logical units, mapped by the transform without its offset; what
    // moves past the meta clip is lost. Without a clip of its own nothing moves.
    virtual void OffsetClip(int32_t dx, int32_t dy) = 0;
    // Paints the pixels of the rectangles' union (logical, mapped as above) with the brush, in the
    // raster operation in force, without an outline.
    virtual void FillRegion(std::span<const CDeviceRect> rects, const CBrush& brush) = 0;
    // Closed polygons of the counts' points in turn, outlined with the pen and filled with the brush
    // as one figure in the fill mode in force (alternate: one inside another is a hole). Every
    // polygon has at least two points and the counts add up to the points, else FALSE and nothing
    // drawn.
    virtual bool PolyPolygon(std::span<const CDevicePoint> points, std::span<const uint32_t> counts) = 0;
    static bool IsPolyPolygonShape(size_t nPoints, std::span<const uint32_t> counts) {
        uint64_t nSum = 0;
        for (const uint32_t nCount : counts) {
            if (!IsPolylineCount(nCount))
                return false;
            nSum += nCount;
        }
        return !counts.empty() && nSum == nPoints;
    }
};
