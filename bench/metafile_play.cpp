// Playing a picture of 100,000 figure records (polylines, filled polygons, Bezier curves,
// rectangles) into a 2000 x 2000 image, against QPainter drawing the same figures directly.
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Both benchmarks draw one cached set of random figures. Picture records the set as metafile bytes
// for BM_PlayPicture to play through the painter context, while BM_DrawDirectly gives the same
// coordinates to QPainter under the same scale. The figures and the metafile are ready before the
// timed loops start, but clearing the image and making the context or painter count in each round.
constexpr int kSide = 2000;
constexpr int kReference = 2880; // the builder's frame of 25.4 cm in reference pixels
// The cast keeps the division from being done in integers, which would give 0; the result is about
// 0.694 pixels per reference unit.
constexpr double kScale = double(kSide) / kReference;
constexpr int kFiguresPerKind = 25000;

struct CFigures {
    std::vector<CEmfBuilder::Points> polylines, polygons, beziers;
    std::vector<std::array<int32_t, 4>> rects;
};

const CFigures& Figures() {
    static const CFigures figures = [] {
        CFigures f;
        // The fixed seed gives the same figures on each run, so timings can be compared between
        // runs.
        std::mt19937 random(77);
        // Start points stop 60 short of the edge, the largest step, so no coordinate passes the
        // frame: 2820 + 60 = 2880.
        std::uniform_int_distribution<int32_t> at(0, kReference - 60);
        std::uniform_int_distribution<int32_t> step(0, 60);
        auto points = [&](int n) {
            const int32_t x = at(random), y = at(random);
            CEmfBuilder::Points p;
            for (int i = 0; i < n; ++i)
                p.emplace_back(x + step(random), y + step(random));
            return p;
        };
        for (int i = 0; i < kFiguresPerKind; ++i) {
            f.polylines.push_back(points(6));
            f.polygons.push_back(points(5));
            f.beziers.push_back(points(4));
            const int32_t x = at(random), y = at(random);
            f.rects.push_back({x, y, x + step(random), y + step(random)});
        }
        return f;
    }();
    return figures;
}

CMetaFileDC Picture() {
    const CFigures& f = Figures();
    CEmfBuilder builder;
    builder.Bounds(0, 0, kReference, kReference).Frame(0, 0, 25400, 25400);
    // The pen and brush are selected before the first figure, because records draw with whatever
    // is selected when they are played. The gray is the one BM_DrawDirectly sets on its painter.
    builder.Pen(1, 0, 1, 0).Select(1).Record(39, {2, 0, 0x808080, 0}).Select(2);
    for (int i = 0; i < kFiguresPerKind; ++i) {
        // One figure of each kind per pass, in the order BM_DrawDirectly uses, so overlapping
        // figures cover one another alike in both images.
        builder.Poly16(87, f.polylines[i]).Poly16(86, f.polygons[i]).Poly16(85, f.beziers[i]);
        const auto& r = f.rects[i];
        builder.Record(43, {uint32_t(r[0]), uint32_t(r[1]), uint32_t(r[2]), uint32_t(r[3])});
    }
    CMetaFileDC picture;
    picture.SetBits(builder.Bytes());
    return picture;
}

QPolygon ToPolygon(const CEmfBuilder::Points& points) {
    QPolygon polygon;
    for (const auto& [x, y] : points)
        polygon << QPoint(x, y);
    return polygon;
}

void BM_PlayPicture(benchmark::State& state) {
    const CMetaFileDC picture = Picture();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        if (picture.Play(dc, {0, 0, kSide, kSide}) != 0)
            state.SkipWithError("the picture did not play");
    }
    // Four kinds of 25,000 figures make 100,000 items a round.
    state.SetItemsProcessed(state.iterations() * 4 * kFiguresPerKind);
}

void BM_DrawDirectly(benchmark::State& state) {
    const CFigures& f = Figures();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(QTransform::fromScale(kScale, kScale));
        // A pen of width 0 is cosmetic: it stays one pixel wide whatever the transform scales.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(QColor(0x80, 0x80, 0x80));
        for (int i = 0; i < kFiguresPerKind; ++i) {
            painter.drawPolyline(ToPolygon(f.polylines[i]));
            painter.drawPolygon(ToPolygon(f.polygons[i]), Qt::OddEvenFill);
            const auto& b = f.beziers[i];
            QPainterPath curve(QPointF(b[0].first, b[0].second));
            curve.cubicTo(b[1].first, b[1].second, b[2].first, b[2].second, b[3].first, b[3].second);
            // Stroking leaves the curve unfilled; drawPath would also fill it with the gray brush.
            painter.strokePath(curve, painter.pen());
            const auto& r = f.rects[i];
            // QRect built from two points includes both corners, hence the - 1: edges 10 and 50
            // become 10 to 49, a width of 40.
            painter.drawRect(QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)));
        }
    }
    state.SetItemsProcessed(state.iterations() * 4 * kFiguresPerKind);
}

} // namespace

BENCHMARK(BM_PlayPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
