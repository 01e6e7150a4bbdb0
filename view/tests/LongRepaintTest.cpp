// A long repaint of the editing view: the wait cursor past a tenth of a second, Escape stopping it,
// and the page painted whole at the next paint. The clock and the key are the test's.

#include "model/PolylineObject.h"
#include "view/tests/ViewFixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>

namespace {

class LongRepaint : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Enough objects for the page to ask several times whether to stop.
        for (int i = 0; i < 3000; ++i) {
            auto pPolyline = std::make_unique<CPolylineObject>();
            const double x = 5.0 + (i % 100) * 2.0;
            const double y = 5.0 + (i / 100) * 9.0;
            pPolyline->m_vertices = {{x, y}, {x + 1.5, y + 8.0}};
            m_doc.m_page.m_objects.push_back(std::move(pPolyline));
        }
    }

    QImage Painted() {
        m_pView->InvalidatePage();
        return m_pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A clock that moves on by nStepMs each time it is read, and an Escape held down throughout;
    // each look at the key notes whether the wait cursor showed then.
    void UseSources(int64_t nStepMs) {
        m_pView->SetRepaintSources([this, nStepMs] {
            m_nNowMs = 0;
            return CLongRepaint::CSources{[this, nStepMs] { return m_nNowMs += nStepMs; },
                                          [this] {
                                              ++m_nEscapeLooks;
                                              const QCursor* pCursor = QGuiApplication::overrideCursor();
                                              m_bWaitCursorShown =
                                                  pCursor && pCursor->shape() == Qt::WaitCursor;
                                              return m_bEscapeDown;
                                          }};
        });
    }

    int64_t m_nNowMs = 0;
    int m_nEscapeLooks = 0;
    bool m_bWaitCursorShown = false;
    bool m_bEscapeDown = true;
};

// Notes the Escape presses that reach the view.
class CEscapeCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
            ++m_nPresses;
        return false;
    }
    int m_nPresses = 0;
};

TEST_F(LongRepaint, EscapeStopsItPastATenthOfASecondAndTheNextPaintDrawsThePageWhole) {
    UseSources(0);
    const QImage whole = Painted();
    EXPECT_EQ(m_nEscapeLooks, 0) << "a quick repaint neither shows the wait cursor nor looks at the key";

    UseSources(30);
    const QImage stopped = Painted();
    EXPECT_GT(m_nEscapeLooks, 0);
    EXPECT_TRUE(m_bWaitCursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back after the paint";
    EXPECT_FALSE(stopped == whole) << "the objects after the stop are not drawn";

    // The next paint, with the key up, draws the page as a whole.
    m_bEscapeDown = false;
    EXPECT_TRUE(m_pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32) == whole);
    EXPECT_TRUE(m_bWaitCursorShown);
}

TEST_F(LongRepaint, TheEscapeThatStoppedItDoesNotReachTheView) {
    UseSources(200);
    CEscapeCount count;
    m_pView->installEventFilter(&count);
    Painted();
    const auto send = [this](QEvent::Type type, bool bAutoRepeat) {
        QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, QString(), bAutoRepeat);
        QCoreApplication::sendEvent(m_pView.get(), &key);
    };
    send(QEvent::KeyPress, false);
    send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(count.m_nPresses, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    send(QEvent::KeyPress, false);
    EXPECT_EQ(count.m_nPresses, 1) << "a later Escape is the view's";
}

} // namespace
