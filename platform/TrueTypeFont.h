#pragma once

#include "platform/CodePage.h"
#include "platform/FontFile.h"
#include "platform/GlyphOutline.h"
#include "platform/LogicalFont.h"

#include <cstdint>
#include <ft2build.h>
#include <memory>
#include <string_view>
#include <utility>
#include FT_FREETYPE_H

// A logical font realized on a TrueType face: metrics, character widths and native outlines
// as the Windows font system gives them, in device units of the logical font. Character codes
// are those of the character set's code page (a byte, or lead byte × 256 + trail byte).
// Outlines are not grid-fitted. The vertical form (a face name with "@" in front) turns each
// double-byte character a quarter turn counter-clockwise, its advance the cell height, so that a
// line turned a quarter turn clockwise stands its characters upright.
class CTrueTypeFont {
public:
    struct TextMetric {
        int32_t tmHeight;
        int32_t tmAscent;
        int32_t tmDescent;
        int32_t tmInternalLeading;
        int32_t tmAveCharWidth;
    };
    struct AbcWidths {
        int32_t abcA;  // origin to the left edge of the black box
        uint32_t abcB; // black box width
        int32_t abcC;  // right edge of the black box to the next origin
    };
    struct Size {
        int32_t cx;
        int32_t cy;
    };
    // The underline's middle below the base line (negative) and its thickness.
    struct Underline {
        int32_t nPosition;
        int32_t nThickness;
    };
    // x' = eM11 x + eM21 y, y' = eM12 x + eM22 y
    struct Mat2 {
        double eM11 = 1.0;
        double eM12 = 0.0;
        double eM21 = 0.0;
        double eM22 = 1.0;
    };

    // Null when the file holds no usable TrueType face, when the height is 0 or a size lies
    // beyond the outline's coordinate range, or when the code page cannot be converted.
    static std::unique_ptr<CTrueTypeFont> Open(std::shared_ptr<FT_LibraryRec_> library, const CFontFile& file,
                                               const CLogicalFont& lf);
    CTrueTypeFont(const CTrueTypeFont&) = delete;
    CTrueTypeFont& operator=(const CTrueTypeFont&) = delete;

    const TextMetric& GetTextMetrics() const { return m_metric; }
    Underline GetUnderline() const;
    AbcWidths GetCharABCWidths(uint32_t nCharCode) const;
    // Every character, the last one too, is followed by nCharExtra units.
    Size GetTextExtentPoint32(std::string_view text, int32_t nCharExtra) const;
    // Empty for a character without ink (a space) and for one whose points leave the range.
    CGlyphOutline GetGlyphOutline(uint32_t nCharCode, const Mat2& matrix) const;

private:
    struct FaceDeleter {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };

    CTrueTypeFont(std::shared_ptr<FT_LibraryRec_> library, FT_Face face, const CFontFile& file,
                  std::unique_ptr<CCodePage> codePage);

    FT_UInt GlyphIndex(uint32_t nCharCode) const;
    bool LoadOutline(FT_UInt nGlyph) const;
    int32_t Advance(FT_UInt nGlyph) const;
    // The advance of a character, turned ones included.
    int32_t CharAdvance(uint32_t nCharCode) const;
    bool IsTurned(uint32_t nCharCode) const { return m_bVertical && nCharCode > 0xFF; }
    // Font units after the synthesis transform, scaled to device units: (x, y).
    std::pair<double, double> ToDevice(const FT_Vector& v) const;
    // ToDevice, and for a turned character the quarter turn into its cell; nAdvance is the
    // glyph's upright advance.
    std::pair<double, double> GlyphPoint(const FT_Vector& v, bool bTurned, int32_t nAdvance) const;

    std::shared_ptr<FT_LibraryRec_> m_library; // outlives the face
    std::unique_ptr<FT_FaceRec_, FaceDeleter> m_face;
    CFontFile m_file;
    std::unique_ptr<CCodePage> m_codePage;
    FT_Pos m_nEmboldenUnits = 0;
    double m_xScale = 1.0; // device units per font unit
    double m_yScale = 1.0;
    bool m_bVertical = false;
    TextMetric m_metric{};
};
