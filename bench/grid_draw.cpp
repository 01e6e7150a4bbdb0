// The page grid over a 1920 x 1080 screen at 3 pixels spacing, drawn by DrawGrid through the
// QPainter context and, for comparison, by QPainter itself at the same positions.
#include "output/GridDrawing.h"
#include "output/GridSetting.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPoint>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times DrawGrid against bare QPainter calls on an image of the same size, once as dots and once
// as lines. Both sides clear the image and open a new context or painter in every round, so that
// cost weighs on both. The QPainter rounds draw from lists built before the loop with
// GridPositions, while DrawGrid gets only the grid, the rectangles and the scale, so whatever it
// derives from them counts in its time.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kScale = 1.0; // pixels per millimetre
constexpr double kSpacing = 3.0;
constexpr CDeviceRect kScreen{0, 0, kWidth, kHeight};
constexpr uint32_t kLineColor = 0xC0C0C0;

CGridSetting Grid(CGridSetting::GridType nType) {
    CGridSetting grid;
    grid.m_bShowGrid = 1;
    grid.m_nGridType = nType;
    grid.m_dSpacing = kSpacing;
    return grid;
}

std::vector<int32_t> Columns() {
    return GridPositions(kScreen.left, kSpacing * kScale, kScreen.left, kScreen.right);
}

// Rows are counted from the bottom edge and columns from the left one, so the grid starts in the
// lower left corner; the first step up from 1080 lands on 1077.
std::vector<int32_t> Rows() {
    return GridPositions(kScreen.bottom, kSpacing * kScale, kScreen.top, kScreen.bottom);
}

void DrawThroughContext(benchmark::State& state, CGridSetting::GridType nType) {
    const CGridSetting grid = Grid(nType);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        DrawGrid(&dc, grid, kScreen, kScreen, kLineColor, kScale);
    }
}

void BM_DrawGridDots(benchmark::State& state) {
    DrawThroughContext(state, CGridSetting::gridDots);
}

void BM_DrawGridLines(benchmark::State& state) {
    DrawThroughContext(state, CGridSetting::gridLines);
}

void BM_QPainterPoints(benchmark::State& state) {
    // One point for each crossing, about 640 columns by 360 rows or some 230,000 points, handed
    // over in a single call.
    std::vector<QPoint> points;
    for (const int32_t x : Columns())
        for (const int32_t y : Rows())
            points.emplace_back(x, y);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPoints(points.data(), int(points.size()));
    }
}

void BM_QPainterLines(benchmark::State& state) {
    std::vector<QLine> lines;
    // QPainter draws both end points of a line, so the lines stop at 1079 and 1919, the last
    // pixels inside the screen.
    for (const int32_t x : Columns())
        lines.emplace_back(x, kScreen.top, x, kScreen.bottom - 1);
    for (const int32_t y : Rows())
        lines.emplace_back(kScreen.left, y, kScreen.right - 1, y);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
        painter.drawLines(lines.data(), int(lines.size()));
    }
}

} // namespace

BENCHMARK(BM_DrawGridDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGridLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
