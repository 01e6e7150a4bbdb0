#pragma once

#include "platform/FontFace.h"
#include "platform/FontFile.h"
#include "platform/LogicalFont.h"
#include "platform/TrueTypeFont.h"

#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <memory>
#include <string>
#include <vector>
#include FT_FREETYPE_H

// Finds faces by name through fontconfig, metric-compatible substitutes included, and realizes
// logical fonts on them with FreeType.
class CFontEngine {
public:
    // Throws std::runtime_error when FreeType or fontconfig cannot start.
    CFontEngine();
    CFontEngine(const CFontEngine&) = delete;
    CFontEngine& operator=(const CFontEngine&) = delete;
    ~CFontEngine();

    // TrueType faces for a family name in UTF-8, best match first; fontconfig's substitutes
    // follow when the family is missing.
    std::vector<CFontFile> FindFaces(const std::string& strFamily, int32_t nWeight, bool bItalic) const;
    // The font on the first face that opens; null when none does or the size is unusable. A face
    // name with "@" in front gives the family's vertical form.
    std::unique_ptr<CTrueTypeFont> CreateFont(const CLogicalFont& lf) const;
    // The faces a face list offers: each TrueType family that opens once, by its Windows family
    // name, with the scripts of all its files; the "@" form of a family with a double-byte script;
    // and the Windows faces that fontconfig binds to a listed family as metric-compatible, so that
    // texts keep their faces' names. Sorted without regard to case.
    std::vector<CFontFace> ListFaces() const;

private:
    std::shared_ptr<FT_LibraryRec_> m_library;
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> m_config{nullptr, FcConfigDestroy};
};
