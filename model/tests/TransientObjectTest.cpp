/*
 * Checks placement frame and trace objects without a real printer or screen: what they own, which
 * bounds they start with and how they answer the factory, plot, cut and draw calls. Deletions are
 * counted through a reference to a local counter, and output is captured by a memory sink and a
 * recording DC.
 */
#include "model/DrawObjectFactory.h"
#include "model/DrawPage.h"
#include "model/PlacementObject.h"
#include "model/RectObject.h"
#include "model/TraceObject.h"
#include "platform/MemoryByteSink.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A shape that reports its own destruction.
class CWatchedRect : public CRectObject {
public:
    explicit CWatchedRect(int& nDeleted) : m_nDeleted(nDeleted) {}
    ~CWatchedRect() override { ++m_nDeleted; }

private:
    int& m_nDeleted;
};

TEST(TransientObject, APlacementFrameDeletesTheObjectsOfItsCarriedPage) {
    int nDeleted = 0;
    {
        // The inner scope ends the frame's life before the count is read.
        CPlacementObject frame;
        frame.m_pCarriedPage = std::make_unique<CDrawPage>();
        frame.m_pCarriedPage->m_objects.push_back(std::make_unique<CWatchedRect>(nDeleted));
        frame.m_pCarriedPage->m_objects.push_back(std::make_unique<CWatchedRect>(nDeleted));
    }
    EXPECT_EQ(nDeleted, 2);
}

TEST(TransientObject, ATraceResultWithoutLoopsKeepsItsInvertedFrameAndBoxInOrder) {
    CTraceObject trace;
    EXPECT_EQ(trace.m_ptFrame[0].x, 2147483647.0);
    EXPECT_EQ(trace.m_ptFrame[2].y, -2147483648.0);
    // Both axes are given the wrong way round: x 5 and 1 must yield minX 1, y 6 and 2 must yield
    // maxY 6, while the frame corners keep their start values.
    trace.m_rcBounds = {5, 6, 1, 2};
    trace.RecalcBounds();
    EXPECT_EQ(trace.m_rcBounds.minX, 1);
    EXPECT_EQ(trace.m_rcBounds.maxY, 6);
    EXPECT_EQ(trace.m_ptFrame[1].x, -2147483648.0);
}

TEST(TransientObject, NeitherKindIsStoredPlottedOrCutAndEachDrawsItsFrame) {
    CPlacementObject frame;
    CTraceObject trace;
    for (CDrawObject* pObject : {static_cast<CDrawObject*>(&frame), static_cast<CDrawObject*>(&trace)}) {
        pObject->m_ptFrame = {CPointD{1, 1}, CPointD{5, 1}, CPointD{5, 4}, CPointD{1, 4}};
        // With output switched on, the empty sink below cannot be put down to this flag.
        pObject->m_bOutput = true;
        EXPECT_EQ(CreateDrawObject(pObject->GetType()), nullptr);
        CDrawPage page;
        CMemoryByteSink sink;
        EXPECT_TRUE(pObject->Plot(sink, page, -1));
        EXPECT_TRUE(sink.GetBytes().empty());
        EXPECT_FALSE(pObject->CanBeCut());
        CRecordingDC dc;
        // The page is new and holds no objects; the count below covers both calls, one line for
        // each side of the frame.
        page.DrawAll(dc, 0.004, {0, 0}, 0);
        pObject->Draw(dc, page);
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::lineTo).size(), 4u) << pObject->GetType();
    }
}

} // namespace
