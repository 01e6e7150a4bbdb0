// A document load stops where the sink of its own thread says so, and only there: the user's abort
// flag belongs to the interface thread.
#include "document/tests/DocFileFixture.h"
#include "document/tests/DocTestObjects.h"
#include "model/ImageObject.h"
#include "platform/tests/StoppingSink.h"
#include "raster/GrayImage.h"

#include <gtest/gtest.h>

namespace {

class OwnSinkCancelTest : public DocFileFixture {
protected:
    // A layer, a line and a grey picture tall enough to be read in several blocks of rows.
    std::vector<uint8_t> DocumentBytes() {
        CDocContents contents;
        CLayer layer;
        layer.m_strName = "0";
        contents.m_layers.AddTail(layer);
        AddLine(contents.m_page, 0);
        auto pImage = std::make_unique<CGrayImage>();
        std::vector<uint8_t> palette(256 * 4);
        EXPECT_TRUE(pImage->Create(64, 4000, palette.data(), 0, false, false, 0, false, 0));
        const std::vector<uint8_t> rows(size_t(pImage->RowStride()) * 4000, 0x80);
        EXPECT_EQ(pImage->AppendRows(rows.data(), 4000), 4000);
        pImage->EndPutRows(true);
        auto pObject = std::make_unique<CImageObject>();
        pObject->m_dWidth = pObject->m_dHeight = 10.0;
        pObject->m_nResolution = 400;
        pObject->m_ptFrame = {CPointD{0, 0}, CPointD{10, 0}, CPointD{10, 10}, CPointD{0, 10}};
        pObject->m_pImage = std::move(pImage);
        contents.m_page.m_objects.push_back(std::move(pObject));
        return SavedBytes(contents);
    }
};

} // namespace

TEST_F(OwnSinkCancelTest, EveryStopOfTheSinkCancelsTheLoadWhileTheUserFlagIsClear) {
    const std::vector<uint8_t> bytes = DocumentBytes();
    CStoppingSink counting(0);
    InstallProgressSink(&counting);
    ASSERT_EQ(LoadBytes(bytes), DocLoadResult::loaded);
    // The layer, the two objects and more than one block of the picture's rows.
    ASSERT_GT(counting.m_nPumps, 4);
    for (int nStop = 1; nStop <= counting.m_nPumps; ++nStop) {
        CStoppingSink stopping(nStop);
        InstallProgressSink(&stopping);
        EXPECT_EQ(LoadBytes(bytes), DocLoadResult::cancelled) << "stop at pump " << nStop;
        EXPECT_EQ(stopping.m_nPumps, nStop);
    }
}

TEST_F(OwnSinkCancelTest, TheUserFlagDoesNotStopALoadWhoseSinkGoesOn) {
    const std::vector<uint8_t> bytes = DocumentBytes();
    CStoppingSink goingOn(0);
    InstallProgressSink(&goingOn);
    g_bUserAbort = 1;
    EXPECT_EQ(LoadBytes(bytes), DocLoadResult::loaded);
    EXPECT_EQ(m_loaded->m_page.m_objects.size(), 2u);
}
