// The two-point drawing tools under a scripted mouse: a press dragged to its release draws what a
// click at the press and a click at the release draw.
#include "model/DocFile.h"
#include "platform/tests/TempDir.h"
#include "view/tests/ViewFixture.h"

#include <QTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// A design of its own in a view shown offscreen, driven through the viewport in millimetres. The
// pointer's moves go to the window under it, so only one design is shown at a time.
class CMouseDesign {
public:
    explicit CMouseDesign(int32_t nMode) {
        m_view.resize(600, 800);
        m_view.show();
        QCoreApplication::processEvents();
        m_view.ResetPageExtents();
        m_doc.m_nToolMode = nMode;
    }
    QPoint At(const CPointD& pt) const {
        const CDevicePoint p = m_view.DocToClient(
            {static_cast<int32_t>(std::lround(pt.x * 1000)),
             static_cast<int32_t>(std::lround((m_doc.m_page.m_ptExtMax.y - pt.y) * 1000))});
        return {p.x, p.y};
    }
    QWidget* Port() { return m_view.viewport(); }
    // A move to where the pointer already is on the screen never arrives: the views of several
    // designs stand in one place, so the pointer comes from a pixel away.
    void MoveTo(const QPoint& pt) {
        QTest::mouseMove(Port(), pt + QPoint(1, 0));
        QTest::mouseMove(Port(), pt);
    }
    void Click(const QPoint& pt) {
        MoveTo(pt);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, pt);
    }
    // Pressed at the first point, moved through the others, released at the last.
    void Drag(std::initializer_list<QPoint> points) {
        MoveTo(*points.begin());
        QTest::mousePress(Port(), Qt::LeftButton, {}, *points.begin());
        for (const QPoint& pt : points)
            QTest::mouseMove(Port(), pt);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, *(points.end() - 1));
    }
    bool IsCreating() const { return m_view.GetToolState() == ToolState::creating; }
    // The one committed object as the document file stores it; nothing while none is committed.
    std::optional<std::string> CommittedBytes() const {
        if (m_doc.m_page.m_objects.size() != 1 || IsCreating())
            return std::nullopt;
        CTempDir dir;
        const std::string strPath = dir.File("object.bin");
        CDocFile file;
        EXPECT_TRUE(file.Open(strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        m_doc.m_page.m_objects.front()->Write(file);
        file.Close();
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QApplication& m_app = TestApp();
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CKELMORNView m_view{m_doc};
};

struct CToolCase {
    const char* pszName;
    int32_t nMode;
    CPointD a;
    CPointD b;
    std::optional<CPointD> c; // the arc's end, always a click
};

const CToolCase kTools[] = {
    {"line", tmLine, {30.0, 40.0}, {110.0, 95.0}, {}},
    {"rectangle", tmRectangle, {30.0, 40.0}, {110.0, 95.0}, {}},
    {"rounded rectangle", tmRoundRect, {110.0, 95.0}, {30.0, 40.0}, {}},
    {"circle", tmCircle, {80.0, 120.0}, {110.0, 150.0}, {}},
    {"arc", tmArc, {80.0, 120.0}, {120.0, 120.0}, CPointD{80.0, 160.0}},
    {"ellipse", tmEllipse, {80.0, 120.0}, {140.0, 100.0}, {}},
};

// What the mouse script draws on a fresh design with the tool: the committed object's bytes, or
// nothing while the figure is still under construction.
std::optional<std::string> Draw(int32_t nMode, const std::function<void(CMouseDesign&)>& script) {
    CMouseDesign design(nMode);
    script(design);
    return design.CommittedBytes();
}

// Clicks at the points in turn.
std::function<void(CMouseDesign&)> Clicks(std::vector<CPointD> points) {
    return [points](CMouseDesign& design) {
        for (const CPointD& pt : points)
            design.Click(design.At(pt));
    };
}

} // namespace

TEST(DragDrawing, APressDraggedToItsReleaseDrawsWhatTwoClicksDraw) {
    for (const CToolCase& tool : kTools) {
        std::vector<CPointD> points{tool.a, tool.b};
        if (tool.c)
            points.push_back(*tool.c);
        const std::optional<std::string> expected = Draw(tool.nMode, Clicks(points));
        ASSERT_TRUE(expected) << tool.pszName;
        const std::optional<std::string> dragged = Draw(tool.nMode, [&tool](CMouseDesign& design) {
            const QPoint ptA = design.At(tool.a);
            const QPoint ptB = design.At(tool.b);
            design.Drag({ptA, (ptA + ptB) / 2, ptB + QPoint(7, -4), ptB});
            if (tool.c) {
                // The arc's radius and start are fixed; its end still waits for a click.
                EXPECT_TRUE(design.IsCreating()) << tool.pszName;
                design.Click(design.At(*tool.c));
            }
            EXPECT_EQ(design.m_doc.m_page.m_objects.size(), 1u) << tool.pszName;
        });
        EXPECT_EQ(dragged, expected) << tool.pszName;
    }
}

TEST(DragDrawing, AReleaseWithinThreePixelsOfItsPressIsAClick) {
    for (const CToolCase& tool : kTools) {
        std::vector<CPointD> rest{tool.b};
        if (tool.c)
            rest.push_back(*tool.c);
        std::vector<CPointD> points{tool.a};
        points.insert(points.end(), rest.begin(), rest.end());
        const std::optional<std::string> expected = Draw(tool.nMode, Clicks(points));
        ASSERT_TRUE(expected) << tool.pszName;
        const std::optional<std::string> drawn = Draw(tool.nMode, [&](CMouseDesign& design) {
            // Moved away and back, released three pixels off on both axes: the press began the
            // figure and the release fixed nothing.
            const QPoint ptA = design.At(tool.a);
            design.Drag({ptA, ptA + QPoint(40, 30), ptA + QPoint(3, -3)});
            EXPECT_TRUE(design.IsCreating()) << tool.pszName;
            EXPECT_TRUE(design.m_doc.m_page.m_objects.empty()) << tool.pszName;
            Clicks(rest)(design);
        });
        EXPECT_EQ(drawn, expected) << tool.pszName;
    }
}

TEST(DragDrawing, OnlyThePressThatBeganTheFigureIsTakenAtItsRelease) {
    // The arc's second press dragged to the end does not end it: its third point is a click.
    EXPECT_TRUE(Draw(tmArc, [](CMouseDesign& arc) {
        arc.Click(arc.At({80.0, 120.0}));
        arc.Drag({arc.At({120.0, 120.0}), arc.At({80.0, 160.0})});
        EXPECT_TRUE(arc.IsCreating());
        arc.Click(arc.At({80.0, 160.0}));
    }));
    // Nor does the press that ends a line begun by a click start a line of its own.
    EXPECT_TRUE(Draw(tmLine, [](CMouseDesign& line) {
        line.Click(line.At({30.0, 40.0}));
        line.Drag({line.At({110.0, 95.0}), line.At({150.0, 150.0})});
        EXPECT_FALSE(line.IsCreating());
    }));
}
