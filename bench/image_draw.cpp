// Drawing a 6000 x 4000 colour image object at fit zoom into a 1200 x 800 image through the QPainter
// context, against QPainter drawing the same pixels into the same rectangle without smoothing.
#include "model/DrawPage.h"
#include "model/ImageObject.h"
#include "platform/qt/QtPainterDC.h"
#include "raster/ColorImage.h"
#include "raster/ScreenSettings.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Compares the page's own drawing of one large image object with a plain QPainter call. The object
// sits on a page that is built on first use and shared by two benchmarks, so the state of its
// cache carries over from one to the other: the first empties it in each round, the second fills
// it before the timing. Every round also clears the view.
constexpr int32_t kImageWidth = 6000;
constexpr int32_t kImageHeight = 4000;
constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 800;
// 300 mm are 300,000 micrometres, so the scale is 0.004 pixels per micrometre; the 200 mm height
// then gives 800 pixels, just the view's height.
constexpr double kScale = kViewWidth / 300000.0; // the 300 mm picture across the view

// Takes a byte's place in its row, not a pixel's: 120 bytes are 40 pixels, so the picture is made
// of even grey squares of 40 x 40 pixels. Row 80, byte 240 gives 2 * 7 + 2 * 13 = 40.
uint8_t PixelByte(int32_t y, int32_t k) {
    return static_cast<uint8_t>((y / 40 * 7 + k / 120 * 13) & 0xFF);
}

std::unique_ptr<CImageObject> MakeImageObject() {
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_pImage = std::make_unique<CColorImage>();
    CRasterImage& image = *pObject->m_pImage;
    image.Create(kImageWidth, kImageHeight, nullptr, 0, false, false, 0, false, 0);
    // Sized by the stride, which is known only once Create has set the image's dimensions.
    std::vector<uint8_t> row(size_t(image.RowStride()));
    for (int32_t y = 0; y < kImageHeight; ++y) {
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = PixelByte(y, int32_t(k));
        image.AppendRows(row.data(), 1);
    }
    image.EndPutRows(true);
    pObject->m_dWidth = 300;
    pObject->m_dHeight = 200;
    pObject->m_ptFrame = {CPointD{0, 0}, CPointD{300, 0}, CPointD{300, 200}, CPointD{0, 200}};
    pObject->RecalcBounds();
    return pObject;
}

CDrawPage& SharedPage() {
    static CDrawPage page;
    if (page.m_objects.empty()) {
        CScreenSettings::Get().m_nWidth = 1920;
        CScreenSettings::Get().m_nHeight = 1080;
        page.m_ptExtMax = {300, 200};
        page.m_objects.push_back(MakeImageObject());
    }
    return page;
}

void DrawOnce(CDrawPage& page, QImage& view) {
    view.fill(Qt::white);
    CQtPainterDC dc(view);
    page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
}

// Each draw with a new scaled copy, as the first one after a zoom change.
void BM_FirstDraw(benchmark::State& state) {
    CDrawPage& page = SharedPage();
    auto& object = dynamic_cast<CImageObject&>(*page.m_objects.front());
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // Without this the second round would find the scaled copy of the first and measure a
        // repeat draw.
        object.m_cache.Reset();
        DrawOnce(page, view);
    }
}

void BM_RepeatDraw(benchmark::State& state) {
    CDrawPage& page = SharedPage();
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    // Makes the scaled copy before the timing, so that the first round is a repeat like the
    // others.
    DrawOnce(page, view);
    for (auto _ : state)
        DrawOnce(page, view);
}

void BM_QPainterDrawImage(benchmark::State& state) {
    QImage pixels(kImageWidth, kImageHeight, QImage::Format_BGR888);
    for (int32_t y = 0; y < kImageHeight; ++y) {
        uint8_t* line = pixels.scanLine(y);
        for (int32_t k = 0; k < kImageWidth * 3; ++k)
            line[k] = PixelByte(y, k);
    }
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.fill(Qt::white);
        QPainter painter(&view);
        // Without smoothing QPainter picks single source pixels; here it takes one out of each 5 x
        // 5.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(0, 0, kViewWidth, kViewHeight), pixels);
    }
}

} // namespace

BENCHMARK(BM_FirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
