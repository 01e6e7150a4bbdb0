#pragma once
// The text object: a line of text in a TrueType font, never sent to a device as text but turned
// into glyph contours in millimetres, which are painted on screen and plotted as cut lines.

#include "common/PointD.h"
#include "model/DrawObject.h"
#include "platform/GlyphOutline.h"
#include "platform/TrueTypeFont.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTextObject : public CDrawObject {
public:
    // The longest text and face name one field can store (its count byte).
    static constexpr size_t kMaxTextBytes = 255;

    CTextObject();

    int32_t GetType() const override { return otText; }
    // The text box from the measured extent, slanted and turned.
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    // Plots the contours of an outline text; a plain text is never plotted.
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;
    // A text painted solid is printed, never cut.
    bool CanBeCut() const override { return m_bOutline && CDrawObject::CanBeCut(); }

    // Stores the text cut to kMaxTextBytes on a character boundary, with its character count.
    void SetText(std::string_view text);
    // Stores the face name cut to kMaxTextBytes on a character boundary.
    void SetFaceName(std::string_view faceName);

    // Measures the text into the measured extent (font units); false when no font can be made,
    // which leaves the extent 0.
    bool MeasureText();
    // Sets the rotation and the frame corners from the measured extent.
    void LayoutGlyphs();
    // Rebuilds the contour cache from the font; empty when no font can be made.
    void BuildOutlines();
    // Appends one list per contour of at least two points; returns the number of points appended.
    size_t GetContourLists(std::vector<std::vector<CPointD>>& lists);

    const std::vector<CPointD>& GetOutlinePoints() const { return m_outlinePoints; }
    const std::vector<int32_t>& GetContourSizes() const { return m_contourSizes; }

    CPointD m_ptInsert;       // lower left of the text box, at the bottom of the descent
    double m_dWidth = 0.0;    // nominal character width in mm; negative mirrors
    double m_dHeight = 0.0;   // character height in mm; negative mirrors
    int32_t m_nCharCount = 0; // a double-byte character counts once
    std::string m_strText;    // bytes in the code page of the character set
    std::string m_strFaceName;
    double m_dAngle = 0.0;    // degrees, counter-clockwise about the insertion point
    double m_dReserved = 0.0; // stored and copied; 0 once the text is measured or drawn
    double m_dSlant = 0.0;    // degrees
    double m_dWidthFactor = 0.0;
    int32_t m_nCharSet = 0;
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bOutline = false; // plotted and filled by the fill mode; else painted solid, never plotted
    CTrueTypeFont::Size m_sizeExtent{0, 0}; // font units
    int32_t m_nSpacing = 0;                 // percent of the nominal character width
    int32_t m_nSpacing2 = 0;                // stored with the spacing, not interpreted
    double m_dFitRatio = 1.0;               // not stored
    bool m_bEmbeddedFont = false;

private:
    class CTurn;
    // Font units per millimetre in x and y, from a logical font 1000 units high.
    struct Scale {
        double sx;
        double sy;
        bool bMirrored;
    };

    // Empty for a text with nothing to lay out: a size or character count of 0, or a value that
    // is not finite.
    std::optional<Scale> GetScale() const;
    std::shared_ptr<const CTrueTypeFont> CreateTextFont(const Scale& scale) const;
    int32_t CharExtra() const;
    // The measured box: width w and height h in mm, and the average advance v.
    struct Box {
        double w;
        double h;
        double v;
    };
    Box MeasuredBox(const Scale& scale) const;
    void AppendGlyphContours(const CGlyphOutline& outline, const Scale& scale, const CTurn& turn,
                             const CPointD& ptOrigin, double dDescent, int32_t nTolerance);
    void AppendUnderline(const Scale& scale, const CTurn& turn, const CTrueTypeFont::TextMetric& tm,
                         double dTotal);
    void BuildOutlines(const CTrueTypeFont& font, const Scale& scale);
    // The frame through the corners, with its handles unless the nodes are being edited.
    void DrawFrame(CDeviceContext& dc, CDrawPage& page) const;
    void PaintOutlines(CDeviceContext& dc, CDrawPage& page, bool bSelected);
    // Builds the cache for a text that was never drawn.
    void EnsureOutlines();
    template <class Visit> void ForEachContour(Visit visit) const {
        size_t nFirst = 0;
        for (const int32_t nSize : m_contourSizes) {
            visit(std::span<const CPointD>(m_outlinePoints).subspan(nFirst, static_cast<size_t>(nSize)));
            nFirst += static_cast<size_t>(nSize);
        }
    }

    // What the outlines are made of: a draw builds them again only when one of these changed.
    struct COutlineSource {
        double xInsert;
        double yInsert;
        double dWidth;
        double dHeight;
        double dAngle;
        double dSlant;
        double dWidthFactor;
        int32_t nCharCount;
        int32_t nCharSet;
        int32_t nSpacing;
        bool bItalic;
        bool bBold;
        bool bUnderline;
        std::string strText;
        std::string strFaceName;

        bool operator==(const COutlineSource&) const = default;
    };
    COutlineSource OutlineSource() const;

    std::vector<CPointD> m_outlinePoints; // contour after contour, mm
    std::vector<int32_t> m_contourSizes;
    bool m_bOutlinesBuilt = false;
    std::optional<COutlineSource> m_outlineSource; // of the last build; none after a read or copy
};
