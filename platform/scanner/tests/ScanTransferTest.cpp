// The transfer of a started image into a row sink over a scripted driver: what the sink receives
// when the height is known, too short, exceeded or unknown, and how a sink without room, a failing
// driver and a closed window end it.
#include "platform/scanner/ScanTransfer.h"

#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/ScriptedScanUi.h"

#include <gtest/gtest.h>

namespace {

// Keeps the rows it is given, and has room for a number of them.
class CRecordingSink : public CScanRowSink {
public:
    // The info is kept because PutRow needs the stride from it, so Begin has to come before the
    // first row.
    bool Begin(const CScanImageInfo& info) override {
        m_info = info;
        return m_bRoom;
    }
    // Copies a full stride, padding included, so pRow must point to that many readable bytes. With
    // room for 2 rows the third call is the first to be refused.
    bool PutRow(const uint8_t* pRow) override {
        if (m_rows.size() >= m_nRoomForRows)
            return false;
        m_rows.emplace_back(pRow, pRow + m_info.m_nRowStride);
        return true;
    }

    bool m_bRoom = true;
    size_t m_nRoomForRows = SIZE_MAX;
    CScanImageInfo m_info;
    std::vector<std::vector<uint8_t>> m_rows;
};

// Takes a scanner over a fake driver as far as an image that is ready to transfer: initialised,
// source acquired, scan requested and image info read. Run can then start at once, and a test
// changes the sink or the script before calling it.
struct CTransferRig {
    explicit CTransferRig(const CFakeScanImage& image) {
        auto pBackend = std::make_unique<CFakeScanBackend>();
        // Taken before the move, since the scanner owns the driver afterwards; the pointer is good
        // only as long as the scanner lives.
        m_pBackend = pBackend.get();
        m_pBackend->m_images.push_back(image);
        m_pScanner = std::make_unique<CScanner>(std::move(pBackend));
        m_pScanner->Init();
        EXPECT_EQ(m_pScanner->Acquire(), 1);
        // Requests from the scripted window go straight to the scanner. The lambda holds the rig's
        // address, so the rig must stay where it was built.
        m_ui.ShowScanWindow({}, [this](CScanner::Event nEvent, const CScanSettings& settings) {
            m_pScanner->ProcessEvent(nEvent, settings);
        });
        m_pScanner->ProcessEvent(CScanner::Event::scan);
        EXPECT_EQ(m_pScanner->GetImageInfo(), 1);
    }
    CScanTransfer::End Run() { return CScanTransfer(*m_pScanner, m_ui).Run(m_sink); }

    CFakeScanBackend* m_pBackend;
    std::unique_ptr<CScanner> m_pScanner;
    CScriptedScanUi m_ui;
    CRecordingSink m_sink;
};

// A grey frame of rows 0, 1, 2 ... each filled with its number.
CFakeScanImage Frame(int32_t nWidth, int32_t nLines, int32_t nRowsSent) {
    // nLines is the height the frame announces and nRowsSent the rows its data holds; they differ
    // on purpose in the tests of short, long and unknown heights.
    CFakeScanImage image;
    image.m_frame.m_nPixelsPerLine = image.m_frame.m_nBytesPerLine = nWidth;
    image.m_frame.m_nLines = nLines;
    image.m_frame.m_nDepth = 8;
    // One byte more than two rows: for a width of 6 it is 13, so a block of this size ends inside
    // a row and the transfer has to join the pieces.
    image.m_frame.m_nPreferredBlock = 2 * nWidth + 1;
    for (int32_t r = 0; r < nRowsSent; ++r)
        image.m_data.insert(image.m_data.end(), size_t(nWidth), uint8_t(r));
    return image;
}

// As each row is filled with its own number, the first bytes tell which rows arrived and in what
// order.
std::vector<uint8_t> FirstBytes(const CRecordingSink& sink) {
    std::vector<uint8_t> first;
    for (const auto& row : sink.m_rows)
        first.push_back(row.front());
    return first;
}

} // namespace

TEST(ScanTransfer, TheSinkGetsTheAnnouncedRowsOrNoWholeImage) {
    struct CCase {
        const char* pszCase;
        int32_t nLines, nSent;
        CScanTransfer::End nEnd;
        std::vector<uint8_t> rows;
    };
    const CCase cases[] = {
        {"as announced", 4, 4, CScanTransfer::End::done, {0, 1, 2, 3}},
        {"rows past the height are dropped", 3, 5, CScanTransfer::End::done, {0, 1, 2}},
        {"a height not known before the end", -1, 5, CScanTransfer::End::done, {0, 1, 2, 3, 4}},
        {"ended before the height", 6, 4, CScanTransfer::End::failed, {0, 1, 2, 3}},
    };
    for (const CCase& c : cases) {
        // Six pixels of 8 bits make 6 bytes a row, which the sink is expected to get at a stride
        // of 8.
        CTransferRig rig(Frame(6, c.nLines, c.nSent));
        EXPECT_EQ(rig.Run(), c.nEnd) << c.pszCase;
        EXPECT_EQ(FirstBytes(rig.m_sink), c.rows) << c.pszCase;
        EXPECT_EQ(rig.m_sink.m_info.m_nRowStride, 8) << c.pszCase;
        // Rows are padded with zeros to the stride.
        EXPECT_EQ(rig.m_sink.m_rows.front(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0})) << c.pszCase;
        // No image may be left pending, even in the case that ended as failed.
        EXPECT_FALSE(rig.m_pScanner->IsTransferReady()) << c.pszCase;
    }
}

TEST(ScanTransfer, ASinkWithoutRoomOrAFailingDriverDropTheFrame) {
    CTransferRig refused(Frame(6, 4, 4));
    // Refusing in Begin ends the transfer before any row is handed over.
    refused.m_sink.m_bRoom = false;
    EXPECT_EQ(refused.Run(), CScanTransfer::End::noRoom);
    EXPECT_TRUE(refused.m_sink.m_rows.empty());

    CTransferRig full(Frame(6, 4, 4));
    // The third PutRow is refused while the driver still has an image under way, so one cancel has
    // to reach it.
    full.m_sink.m_nRoomForRows = 2;
    EXPECT_EQ(full.Run(), CScanTransfer::End::noRoom);
    EXPECT_EQ(full.m_pBackend->m_calls.m_nCancels, 1);

    CFakeScanImage failing = Frame(6, 4, 4);
    // Rows 0 and 1 take bytes 0 to 11, so a failure at 14 falls inside row 2. The sink keeps the
    // two whole rows and never sees the broken one.
    failing.m_nFailAt = 14;
    CTransferRig failed(failing);
    EXPECT_EQ(failed.Run(), CScanTransfer::End::failed);
    EXPECT_EQ(FirstBytes(failed.m_sink), (std::vector<uint8_t>{0, 1}));

    for (CTransferRig* pRig : {&refused, &full, &failed}) {
        EXPECT_FALSE(pRig->m_pScanner->IsTransferReady());
        EXPECT_TRUE(pRig->m_pScanner->IsSourceEnabled()); // ready for another scan
    }
}

TEST(ScanTransfer, ClosingOrCancellingInTheWindowEndsTheImage) {
    for (const CScanner::Event nEvent : {CScanner::Event::close, CScanner::Event::cancel}) {
        // Forty rows leave the scripted request time to arrive before the data ends; the check for
        // fewer than 40 rows shows that the image was cut short.
        CFakeScanImage image = Frame(6, 40, 40);
        image.m_nChunk = 6;
        CTransferRig rig(image);
        rig.m_ui.m_steps.push_back({nEvent, {}, 3});
        EXPECT_EQ(rig.Run(), CScanTransfer::End::cancelled);
        EXPECT_LT(rig.m_sink.m_rows.size(), 40u);
        // Both requests end the transfer as cancelled, but only close leaves the scanner closed as
        // well.
        EXPECT_EQ(rig.m_pScanner->IsClosed(), nEvent == CScanner::Event::close);
    }
}
