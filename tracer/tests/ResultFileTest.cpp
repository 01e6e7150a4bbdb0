/*
 * Checks the text that ResultFile::Format makes of a traced outline, and the resolution that
 * ResultFile::Dpi derives from pixels per metre. The fixture loads a small bitmap, binarizes it
 * and converts it at thickness 0, in that order, so its tests start from a finished outline. One
 * expected text, compared whole, serves both the plain test and the one under another locale. The
 * margin test converts again and reads the coordinates back out of the text.
 */
#include "tracer/ResultFile.h"

#include "common/RectD.h"
#include "platform/tests/GermanLocale.h"
#include "tracer/TraceConversion.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The build must define the macro as a string. The fixture adds "/sq.bmp", so it needs no slash at
// its end.
const std::string kData = VOLTARI_TEST_DATA_DIR;

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    // The last line gets its CR LF too, so an expected text ends with a line break.
    for (const char* pszLine : lines)
        text += std::string(pszLine) + "\r\n";
    return text;
}

// The traced square of sq.bmp, 40 x 40 pixels at 300 dpi, at threshold 128 and thickness 0.
const std::string kSquareFile = Lines({";",
                                       ";MARK Erzeuge Vektordaten",
                                       ";",
                                       "DPI=300",
                                       "ImageSize=40,40",
                                       "LoopCount=1",
                                       "Start Loop=1",
                                       "Point=13",
                                       "10.0,10.0",
                                       "10.0,10.0",
                                       "10.0,29.0",
                                       "10.0,29.0",
                                       "10.0,29.0",
                                       "29.0,29.0",
                                       "29.0,29.0",
                                       "29.0,29.0",
                                       "29.0,10.0",
                                       "29.0,10.0",
                                       "29.0,10.0",
                                       "10.0,10.0",
                                       "10.0,10.0",
                                       "End Loop",
                                       "End Data"});

// The box round the point lines ("x,y") of a result file.
CRectD PointBox(const std::string& strText) {
    // Starts inside out, so the first point sets all four sides. A text without points returns it
    // unchanged and fails the checks on the box.
    CRectD box{1e9, 1e9, -1e9, -1e9};
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        double x = 0, y = 0;
        char comma = 0;
        std::istringstream line(strLine);
        // A point line starts with a digit or, once the margin is off, with a minus sign. Header
        // and marker lines start otherwise, and an empty line gives the null character, so all of
        // these are passed over.
        if (!std::isdigit(static_cast<unsigned char>(strLine[0])) && strLine[0] != '-')
            continue;
        line >> x >> comma >> y;
        box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y)};
    }
    return box;
}

class ResultFileTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_pOutline without checking it.
        ASSERT_EQ(m_conversion.m_source.LoadBmpFile(kData + "/sq.bmp"), CDIB::loadOk);
        ASSERT_TRUE(m_conversion.Binarize());
        ASSERT_TRUE(m_conversion.Convert(0, false, false));
    }
    std::string Written() const {
        return ResultFile::Format(*m_conversion.m_pOutline, m_conversion.m_nMargin, m_conversion.m_binary,
                                  300);
    }

    CTraceConversion m_conversion;
};

} // namespace

TEST_F(ResultFileTest, TheTracedSquareLineByLine) {
    // The 13 points are one start point and three for each of the square's four sides.
    EXPECT_EQ(Written(), kSquareFile);
}

TEST_F(ResultFileTest, NumbersKeepTheirPointUnderAGermanLocale) {
    CGermanLocale german;
    std::string strError;
    ASSERT_TRUE(german.Install(strError)) << strError;
    // A decimal comma would turn "10.0,29.0" into "10,0,29,0", where the comma between x and y can
    // no longer be told apart.
    EXPECT_EQ(Written(), kSquareFile);
}

TEST_F(ResultFileTest, TheMarginComesOffSoThatAThickenedOutlineGrowsAboutTheImage) {
    ASSERT_TRUE(m_conversion.Convert(10, false, false)); // a millimetre: a margin of 12 pixels
    // One millimetre at 300 dpi is 300 / 25.4 = 11.8 pixels, rounded up to 12.
    ASSERT_EQ(m_conversion.m_nMargin, 12);
    const std::string strText = Written();
    EXPECT_NE(strText.find("DPI=300\r\nImageSize=40,40\r\nLoopCount=1\r\n"), std::string::npos);
    // The square (10 .. 29 either way) grown by the thickness on every side.
    const CRectD box = PointBox(strText);
    // The box must run from -2 to 41 either way, give or take a pixel; with the margin left in, it
    // would start near 10.
    EXPECT_NEAR(box.minX, 10 - 12, 1.0);
    EXPECT_NEAR(box.minY, 10 - 12, 1.0);
    EXPECT_NEAR(box.maxX, 29 + 12, 1.0);
    EXPECT_NEAR(box.maxY, 29 + 12, 1.0);

    // Without its image (a data file that has none) the size is the canvas's less the margins.
    const std::string strAlone = ResultFile::Format(*m_conversion.m_pOutline, 12, CDIB(), 254);
    EXPECT_NE(strAlone.find("DPI=254\r\nImageSize=40,40\r\n"), std::string::npos);
    // Compared from the loop count on, because the DPI lines differ. The resolution must not scale
    // the points.
    EXPECT_EQ(strAlone.substr(strAlone.find("LoopCount=")), strText.substr(strText.find("LoopCount=")));
}

TEST(ResultFileDpi, TheResolutionIsKeptWithinWhatTheProgramTakes) {
    // Zero takes the fallback of 254. 11811 pixels per metre is 299.9994 dpi and must round to
    // 300, not drop to 299. 200000 would be 5080 and is held at 4800; -5 is raised to 72.
    const std::pair<int32_t, int32_t> cases[] = {{0, 254},       {2834, 72},   {2835, 72},   {200000, 4800},
                                                 {188976, 4800}, {11812, 300}, {11811, 300}, {-5, 72}};
    for (const auto& [nPelsPerMeter, nDpi] : cases)
        EXPECT_EQ(ResultFile::Dpi(nPelsPerMeter, 254), nDpi) << nPelsPerMeter;
}
