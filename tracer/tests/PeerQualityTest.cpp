// The fitted outlines measured against an outside tracer on scanned-like bitmaps: the areas they
// enclose must agree within 1%; the segment counts are reported beside each other.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/ManyShapes.h"
#include "tracer/tests/OutlineArea.h"
#include "tracer/tests/PeerTracer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Both tracers get the same bitmap file. Ours goes through loading, Binarize and Convert to an
// outline whose area is computed; the peer's area is summed from its rendered picture.
TEST(PeerQuality, EnclosedAreasAgreeWithTheOutsideTracer) {
    const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    struct Case {
        const char* pszName;
        std::vector<std::string> draw; // ImageMagick's arguments that draw the bitmap
    };
    // A circle is given by its centre and a point on its rim. The disc has radius 300, about
    // 282,700 pixels of area; the ring has radii 370 and 200, about 304,400, and comes out right
    // only if the hole is subtracted.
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
        // Drawing without antialiasing and saving as bilevel leaves no greys for the two programs
        // to threshold differently.
        ASSERT_TRUE(RunTool(ToolArgs("convert", c.draw, "+antialias", "-type", "bilevel", "BMP3:" + strBmp))
                        .Succeeded())
            << c.pszName;
        // Gamma 1 keeps the grey of an edge pixel in proportion to its covered part, which
        // PeerArea relies on.
        ASSERT_TRUE(
            RunTool({"potrace", "-b", "pgm", "-G", "1", "-o", dir.File("peer.pgm"), strBmp}).Succeeded())
            << c.pszName;
        ASSERT_TRUE(RunTool({"potrace", "-b", "svg", "-o", dir.File("peer.svg"), strBmp}).Succeeded())
            << c.pszName;

        CTraceConversion conversion;
        ASSERT_EQ(conversion.m_source.LoadBmpFile(strBmp), CDIB::loadOk) << c.pszName;
        conversion.m_source.NormalizeMono();
        conversion.Binarize();
        // Thickness 0, since a grown outline would enclose more than the peer's.
        ASSERT_TRUE(conversion.Convert(0, false, false)) << c.pszName;
        const double nOurs = OutlineArea(*conversion.m_pOutline);
        const double nPeer = PeerArea(dir.File("peer.pgm"));
        // Comparing the ratio makes the tolerance relative: for the disc, 1% is about 2,800
        // pixels.
        EXPECT_NEAR(nOurs / nPeer, 1.0, 0.01) << c.pszName << ": " << nOurs << " against " << nPeer;
        std::cout << c.pszName << ": area " << nOurs << " against " << nPeer << ", segments "
                  << OutlineSegments(*conversion.m_pOutline) << " against "
                  << PeerSegments(dir.File("peer.svg")) << "\n";
    }
}
