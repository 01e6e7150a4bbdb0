// Damaged font files go through the face list, the scripts, the aspect and the sample without harm.
#include "dialogs/TextPreview.h"
#include "platform/CodePage.h"
#include "platform/FontEngine.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/tests/OwnFontConfig.h"
#include "platform/tests/TempDir.h"

#include <QImage>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Reads the whole file into memory. A file that cannot be opened gives an empty vector, which the
// size check in the test then catches.
std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(TextPreviewFuzz, DamagedFontsListDrawOrStayOutButNeverBreak) {
    CQtAppFirst app;
    CTempDir fonts;
    const std::filesystem::path fixtures = VOLTARI_FIXTURE_FONTS;
    std::vector<std::vector<char>> sources{Bytes(fixtures / "contours.ttf"), Bytes(fixtures / "kanji.ttf")};
    // DejaVu Sans is looked up here, before the font configuration below is given the folder of
    // damaged files.
    const std::vector<CFontFile> dejaVu = CFontEngine().FindFaces("DejaVu Sans", 400, false);
    ASSERT_FALSE(dejaVu.empty());
    sources.push_back(Bytes(dejaVu.front().m_path));
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failing file can be made again.
    std::mt19937 random(20240531);
    int nFile = 0;
    for (const std::vector<char>& source : sources) {
        ASSERT_GT(source.size(), 64u);
        for (int nVariant = 0; nVariant < 24; ++nVariant) {
            std::vector<char> bytes = source;
            // The table directory stays, so that most files still pass for fonts.
            std::uniform_int_distribution<size_t> at(12, bytes.size() - 1);
            // The 24 variants get 1 to 12 changes, each number twice: variants 0 and 12 change one
            // byte, variants 11 and 23 twelve. A position can be hit twice, so this is an upper
            // bound.
            const int nChanges = 1 + nVariant % 12;
            for (int i = 0; i < nChanges; ++i)
                bytes[at(random)] = static_cast<char>(random());
            // The unnamed stream closes at the end of the statement, so each file is complete on
            // disk before the fonts are listed.
            std::ofstream(fonts.File("damaged" + std::to_string(nFile++) + ".ttf"), std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    COwnFontConfig config({fonts.Path()});
    const CFontEngine engine;
    const std::vector<CFontFace> faces = engine.ListFaces();
    QImage image(300, 48, QImage::Format_RGB32);
    int nDrawn = 0;
    for (const CFontFace& face : faces) {
        SCOPED_TRACE(face.m_strName);
        EXPECT_TRUE(std::isfinite(face.m_dAspect));
        EXPECT_FALSE(face.m_charSets.empty());
        for (const int32_t nCharSet : face.m_charSets) {
            const std::unique_ptr<CCodePage> codePage = CCodePage::ForCharSet(nCharSet);
            ASSERT_NE(codePage, nullptr);
            CLogicalFont lf;
            lf.m_nHeight = 42;
            // An aspect of 0.5 gives a width of 21, an aspect of 0 is raised to 1, and 100 or more
            // gives 4200. Clamping would let a NaN through, hence the check for a finite aspect
            // above.
            lf.m_nWidth = std::max(1, static_cast<int32_t>(42 * std::clamp(face.m_dAspect, 0.0, 100.0)));
            lf.m_nCharSet = nCharSet;
            lf.m_strFaceName = codePage->FromUtf8(face.m_strName).value_or(face.m_strName);
            // A font that cannot be made comes back as null and is still handed to
            // DrawTextPreview, so drawing without a font is exercised too.
            const std::unique_ptr<CTrueTypeFont> font = engine.CreateFont(lf);
            const std::string sample =
                codePage->FromUtf8(nCharSet == 128 ? "A\xE3\x81\x82" : "ABCabc").value();
            for (const bool bOutline : {false, true})
                DrawTextPreview(image, font.get(), *codePage, sample, bOutline, true);
            nDrawn += font != nullptr;
        }
    }
    EXPECT_GT(nDrawn, 0) << "some damaged files still make fonts";

    // Every file on its own, as the face list's first choice of a family would be.
    FT_Library pLibrary = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&pLibrary), 0);
    // The deleter closes FreeType after the last owner is gone; the fonts opened below end with
    // their loop pass, before this pointer does.
    const std::shared_ptr<FT_LibraryRec_> library(pLibrary, FT_Done_FreeType);
    const std::unique_ptr<CCodePage> sjis = CCodePage::ForCharSet(128);
    int nOpened = 0;
    for (int i = 0; i < nFile; ++i) {
        CFontFile file;
        file.m_path = fonts.File("damaged" + std::to_string(i) + ".ttf");
        CLogicalFont lf;
        lf.m_nHeight = 42;
        lf.m_nCharSet = 128;
        for (const char* pszFace : {"Face", "@Face"}) {
            lf.m_strFaceName = pszFace;
            const std::unique_ptr<CTrueTypeFont> font = CTrueTypeFont::Open(library, file, lf);
            if (!font)
                continue;
            ++nOpened;
            const CTrueTypeFont::TextMetric& tm = font->GetTextMetrics();
            EXPECT_GT(tm.tmHeight, 0);
            for (const bool bOutline : {false, true})
                DrawTextPreview(image, font.get(), *sjis, "Ab\x82\xA0\x93\xFA", bOutline, true);
        }
    }
    // Each file can count twice, once per face name. With 3 sources of 24 variants there are 72
    // files, so more than 36 of the 144 attempts must succeed.
    EXPECT_GT(nOpened, nFile / 2);
}
