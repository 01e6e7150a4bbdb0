// Image files loaded by the document (busy, messages) and placed as image objects at their size.
#include "common/SettingsContext.h"
#include "document/ImagePlacement.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "exchange/ImageFileReader.h"
#include "filters/testing/FilterTestFiles.h"
#include "model/ImageObject.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens nothing: the message of its error is all an import can show.
class CRefusingReader : public CImageFileReader {
public:
    // The loading flag is copied while the call runs, because the document has cleared it again by
    // the time the test can look. The reason for the refusal travels in info.error, and the null
    // handle says that nothing was opened.
    FilterHandle Open(FilterFileInfo& info) override {
        m_bLoadingSeen = m_pDoc->m_bLoading;
        info.error = FLT_ERR_LZW;
        return nullptr;
    }
    int32_t Read(FilterHandle, uint8_t*, uint32_t, int32_t*) override { return FLT_ERR_READ; }
    int32_t Close(FilterHandle, int32_t) override { return FLT_OK; }
    CKELMORNDoc* m_pDoc = nullptr;
    bool m_bLoadingSeen = false;
};

class ImageFilePlacement : public ::testing::Test {
protected:
    // The page is 200 x 280 mm, the limits that the expected sizes in the table below are scaled
    // to.
    ImageFilePlacement() {
        m_doc.m_jobSettings.m_output.m_dDocWidth = 200;
        m_doc.m_jobSettings.m_output.m_dDocHeight = 280;
        // The process id keeps test runs that go on at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("image-placement-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    ~ImageFilePlacement() override {
        fs::remove_all(m_folder);
        // The settings context outlives the fixture, and one test sets 250 in it. The size table
        // counts on 400 for images without a resolution, so the value is put back here.
        GetSettingsContext().m_nDefaultResolution = 400;
    }
    std::string Make(const std::string& strName, std::string_view arguments,
                     const std::string& strForm = {}) {
        const std::string strPath = (m_folder / strName).string();
        MakeImageFile(strPath, Words(arguments), strForm);
        return strPath;
    }

    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    fs::path m_folder;
};

TEST_F(ImageFilePlacement, GreyTiffIsPlacedAtItsPrintedSize) {
    const std::string strPath =
        Make("g.tif", "-size 300x200 gradient: -colorspace Gray -depth 8 -units PixelsPerInch -density 300");
    int32_t nDpi = 0;
    // The loader hands over ownership of the image and reports the resolution through nDpi.
    std::unique_ptr<CRasterImage> pImage = m_doc.LoadImageFile(strPath, &nDpi);
    ASSERT_NE(pImage, nullptr) << testing::PrintToString(m_host.ShownIds());
    EXPECT_EQ(nDpi, 300);
    EXPECT_FALSE(m_doc.m_bLoading);
    // The wait cursor is nested inside the open, so the calls end in the reverse of the order they
    // began in.
    EXPECT_EQ(m_host.m_calls,
              (std::vector<std::string>{"BeginOpen", "BeginWaitCursor", "EndWaitCursor", "EndOpen"}));

    ASSERT_TRUE(PlaceImage(m_doc, std::move(pImage), nDpi, {10, 20}));
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    const auto& object = dynamic_cast<const CImageObject&>(*m_doc.m_page.m_objects[0]);
    // 300 pixels at 300 dpi are one inch, 25.4 mm; the 200 rows give two thirds of that.
    EXPECT_NEAR(object.m_dWidth, 25.4, 1e-9);
    EXPECT_NEAR(object.m_dHeight, 200 * 25.4 / 300, 1e-9);
    EXPECT_EQ(object.m_ptPosition.x, 10);
    EXPECT_EQ(object.m_ptPosition.y, 20);
    EXPECT_EQ(object.m_nResolution, 300);
    EXPECT_EQ(object.m_crPen, 0xFFFFFFu);
    EXPECT_EQ(object.m_nLineStyle, CDrawObject::lsNull);
    EXPECT_EQ(object.m_nLineWidth, 1);
    EXPECT_EQ(object.m_nFillMode, CDrawObject::fmTransparent);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ImageFilePlacement, SizeFollowsResolutionAndFitsThePage) {
    const struct {
        int32_t nWidth;
        int32_t nHeight;
        int32_t nDpi;
        double dWidth;
        double dHeight;
    } cases[] = {
        {640, 480, 200, 81.28, 60.96},   // as the file states
        {4000, 2000, 0, 200.0, 100.0},   // unstated: 400 dpi, then the page's 200 mm width
        {1000, 8000, 100, 35.0, 280.0},  // too tall: the page's height
        {8000, 8000, 100, 200.0, 200.0}, // width first, then it fits
    };
    // Second row: 4000 pixels at 400 dpi are 254 mm, cut to 200, and the height shrinks in step
    // from 127 to 100. Third row: 254 x 2032 mm becomes 200 x 1600 by the width, then 35 x 280 by
    // the height. The proportions are kept in both steps.
    for (const auto& c : cases) {
        auto pImage = std::make_unique<CColorImage>();
        ASSERT_TRUE(pImage->Create(c.nWidth, c.nHeight, nullptr, 0, false, false, 0, false, 0));
        // No rows are put in; the placement needs just the pixel dimensions.
        pImage->EndPutRows(false);
        const std::unique_ptr<CImageObject> pObject =
            MakeImageObject(m_doc, std::move(pImage), c.nDpi, {0, 0});
        EXPECT_NEAR(pObject->m_dWidth, c.dWidth, 1e-9) << c.nWidth << "x" << c.nHeight;
        EXPECT_NEAR(pObject->m_dHeight, c.dHeight, 1e-9) << c.nWidth << "x" << c.nHeight;
    }
}

TEST_F(ImageFilePlacement, NothingIsPlacedWhileASelectionIsHeldOrWithoutAnImage) {
    EXPECT_FALSE(PlaceImage(m_doc, nullptr, 300, {0, 0}));
    // Held objects live in m_selection, not on the page, so the page is still empty when the
    // placement is refused.
    m_doc.m_selection.m_objects.push_back(std::make_unique<CImageObject>());
    auto pImage = std::make_unique<CGrayImage>();
    EXPECT_FALSE(PlaceImage(m_doc, std::move(pImage), 300, {0, 0}));
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

TEST_F(ImageFilePlacement, FailureShowsItsMessageAndEndsTheBusySpell) {
    CRefusingReader reader;
    reader.m_pDoc = &m_doc;
    // Queued beforehand, because the message is shown while LoadImageFile is still running.
    m_host.m_prompter.QueueAnswer(IDOK);
    // An odd start value shows that a failed load leaves the caller's resolution untouched.
    int32_t nDpi = -7;
    EXPECT_EQ(m_doc.LoadImageFile("/nowhere/scan.tif", &nDpi, reader), nullptr);
    EXPECT_TRUE(reader.m_bLoadingSeen);
    EXPECT_FALSE(m_doc.m_bLoading);
    EXPECT_EQ(nDpi, -7);
    // 1666 is the message for the FLT_ERR_LZW that the reader reported.
    EXPECT_EQ(m_host.ShownIds(), (std::vector<uint32_t>{1666}));
    // The same four calls as for a successful load: a failure must also give back the cursor and
    // end the open.
    EXPECT_EQ(m_host.m_calls,
              (std::vector<std::string>{"BeginOpen", "BeginWaitCursor", "EndWaitCursor", "EndOpen"}));
}

TEST_F(ImageFilePlacement, DefaultResolutionComesFromTheSettings) {
    const std::string strPath = Make("c.bmp", "-size 20x10 xc:blue -type TrueColor", "BMP3:");
    // The bitmap is made without a density, so the loader falls back on this setting. It has to be
    // set before the load, which is when it is read.
    GetSettingsContext().m_nDefaultResolution = 250;
    int32_t nDpi = 0;
    ASSERT_NE(m_doc.LoadImageFile(strPath, &nDpi), nullptr);
    EXPECT_EQ(nDpi, 250);
}

} // namespace
