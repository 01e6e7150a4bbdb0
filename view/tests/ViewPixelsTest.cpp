// The pixels of the editing view's page, kept: the page of every kind of object with its grid,
// frame, marks and a selection's handles, fitted and zoomed into a part. The images in data/drawn
// are these views as they were painted before the painting was made faster.

#include "model/DrawObjectFactory.h"
#include "model/tests/DrawingScenes.h"
#include "view/tests/ViewFixture.h"

#include <QImage>
#include <string>

namespace {

class ViewPixels : public ViewTest {
protected:
    // The gallery on the sheet, with three of its objects selected: their working copies in the
    // selection set show the selection frame.
    void FillDesign() {
        CDrawPage gallery;
        drawing_scenes::FillGallery(gallery);
        for (auto& pObject : gallery.m_objects)
            m_doc.m_page.m_objects.push_back(std::move(pObject));
        for (const size_t i : {0u, 6u, 7u}) {
            CDrawObject& object = *m_doc.m_page.m_objects[i];
            object.m_bSelected = true;
            std::unique_ptr<CDrawObject> pCopy = CreateDrawObject(object.GetType());
            pCopy->CopyShape(object, {0, 0});
            pCopy->m_bSelected = true;
            m_doc.m_selection.m_objects.push_back(std::move(pCopy));
        }
        m_doc.m_selection.m_pFrame->m_ptFrame = drawing_scenes::Box(4, 4, 96, 96);
    }

    void ExpectKept(const char* pszName) {
        m_pView->InvalidatePage();
        const QImage painted = m_pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage kept =
            QImage(QString::fromStdString(std::string(VOLTARI_TEST_DATA_DIR) + "/drawn/" + pszName + ".png"))
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(painted.size(), kept.size());
        int nDiffering = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                nDiffering += painted.pixel(x, y) != kept.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(nDiffering, 0);
    }
};

TEST_F(ViewPixels, TheFittedPagePaintsThePixelsItPaintedBefore) {
    FillDesign();
    ExpectKept("view_fitted");
}

TEST_F(ViewPixels, AZoomedPartPaintsThePixelsItPaintedBefore) {
    FillDesign();
    m_pView->ZoomToRect({10000, 180000, 60000, 230000});
    ExpectKept("view_zoomed");
}

} // namespace
