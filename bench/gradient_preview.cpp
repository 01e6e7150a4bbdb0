// The Fill page's 400 x 400 gradient preview at 30 degrees through the QPainter context, beside
// QPainter filling the same square with its own linear gradient.
#include "dialogs/FillPreview.h"
#include "platform/qt/QtPainterDC.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSide = 400;

void BM_PreviewThroughContext(benchmark::State& state) {
    CFillRecord fill;
    fill.m_nFillType = 2;
    fill.m_crStart = 0x00FF0000;
    fill.m_crEnd = 0x000000FF;
    fill.m_dRotation = 30.0;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        PaintFillPreview(dc, {0, 0, kSide, kSide}, fill);
    }
}

void BM_PreviewQtGradient(benchmark::State& state) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    const double dAngle = 30.0 * std::numbers::pi / 180.0;
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    const QPointF axis(std::cos(dAngle) * kSide / 2.0, -std::sin(dAngle) * kSide / 2.0);
    QLinearGradient gradient(centre - axis, centre + axis);
    gradient.setColorAt(0.0, Qt::blue);
    gradient.setColorAt(0.5, Qt::red);
    gradient.setColorAt(1.0, Qt::blue);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, kSide, kSide), gradient);
    }
}

} // namespace

BENCHMARK(BM_PreviewThroughContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewQtGradient)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Painting on images needs the Qt application's fonts and colours, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
