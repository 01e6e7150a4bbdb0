// The face list of the font engine: fontconfig's TrueType files read with FreeType for the names and
// scripts Windows gives them.
#include "platform/FontEngine.h"
#include "platform/FontScripts.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

// The Windows faces that designs name most; each is offered where fontconfig has a stand-in.
constexpr std::array kWindowsFaces{
    "Arial",   "Arial Narrow", "Times New Roman", "Courier New", "Symbol",     "Calibri",      "Cambria",
    "Georgia", "MS Gothic",    "MS PGothic",      "MS Mincho",   "MS PMincho", "MS UI Gothic", "SimSun",
    "SimHei",  "MingLiU",      "PMingLiU",        "Gulim",       "Batang",
};

// The code page bit of the Western set.
constexpr uint32_t kWesternOnly = 1;

struct CFamily {
    uint32_t nCodePages = 0;
    int nRegularDistance = 0x7FFFFFFF; // of the file the aspect came from
    double dAspect = 1.0;
};

using FacePtr = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

// UTF-16 big-endian, as the Windows platform stores its names; a broken pair stops the name.
std::string Utf16BeToUtf8(const FT_Byte* p, FT_UInt nBytes) {
    std::string out;
    for (FT_UInt i = 0; i + 1 < nBytes; i += 2) {
        char32_t c = static_cast<char32_t>(p[i] << 8 | p[i + 1]);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < nBytes) {
            const char32_t low = static_cast<char32_t>(p[i + 2] << 8 | p[i + 3]);
            if (low < 0xDC00 || low > 0xDFFF)
                break;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            break;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The family name (name id 1) of the Windows platform, in US English when there is one: the name
// Windows lists the face by. FreeType's own family name where the table has none.
std::string WindowsFamilyName(FT_Face face) {
    std::optional<std::string> name;
    const FT_UInt nNames = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < nNames; ++i) {
        FT_SfntName entry;
        if (FT_Get_Sfnt_Name(face, i, &entry) != 0 || entry.name_id != TT_NAME_ID_FONT_FAMILY ||
            entry.platform_id != TT_PLATFORM_MICROSOFT)
            continue;
        if (entry.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES || !name) {
            std::string text = Utf16BeToUtf8(entry.string, entry.string_len);
            if (!text.empty())
                name = std::move(text);
        }
        if (name && entry.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            break;
    }
    if (!name && face->family_name)
        name = face->family_name;
    return name.value_or(std::string());
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

void AddFace(std::vector<CFontFace>& faces, const std::string& strName, const CFamily& family) {
    std::vector<int32_t> charSets = CharSetsOfCodePageRange(family.nCodePages);
    // A face that names none of the scripts (an old or missing OS/2 table) is taken for a Western one.
    if (charSets.empty())
        charSets = CharSetsOfCodePageRange(kWesternOnly);
    faces.push_back({strName, charSets, family.dAspect});
    if (std::any_of(charSets.begin(), charSets.end(), IsDoubleByteCharSet))
        faces.push_back({"@" + strName, charSets, family.dAspect});
}

} // namespace

std::vector<CFontFace> CFontEngine::ListFaces() const {
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr), FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> files(
        FcFontList(m_config.get(), pattern.get(), objects.get()), FcFontSetDestroy);

    std::map<std::string, CFamily> families;
    for (int i = 0; files && i < files->nfont; ++i) {
        FcChar8* file = nullptr;
        int nIndex = 0;
        int nWeight = FC_WEIGHT_REGULAR;
        int nSlant = FC_SLANT_ROMAN;
        if (FcPatternGetString(files->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(files->fonts[i], FC_INDEX, 0, &nIndex);
        FcPatternGetInteger(files->fonts[i], FC_WEIGHT, 0, &nWeight);
        FcPatternGetInteger(files->fonts[i], FC_SLANT, 0, &nSlant);
        FT_Face rawFace = nullptr;
        if (FT_New_Face(m_library.get(), reinterpret_cast<const char*>(file), nIndex, &rawFace) != 0)
            continue;
        const FacePtr face(rawFace, FT_Done_Face);
        const std::string strFamily = WindowsFamilyName(face.get());
        if (!FT_IS_SFNT(face.get()) || strFamily.empty())
            continue;
        CFamily& family = families[strFamily];
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
        const bool bHasOs2 = os2 && os2->version != 0xFFFF;
        if (bHasOs2)
            family.nCodePages |= static_cast<uint32_t>(os2->ulCodePageRange1);
        // The aspect is the upright regular file's, as the family's default font is made from it;
        // only a file with the metrics has one.
        const int nDistance = std::abs(nWeight - FC_WEIGHT_REGULAR) + (nSlant != FC_SLANT_ROMAN ? 1000 : 0) +
                              (bHasOs2 ? 0 : 2000);
        if (nDistance < family.nRegularDistance) {
            family.nRegularDistance = nDistance;
            const double dCell = bHasOs2 ? double(os2->usWinAscent) + os2->usWinDescent : 0.0;
            family.dAspect = dCell > 0 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth / dCell : 1.0;
        }
    }

    std::vector<CFontFace> faces;
    for (const auto& [strName, family] : families)
        AddFace(faces, strName, family);
    for (const char* pszWindowsFace : kWindowsFaces) {
        if (families.contains(pszWindowsFace))
            continue;
        const PatternPtr request(FcPatternCreate(), FcPatternDestroy);
        FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(pszWindowsFace));
        FcConfigSubstitute(m_config.get(), request.get(), FcMatchPattern);
        // The configuration's metric-compatible families come bound as strongly as the name itself;
        // the look-alikes and generic families after them weakly.
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        for (int id = 1;
             FcPatternGetWithBinding(request.get(), FC_FAMILY, id, &value, &binding) == FcResultMatch; ++id) {
            if (binding == FcValueBindingWeak || value.type != FcTypeString)
                continue;
            const auto it = families.find(reinterpret_cast<const char*>(value.u.s));
            if (it != families.end()) {
                AddFace(faces, pszWindowsFace, it->second);
                break;
            }
        }
    }
    std::sort(faces.begin(), faces.end(), [](const CFontFace& a, const CFontFace& b) {
        const std::string la = Lowered(a.m_strName);
        const std::string lb = Lowered(b.m_strName);
        return la != lb ? la < lb : a.m_strName < b.m_strName;
    });
    return faces;
}
