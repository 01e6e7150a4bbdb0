// The fitted outlines measured against an outside tracer on scanned-like bitmaps: the areas they
// enclose must agree within 1%; the segment counts are reported beside each other.

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/ManyShapes.h"
#include "tracer/tests/OutlineArea.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The peer's result rendered without gamma: the sum of darkness is the enclosed area.
double PeerArea(const std::string& strPgm) {
    const auto bytes = ReadFileBytes(strPgm);
    // The header's words, with comment lines left out.
    std::istringstream header(
        std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 512)));
    std::string magic, line, words;
    std::getline(header, magic);
    while (std::getline(header, line) && std::count(words.begin(), words.end(), ' ') < 3)
        if (!line.starts_with("#"))
            words += line + " ";
    std::istringstream values(words);
    int w = 0, h = 0, nMax = 0;
    values >> w >> h >> nMax;
    const size_t nPixels = static_cast<size_t>(w) * h;
    double nArea = 0;
    for (size_t i = bytes.size() - nPixels; i < bytes.size(); ++i)
        nArea += (nMax - bytes[i]) / double(nMax);
    return nArea;
}

// Segments of the peer's paths: six numbers a curve, two a line.
int PeerSegments(const std::string& strSvg) {
    const auto bytes = ReadFileBytes(strSvg);
    const std::string text(bytes.begin(), bytes.end());
    int nSegments = 0;
    for (size_t nAt = text.find(" d=\""); nAt != std::string::npos; nAt = text.find(" d=\"", nAt + 1)) {
        char command = 0;
        int nNumbers = 0;
        bool bInNumber = false;
        const auto flush = [&] {
            nSegments += command == 'c' ? nNumbers / 6 : command == 'l' ? nNumbers / 2 : 0;
            nNumbers = 0;
        };
        for (size_t i = nAt + 4; i < text.size() && text[i] != '"'; ++i) {
            const char ch = text[i];
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                flush();
                command = static_cast<char>(std::tolower(ch));
                bInNumber = false;
            } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.') {
                if (!bInNumber || ch == '-')
                    ++nNumbers;
                bInNumber = true;
            } else {
                bInNumber = false;
            }
        }
        flush();
    }
    return nSegments;
}

int Segments(const COtlObj& outline) {
    int n = 0;
    for (const int32_t nLength : outline.GetLoopLengths())
        n += (nLength - 1) / 3;
    return n;
}

} // namespace

TEST(PeerQuality, EnclosedAreasAgreeWithTheOutsideTracer) {
    const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    struct Case {
        const char* pszName;
        std::vector<std::string> draw; // ImageMagick's arguments that draw the bitmap
    };
    const Case cases[] = {
        {"disc", {"-size", "800x800", "xc:white", "-fill", "black", "-draw", "circle 400,400 400,100"}},
        {"ring",
         {"-size", "900x900", "xc:white", "-fill", "black", "-draw", "circle 450,450 450,80", "-fill",
          "white", "-draw", "circle 450,450 450,250"}},
        {"letters",
         {"-size", "1500x1100", "xc:white", "-fill", "black", "-font", kFont, "-pointsize", "900",
          "-annotate", "+60+880", "Ag"}},
        {"drawing", ManyShapes(4000, 60)},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        const std::string strBmp = dir.File(std::string(c.pszName) + ".bmp");
        ASSERT_TRUE(RunTool(ToolArgs("convert", c.draw, "+antialias", "-type", "bilevel", "BMP3:" + strBmp))
                        .Succeeded())
            << c.pszName;
        ASSERT_TRUE(
            RunTool({"potrace", "-b", "pgm", "-G", "1", "-o", dir.File("peer.pgm"), strBmp}).Succeeded())
            << c.pszName;
        ASSERT_TRUE(RunTool({"potrace", "-b", "svg", "-o", dir.File("peer.svg"), strBmp}).Succeeded())
            << c.pszName;

        CTraceConversion conversion;
        ASSERT_EQ(conversion.m_source.LoadBmpFile(strBmp), CDIB::loadOk) << c.pszName;
        conversion.m_source.NormalizeMono();
        conversion.Binarize();
        ASSERT_TRUE(conversion.Convert(0, false, false)) << c.pszName;
        const double nOurs = OutlineArea(*conversion.m_pOutline);
        const double nPeer = PeerArea(dir.File("peer.pgm"));
        EXPECT_NEAR(nOurs / nPeer, 1.0, 0.01) << c.pszName << ": " << nOurs << " against " << nPeer;
        std::cout << c.pszName << ": area " << nOurs << " against " << nPeer << ", segments "
                  << Segments(*conversion.m_pOutline) << " against " << PeerSegments(dir.File("peer.svg"))
                  << "\n";
    }
}
