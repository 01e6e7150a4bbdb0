/*
 * Checks the outline an image object can carry in m_pTraceResult: how the document finds, sets and
 * deletes it, and how a click reaches the image through it. The outline belongs to the image and
 * has no page index of its own, so each lookup goes through the image's index or through a
 * selection of exactly one image. The last test covers placement frames and trace objects, which
 * do lie on the page but are not selected by a click.
 */
#include "document/tests/EditFixture.h"
#include "model/ImageObject.h"
#include "model/PlacementObject.h"
#include "model/PolylineObject.h"
#include "model/TraceObject.h"
#include "raster/ColorImage.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// How far a click may miss, in x and in y; the clicks below are chosen against this 1.0.
const CPointD kTolerance{1.0, 1.0};

// A 20 x 10 mm picture at (x, y), optionally outlined by a triangle that reaches 10 mm to its right.
CImageObject& AddImage(CDrawPage& page, double x, double y, bool bOutline) {
    auto pImage = std::make_unique<CImageObject>();
    pImage->m_pImage = std::make_unique<CColorImage>();
    pImage->m_pImage->Create(2, 2, nullptr, 0, false, false, 0, false, 0);
    pImage->m_pImage->EndPutRows(false);
    pImage->m_ptPosition = {x, y};
    pImage->m_dWidth = 20;
    pImage->m_dHeight = 10;
    // The frame is filled in by hand to match the position and size, and before RecalcBounds so
    // that the bounds are worked out from finished geometry.
    pImage->m_ptFrame = {CPointD{x, y}, CPointD{x + 20, y}, CPointD{x + 20, y + 10}, CPointD{x, y + 10}};
    pImage->RecalcBounds();
    if (bOutline) {
        auto pOutline = std::make_unique<CPolylineObject>();
        pOutline->m_nFlags = 1;
        pOutline->m_vertices = {{x, y, 0, 0, 0}, {x + 30, y, 0, 0, 0}, {x, y + 10, 0, 0, 0}};
        pOutline->RecalcBounds();
        pOutline->ResetFrameFromBounds();
        pImage->m_pTraceResult = std::move(pOutline);
    }
    // The reference is taken before the move. Moving the pointer leaves the object where it is, so
    // the reference holds as long as the page keeps the image.
    CImageObject& image = *pImage;
    page.m_objects.push_back(std::move(pImage));
    return image;
}

class ImageOutlineTest : public EditFixture {};

TEST_F(ImageOutlineTest, OutlinesAreFoundByPageIndexAndThroughTheSingleSelectedImage) {
    AddRect(m_doc.m_page, 100, 100, 5, 5, 0);
    AddImage(m_doc.m_page, 0, 0, true);
    AddImage(m_doc.m_page, 50, 0, false);
    // -1 and 3 lie outside the three objects, 0 is the rectangle and 2 an image without an
    // outline; none of them may yield one.
    const std::pair<int32_t, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [nIndex, bOutline] : cases) {
        EXPECT_EQ(m_doc.ImageHasOutline(nIndex), bOutline) << nIndex;
        EXPECT_EQ(m_doc.GetImageOutline(nIndex) != nullptr, bOutline) << nIndex;
    }

    struct Selection {
        std::initializer_list<size_t> indices;
        bool bImage;
        bool bOutline;
    };
    // The rows run on the same page, and the first deletes the outline of image 1. The last row
    // still holds, since two selected images fail whatever outlines they have.
    for (const Selection& s : {Selection{{1}, true, true}, Selection{{2}, true, false},
                               Selection{{0}, false, false}, Selection{{1, 2}, false, false}}) {
        Select(m_doc, s.indices);
        EXPECT_EQ(m_doc.IsImageSelected(), s.bImage);
        EXPECT_EQ(m_doc.SelectedImageHasOutline(), s.bOutline);
        // With false any single selected image will do; with true it must also have an outline.
        EXPECT_EQ(m_doc.GetSelectedImage(false) != nullptr, s.bImage);
        EXPECT_EQ(m_doc.GetSelectedImage(true) != nullptr, s.bOutline);
        // Setting depends just on a single image being selected, so image 2 gains an outline here.
        // For the other selections setting and deleting both report false.
        EXPECT_EQ(m_doc.SetSelectedImageOutline(std::make_unique<CPolylineObject>()), s.bImage);
        EXPECT_EQ(m_doc.SelectedImageHasOutline(), s.bImage);
        EXPECT_EQ(m_doc.DeleteSelectedImageOutline(), s.bImage);
        EXPECT_FALSE(m_doc.SelectedImageHasOutline());
    }
}

TEST_F(ImageOutlineTest, WithTraceResultsShownTheSelectedImageIsHitThroughItsOutline) {
    AddImage(m_doc.m_page, 0, 0, true);
    // Far from the clicks below, so the image is the one object they can concern.
    AddRect(m_doc.m_page, 100, 100, 5, 5, 0);
    Select(m_doc, {0});
    // (25, 2) lies on the outline's first side, outside the picture's frame.
    m_doc.m_bShowTraceResults = false;
    // The picture ends at x = 20, so x = 25 is 5 beyond its frame, while the outline's side along
    // y = 0 runs to x = 30 and is just 0.5 away.
    EXPECT_FALSE(m_doc.ClickSelect({25, 0.5}, 0, kTolerance));
    m_doc.m_bShowTraceResults = true;
    EXPECT_TRUE(m_doc.ClickSelect({25, 0.5}, 0, kTolerance));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0));
    EXPECT_TRUE(m_doc.GetImageOutline(0)->m_bSelected) << "the outline takes the image's flags";
    // Inside the frame but away from the outline the image is not hit.
    EXPECT_TRUE(m_doc.ClickSelect({18, 9}, 0, kTolerance));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0)) << "nothing changed";

    m_doc.DeselectAll();
    // Deselecting has to reach the outline too, although it is not an object of the page.
    EXPECT_FALSE(m_doc.GetImageOutline(0)->m_bSelected);
}

TEST_F(ImageOutlineTest, PlacementFramesAndTraceResultsAreNeverClickCandidates) {
    auto pFrame = std::make_unique<CPlacementObject>();
    auto pTrace = std::make_unique<CTraceObject>();
    // Both get a frame and bounds that contain (5, 5), so if the click finds nothing, the reason
    // is the kind of object and not its place.
    for (CDrawObject* pObject :
         {static_cast<CDrawObject*>(pFrame.get()), static_cast<CDrawObject*>(pTrace.get())}) {
        pObject->m_ptFrame = {CPointD{0, 0}, CPointD{10, 0}, CPointD{10, 10}, CPointD{0, 10}};
        pObject->m_rcBounds = {0, 0, 10, 10};
    }
    m_doc.m_page.m_objects.push_back(std::move(pFrame));
    m_doc.m_page.m_objects.push_back(std::move(pTrace));
    EXPECT_FALSE(m_doc.ClickSelect({5, 5}, 0, kTolerance));
    EXPECT_TRUE(SelectedIndices(m_doc.m_page).empty());
}

} // namespace
