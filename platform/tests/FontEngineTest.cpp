/*
 * Checks that CFontEngine finds font files for face names and makes fonts from logical
 * descriptions, including names that are not installed and sizes it must refuse. The tests share
 * one engine and read the fonts of the machine, so the Liberation and DejaVu families have to be
 * installed for the expected file names to come out.
 */
#include "platform/FontEngine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept for the tests that follow, so the setup is done once.
const CFontEngine& Engine() {
    static const CFontEngine engine;
    return engine;
}

std::string FirstFaceFile(const std::string& strFamily, int32_t nWeight, bool bItalic) {
    // The first face is the one tested. Just the file name is compared, as font folders differ
    // between systems; no face gives an empty string.
    const std::vector<CFontFile> faces = Engine().FindFaces(strFamily, nWeight, bItalic);
    return faces.empty() ? std::string() : faces.front().m_path.filename().string();
}

} // namespace

TEST(FontEngine, MissingWindowsFacesFindTheirMetricCompatibleSubstitutes) {
    struct Case {
        const char* pszFamily;
        int32_t nWeight;
        bool bItalic;
        const char* pszFile;
    };
    const std::vector<Case> cases{
        {"Arial", 400, false, "LiberationSans-Regular.ttf"},
        {"Arial", 700, false, "LiberationSans-Bold.ttf"},
        {"Arial", 400, true, "LiberationSans-Italic.ttf"},
        {"Arial", 700, true, "LiberationSans-BoldItalic.ttf"},
        {"Times New Roman", 400, false, "LiberationSerif-Regular.ttf"},
        {"Courier New", 700, false, "LiberationMono-Bold.ttf"},
        {"DejaVu Sans", 400, false, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstFaceFile(c.pszFamily, c.nWeight, c.bItalic), c.pszFile)
            << c.pszFamily << " " << c.nWeight << (c.bItalic ? " italic" : "");
    }
}

TEST(FontEngine, AnUnknownFaceStillMakesAFontFromTheSubstitute) {
    CLogicalFont lf;
    lf.m_nHeight = 1000;
    lf.m_strFaceName = "No Such Face Anywhere";
    const std::unique_ptr<CTrueTypeFont> font = Engine().CreateFont(lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTextMetrics().tmHeight, 1000);
    // An outline with polygons shows that the substitute has a real glyph, not just metrics.
    EXPECT_FALSE(font->GetGlyphOutline('A', {}).m_polygons.empty());
}

TEST(FontEngine, AZeroOrOversizedHeightMakesNoFont) {
    CLogicalFont lf;
    lf.m_strFaceName = "Arial";
    // 32768 is one past the largest signed 16-bit value, and INT32_MIN has no positive
    // counterpart, so negating it to get a size would overflow.
    for (int32_t nHeight : {0, 32768, -32768, INT32_MIN}) {
        lf.m_nHeight = nHeight;
        EXPECT_EQ(Engine().CreateFont(lf), nullptr) << nHeight;
    }
    // The height is valid again, so the width alone must cause the refusal.
    lf.m_nHeight = 1000;
    lf.m_nWidth = INT32_MIN;
    EXPECT_EQ(Engine().CreateFont(lf), nullptr);
}
