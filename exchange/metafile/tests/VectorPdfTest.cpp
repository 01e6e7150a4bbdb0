// Clips combined from regions and paths, region paints and widened paths reach a PDF as vectors.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "exchange/metafile/tests/RegionRecords.h"
#include "platform/qt/QtPainterDC.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>

// Runs the operations that could tempt a renderer to fall back to pixels through one picture, then
// searches the finished PDF for an image.
TEST(VectorPdf, ClipsRegionPaintsAndWidenedPathsStayVectors) {
    const std::vector<CDeviceRect> ell{{10, 10, 50, 20}, {10, 20, 20, 60}};
    CEmfBuilder builder;
    // Record 75 combines the clip: mode 5 replaces it with the L, mode 3 takes the exclusive or
    // with a second rectangle, and a size of 0 with mode 5 removes it again. Records 59 to 62 then
    // bracket a line as a path, widen it by the pen and fill it.
    builder.Record(39, {1, 0, 0x0000FF, 0})
        .Record(75, RegionBody({}, ell, {5}))
        .Record(75, RegionBody({}, {{30, 0, 40, 100}}, {3}))
        .Record(71, RegionBody({0, 0, 0, 0}, {{0, 0, 288, 288}}, {1}))
        .Record(75, {0, 5})
        .Record(72, RegionBody({0, 0, 0, 0}, ell, {1, 2, 3}))
        .Pen(2, 0, 8, 0)
        .Select(2)
        .Select(1)
        .Record(59, {})
        .Pair(27, 100, 100)
        .Pair(54, 200, 150)
        .Record(60, {})
        .Record(66, {})
        .Record(62, {0, 0, 0, 0});
    CMetaFileDC picture;
    ASSERT_TRUE(picture.SetBits(builder.Bytes()));
    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    {
        // The block ends the PDF: the context is destroyed first, then the writer it draws on, and
        // only then are the buffer's bytes complete.
        QPdfWriter writer(&pdf);
        CQtPainterDC dc(writer, CDeviceCaps::Technology::printer);
        ASSERT_EQ(picture.Play(dc, {0, 0, 2000, 2000}), 0);
    }
    const QByteArray bytes = pdf.data();

    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "nothing was drawn as pixels";
}
