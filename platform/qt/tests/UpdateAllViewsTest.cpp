/*
 * Checks how a document spreads a change to its views: which views are told, what hint reaches
 * them, and what happens when a view is destroyed during the round. The views write to one shared
 * log, so its order is the order of the calls.
 */
#include "platform/qt/UpdateHint.h"
#include "platform/qt/tests/FakeDocument.h"
#include "platform/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CNamedHint : CUpdateHint {
    std::string m_strName;
};

// Logs its updates by the hint's name; the first one may also take another view out.
class CUpdateLogView : public CFakeView {
public:
    CUpdateLogView(CFakeLog& log, std::string strName) : CFakeView(log), m_strName(std::move(strName)) {}

    void OnUpdate(CView* pSender, const CUpdateHint* pHint) override {
        // Gives null for a missing hint as well as for one of another type; both are logged as
        // "plain".
        const auto* pNamed = dynamic_cast<const CNamedHint*>(pHint);
        m_log.m_entries.push_back(m_strName + (pNamed ? " " + pNamed->m_strName : " plain") +
                                  (pSender ? " from a view" : ""));
        // Destroys the held view in the middle of the document's round; does nothing when none is
        // held.
        m_pLeaving.reset();
    }

    std::unique_ptr<CUpdateLogView> m_pLeaving;

private:
    std::string m_strName;
};

} // namespace

TEST(UpdateAllViews, EveryViewButTheSenderHearsOfTheChangeWithItsHint) {
    TestApp();
    CFakeLog log;
    CFakeDocument document(log);
    CUpdateLogView first(log, "first");
    auto pSecond = std::make_unique<CUpdateLogView>(log, "second");
    CUpdateLogView third(log, "third");
    for (CView* pView : std::vector<CView*>{&first, pSecond.get(), &third})
        pView->AttachToDocument(document);

    CNamedHint hint;
    hint.m_strName = "folder";
    document.UpdateAllViews(&third, &hint);
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(log.m_entries,
              (std::vector<std::string>{"first folder from a view", "second folder from a view",
                                        "first plain", "second plain", "third plain"}));

    // A view that leaves while the others hear of a change hears of it no more.
    log.m_entries.clear();
    // The second view was attached between the other two, so the first one destroys it before its
    // turn comes.
    first.m_pLeaving = std::move(pSecond);
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"first plain", "third plain"}));
}
