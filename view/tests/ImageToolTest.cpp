// Mode 10: an image file loaded into the view follows the pointer and is put down by a press.
#include "filters/testing/FilterTestFiles.h"
#include "model/ImageObject.h"
#include "raster/GrayImage.h"
#include "view/tests/ViewFixture.h"

#include <QCursor>
#include <filesystem>
#include <typeindex>
#include <unistd.h>

namespace {

class ImageTool : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("image-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_strGrey = (m_folder / "g.tif").string();
        // 300 by 200 pixels at 300 to the inch are 1 by 2/3 inch, hence the 25.4 by 16.933 mm
        // expected below.
        MakeImageFile(
            m_strGrey,
            Words("-size 300x200 gradient: -colorspace Gray -depth 8 -units PixelsPerInch -density 300"));
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        ViewTest::TearDown();
    }
    std::filesystem::path m_folder;
    std::string m_strGrey;
};

TEST_F(ImageTool, APressPutsTheImageDownAtItsSizeWithItsCornerAtThePointer) {
    // Puts the pointer near a corner first, so that finding it at the centre afterwards proves the
    // load moved it.
    QCursor::setPos(m_pView->viewport()->mapToGlobal(QPoint(3, 4)));
    ASSERT_TRUE(m_pView->InsertImageFile(m_strGrey));
    EXPECT_EQ(m_doc.m_nToolMode, tmImage);
    EXPECT_EQ(QCursor::pos(), m_pView->viewport()->mapToGlobal(m_pView->viewport()->rect().center()));
    Send(teMove, {30.0, 40.0});
    // The image is still pending here and follows the moves; the press further down is what puts
    // it on the page.
    ExpectPoint(Pending<CImageObject>().m_ptPosition, 30.0, 40.0);
    Send(teMove, {50.0, 60.0});
    Send(tePress, {50.0, 60.0});
    const auto& image = Committed<CImageObject>();
    ExpectPoint(image.m_ptPosition, 50.0, 60.0);
    EXPECT_NEAR(image.m_dWidth, 25.4, 1e-9);
    EXPECT_NEAR(image.m_dHeight, 16.933333333, 1e-6);
    EXPECT_EQ(image.m_nResolution, 300);
    ASSERT_NE(image.m_pImage, nullptr);
    // Compares the type of the object behind the pointer: a grey file must stay a grey image.
    EXPECT_EQ(std::type_index(typeid(*image.m_pImage)), std::type_index(typeid(CGrayImage)));
    EXPECT_EQ(image.m_pImage->Width(), 300);
    EXPECT_EQ(image.m_nLineStyle, CDrawObject::lsNull);
    // One press places one image and then the tool falls back to selecting.
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
}

TEST_F(ImageTool, EscapeDiscardsTheImageAndAFailedLoadPlacesNothing) {
    ASSERT_TRUE(m_pView->InsertImageFile(m_strGrey));
    Send(teMove, {30.0, 40.0});
    Send(teEscape, {30.0, 40.0});
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());

    // The answer has to be queued before the load, which shows its message before it returns.
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_pView->InsertImageFile((m_folder / "missing.tif").string()));
    EXPECT_EQ(m_host.ShownIds(), (std::vector<uint32_t>{1660}));
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
}

} // namespace
