// The pixels of the page's drawing, kept: every kind of object in each output mode, turned,
// mirrored, clipped to a part and selected with its handles, and the benchmark's page of 100,000
// polylines whole and in a quarter. The images in data/drawn are these scenes as they were drawn
// before the drawing was made faster; any change of a pixel fails.

#include "bench/PolylinePage.h"
#include "model/DrawObjectFactory.h"
#include "model/DrawSelection.h"
#include "model/tests/DrawingScenes.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace drawing_scenes;

constexpr double kGalleryScale = 0.004; // 4 pixels per millimetre

struct CScene {
    const char* pszName; // of its image in data/drawn
    int nWidth;
    int nHeight;
    std::function<void(CDeviceContext&)> draw;
};

// The gallery in the output mode, drawn as the view draws its page: clipped to the part of the
// device that the image shows, when one is given.
std::function<void(CDeviceContext&)> Gallery(int32_t nMode, int32_t nRotation, bool bMirror,
                                             std::optional<CDeviceRect> part = std::nullopt,
                                             double dScale = kGalleryScale) {
    return [=](CDeviceContext& dc) {
        CDrawPage page;
        FillGallery(page);
        page.m_nOutputMode = nMode;
        page.SetClipRect(part);
        page.DrawAllForOutput(dc, dScale, {0, 0}, nRotation, bMirror);
    };
}

// The gallery with some of its objects selected: the page leaves out their lines, and the
// selection set draws its working copies over them, with the nodes of one or the frame of several.
std::function<void(CDeviceContext&)> Selected(std::vector<size_t> indexes) {
    return [=](CDeviceContext& dc) {
        CDrawPage page;
        FillGallery(page);
        CDrawSelection selection;
        selection.m_ptExtMax = page.m_ptExtMax;
        for (const size_t i : indexes) {
            const CDrawObject& object = *page.m_objects[i];
            page.m_objects[i]->m_bSelected = true;
            std::unique_ptr<CDrawObject> pWorking = CreateDrawObject(object.GetType());
            pWorking->CopyShape(object, {0, 0});
            pWorking->m_bSelected = true;
            selection.m_objects.push_back(std::move(pWorking));
        }
        selection.m_pFrame->m_ptFrame = Box(4, 4, 96, 96);
        page.DrawAllForOutput(dc, kGalleryScale, {0, 0}, 0, false);
        selection.DrawAll(dc, kGalleryScale, {0, 0}, 0);
    };
}

// The benchmark's page, or its first polylines: the whole page is black from edge to edge, where
// a sparse one shows each line.
CDrawPage& PolylinePage(size_t nCount = kBenchPolylines) {
    static std::map<size_t, std::unique_ptr<CDrawPage>> pages;
    std::unique_ptr<CDrawPage>& pPage = pages[nCount];
    if (!pPage) {
        pPage = std::make_unique<CDrawPage>();
        FillPolylinePage(*pPage);
        pPage->m_objects.resize(nCount);
    }
    return *pPage;
}

constexpr double kPolylineScale = 2000 / 297000.0; // the sheet's width across 2000 pixels

std::function<void(CDeviceContext&)> Polylines(size_t nCount, std::optional<CDeviceRect> part,
                                               double dZoom = 1.0) {
    return [=](CDeviceContext& dc) {
        CDrawPage& page = PolylinePage(nCount);
        page.SetClipRect(part);
        page.DrawAllForOutput(dc, kPolylineScale * dZoom, {0, 0}, 0, false);
        page.SetClipRect(std::nullopt);
    };
}

// The first polylines as the working copies of a selection: highlighted in the inverting raster
// operation, where a pixel drawn twice shows.
std::function<void(CDeviceContext&)> HighlightedPolylines(size_t nCount) {
    return [=](CDeviceContext& dc) {
        CDrawSelection selection;
        for (size_t i = 0; i < nCount; ++i) {
            const CDrawObject& object = *PolylinePage().m_objects[i];
            std::unique_ptr<CDrawObject> pCopy = CreateDrawObject(object.GetType());
            pCopy->CopyShape(object, {0, 0});
            pCopy->m_bSelected = true;
            selection.m_objects.push_back(std::move(pCopy));
        }
        selection.m_pFrame->m_ptFrame = Box(10, 10, 287, 200);
        selection.DrawAll(dc, kPolylineScale / 2, {0, 0}, 0);
    };
}

const std::vector<CScene>& Scenes() {
    static const std::vector<CScene> scenes{
        {"gallery", 400, 400, Gallery(CDrawPage::omScreen, 0, false)},
        {"gallery_turned", 400, 400, Gallery(CDrawPage::omScreen, 90, false)},
        {"gallery_half_turned_mirrored", 400, 400, Gallery(CDrawPage::omScreen, 180, true)},
        {"gallery_print_pass", 400, 400, Gallery(CDrawPage::omPrintPass, 0, false)},
        {"gallery_cut_lines", 400, 400, Gallery(CDrawPage::omCutLines, 270, false)},
        {"gallery_quarter", 200, 200,
         Gallery(CDrawPage::omScreen, 0, false, CDeviceRect{100, 100, 300, 300})},
        {"gallery_zoomed_part", 500, 400,
         Gallery(CDrawPage::omScreen, 0, false, CDeviceRect{900, 1300, 1400, 1700}, 5 * kGalleryScale)},
        {"gallery_one_selected", 400, 400, Selected({6})},
        {"gallery_several_selected", 400, 400, Selected({0, 6, 7})},
        {"polylines", 2000, 2000, Polylines(kBenchPolylines, std::nullopt)},
        {"polylines_quarter", 1000, 1000, Polylines(kBenchPolylines, CDeviceRect{500, 500, 1500, 1500})},
        {"polylines_sparse_zoomed_part", 1000, 1000,
         Polylines(3000, CDeviceRect{3000, 2000, 4000, 3000}, 5.0)},
        {"polylines_highlighted", 1000, 1000, HighlightedPolylines(4000)},
    };
    return scenes;
}

QImage Drawn(const CScene& scene) {
    QImage image(scene.nWidth, scene.nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(image);
    scene.draw(dc);
    return image;
}

} // namespace

TEST(DrawingPixels, EverySceneDrawsThePixelsItDrewBefore) {
    for (const CScene& scene : Scenes()) {
        SCOPED_TRACE(scene.pszName);
        const QImage drawn = Drawn(scene);
        const QImage kept = QImage(QString::fromStdString(std::string(VOLTARI_TEST_DATA_DIR) + "/drawn/" +
                                                          scene.pszName + ".png"))
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(kept.size(), drawn.size());
        int nDiffering = 0;
        QPoint first;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != kept.pixel(x, y) && nDiffering++ == 0)
                    first = {x, y};
        EXPECT_EQ(nDiffering, 0) << "the first at " << first.x() << ", " << first.y();
    }
}
