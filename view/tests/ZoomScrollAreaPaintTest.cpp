// Progress reported while the view draws its page goes nowhere: a progress bar repainted from inside
// the drawing would paint the window again, the view with it.

#include "platform/DeviceContext.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/ZoomScrollArea.h"

#include <gtest/gtest.h>

namespace {

class CCountingSink : public CHeadlessProgressSink {
public:
    void Begin(std::string_view, int) override { ++m_nCalls; }
    void OffsetPos(int) override { ++m_nCalls; }
    int m_nCalls = 0;
};

// Reports a step of progress each time it draws its page, which it fills red.
class CReportingView : public CZoomScrollArea {
public:
    int m_nDraws = 0;

protected:
    void OnDraw(CDeviceContext& dc) override {
        ++m_nDraws;
        CurrentProgressSink().Begin("drawing", 1);
        CurrentProgressSink().OffsetPos(1);
        dc.SetPen({CPen::Style::null, 0, 0});
        dc.SetBrush(CBrush::Solid(0x0000FF));
        dc.Rectangle({0, 0, 10000, 10000});
    }
};

TEST(ZoomScrollAreaPaint, ProgressReportedWhileThePageIsDrawnShowsNowhere) {
    TestApp();
    CCountingSink sink;
    CProgressSink* const pBefore = InstallProgressSink(&sink);
    CReportingView view;
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(PumpUntil([&] { return view.viewport()->isVisible(); }));
    view.InvalidatePage();
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(view.m_nDraws, 0);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(sink.m_nCalls, 0);
    EXPECT_EQ(&CurrentProgressSink(), &sink) << "the sink is put back after the drawing";
    InstallProgressSink(pBefore);
}

} // namespace
