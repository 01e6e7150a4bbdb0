/*
 * Turns a logical font into an opened TrueType font. CreateFont decodes the face name, asks
 * FindFaces for candidates in fontconfig's order and returns the first that opens. Both use the
 * library handles that the constructor sets up.
 */
#include "platform/FontEngine.h"

#include "platform/CodePage.h"

#include <stdexcept>
#include <string_view>

CFontEngine::CFontEngine() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    // Owned from here on, so FreeType is released if the fontconfig step below throws.
    m_library.reset(library, FT_Done_FreeType);
    m_config.reset(FcInitLoadConfigAndFonts());
    if (!m_config) {
        throw std::runtime_error("fontconfig cannot load its configuration");
    }
}

CFontEngine::~CFontEngine() = default;

std::vector<CFontFile> CFontEngine::FindFaces(const std::string& strFamily, int32_t nWeight,
                                              bool bItalic) const {
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(strFamily.c_str()));
    // fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(nWeight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before the sort, which expects a completed pattern.
    FcConfigSubstitute(m_config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultMatch;
    // FcTrue trims the list, dropping fonts that add no characters to those ahead of them.
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
        FcFontSort(m_config.get(), pattern.get(), FcTrue, nullptr, &result), FcFontSetDestroy);

    std::vector<CFontFile> faces;
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcChar8* format = nullptr;
        // Other formats, such as CFF, are skipped before the cost of preparing them.
        if (FcPatternGetString(sorted->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::string_view(reinterpret_cast<const char*>(format)) != "TrueType") {
            continue;
        }
        // Preparing applies the configuration's synthesis rules to this face.
        const PatternPtr font(FcFontRenderPrepare(m_config.get(), pattern.get(), sorted->fonts[i]),
                              FcPatternDestroy);
        FcChar8* file = nullptr;
        if (!font || FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        CFontFile face;
        // The string belongs to the prepared pattern, so it is copied before that pattern is
        // destroyed.
        face.m_path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font.get(), FC_INDEX, 0, &face.m_nFaceIndex);
        FcBool bEmbolden = FcFalse;
        FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &bEmbolden);
        face.m_bEmbolden = bEmbolden == FcTrue;
        FcMatrix* matrix = nullptr;
        // Without a matrix the face keeps the identity transform.
        if (FcPatternGetMatrix(font.get(), FC_MATRIX, 0, &matrix) == FcResultMatch) {
            face.m_transform = {matrix->xx, matrix->xy, matrix->yx, matrix->yy};
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

std::unique_ptr<CTrueTypeFont> CFontEngine::CreateFont(const CLogicalFont& lf) const {
    // The face name is in the bytes of its character set's code page, while fontconfig wants
    // UTF-8; without a code page there is no font.
    const std::unique_ptr<CCodePage> codePage = CCodePage::ForCharSet(lf.m_nCharSet);
    if (!codePage) {
        return nullptr;
    }
    std::string strFamily = codePage->ToUtf8(lf.m_strFaceName);
    // Files are not listed under the vertical form: "@Gulim" is looked up as "Gulim", while lf
    // goes on to Open with its name unchanged.
    if (strFamily.starts_with('@')) {
        strFamily.erase(0, 1);
    }
    // A candidate that cannot be opened just gives way to the next.
    for (const CFontFile& face : FindFaces(strFamily, lf.m_nWeight, lf.m_bItalic)) {
        if (std::unique_ptr<CTrueTypeFont> font = CTrueTypeFont::Open(m_library, face, lf)) {
            return font;
        }
    }
    return nullptr;
}
