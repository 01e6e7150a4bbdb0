/*
 * Checks that the font cache hands out shared fonts by face and height, drops older ones,
 * substitutes missing faces and keeps a separate instance for each thread. The instance outlives a
 * single test, so the tests use heights of their own and compare pointers to tell a reused font
 * from a new one.
 */
#include "model/TextFontCache.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace {

CLogicalFont Font(const std::string& strFace, int32_t nHeight) {
    CLogicalFont lf;
    lf.m_nHeight = nHeight;
    lf.m_strFaceName = strFace;
    return lf;
}

} // namespace

TEST(TextFontCache, AskingAgainReusesTheFont) {
    CTextFontCache& cache = CTextFontCache::Instance();
    const std::shared_ptr<const CTrueTypeFont> font = cache.GetFont(Font("DejaVu Sans", 1000));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.GetFont(Font("DejaVu Sans", 1000)), font);
    EXPECT_NE(cache.GetFont(Font("DejaVu Sans", 1001)), font);
    EXPECT_NE(cache.GetFont(Font("Liberation Sans", 1000)), font);
}

TEST(TextFontCache, KeepsOnlyTheRecentFontsAndTheOldOnesStayUsable) {
    CTextFontCache& cache = CTextFontCache::Instance();
    const std::shared_ptr<const CTrueTypeFont> font = cache.GetFont(Font("DejaVu Sans", 500));
    ASSERT_NE(font, nullptr);
    // Asks for 39 other heights, enough to push out the font of height 500.
    for (int32_t nHeight = 501; nHeight < 540; ++nHeight) {
        cache.GetFont(Font("DejaVu Sans", nHeight));
    }
    const std::shared_ptr<const CTrueTypeFont> again = cache.GetFont(Font("DejaVu Sans", 500));
    // The first font is still held here, so its address cannot have been reused and a different
    // pointer proves a new font.
    EXPECT_NE(again, font);
    EXPECT_EQ(font->GetTextMetrics().tmHeight, again->GetTextMetrics().tmHeight);
}

TEST(TextFontCache, AMissingFaceFindsASubstituteAndAnUnusableSizeNone) {
    CTextFontCache& cache = CTextFontCache::Instance();
    EXPECT_NE(cache.GetFont(Font("No Such Face At All", 1000)), nullptr);
    EXPECT_EQ(cache.GetFont(Font("DejaVu Sans", 0)), nullptr);
    // The second request shows that a failed one leaves no usable entry behind.
    EXPECT_EQ(cache.GetFont(Font("DejaVu Sans", 0)), nullptr);
}

TEST(TextFontCache, CodePagesFollowTheCharacterSet) {
    CTextFontCache& cache = CTextFontCache::Instance();
    const std::shared_ptr<const CCodePage> sjis = cache.GetCodePage(128);
    ASSERT_NE(sjis, nullptr);
    EXPECT_EQ(sjis->GetCodePage(), 932u);
    EXPECT_EQ(cache.GetCodePage(128), sjis);
    ASSERT_NE(cache.GetCodePage(0), nullptr);
    EXPECT_EQ(cache.GetCodePage(0)->GetCodePage(), 1252u);
}

TEST(TextFontCache, AnotherThreadHasACacheOfItsOwn) {
    CTextFontCache& cache = CTextFontCache::Instance();
    const std::shared_ptr<const CTrueTypeFont> font = cache.GetFont(Font("DejaVu Sans", 700));
    ASSERT_NE(font, nullptr);
    const CTextFontCache* pOther = nullptr;
    std::shared_ptr<const CTrueTypeFont> other;
    std::thread worker([&] {
        pOther = &CTextFontCache::Instance();
        other = CTextFontCache::Instance().GetFont(Font("DejaVu Sans", 700));
    });
    // Joining first makes the worker's writes to pOther and other visible here. The shared pointer
    // keeps the worker's font alive after its thread has ended.
    worker.join();
    EXPECT_NE(pOther, &cache);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, font);
    EXPECT_EQ(other->GetTextMetrics().tmHeight, font->GetTextMetrics().tmHeight);
}
