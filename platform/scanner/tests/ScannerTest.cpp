// The scanner's states over a scripted driver: what each request does in which state, and the
// statuses of the blocks of an image.
#include "platform/scanner/Scanner.h"

#include "platform/scanner/FakeScanBackend.h"

#include <gtest/gtest.h>

namespace {

using Event = CScanner::Event;

// Holds one image of 5 rows of 5 bytes and a preferred block of 10, but opens nothing, so that
// each test walks through the states itself. m_pBackend points into the scanner, which owns the
// driver.
struct CRig {
    CRig() {
        auto pBackend = std::make_unique<CFakeScanBackend>();
        m_pBackend = pBackend.get();
        m_pScanner = std::make_unique<CScanner>(std::move(pBackend));
        CFakeScanImage image;
        image.m_frame.m_nPixelsPerLine = image.m_frame.m_nBytesPerLine = 5;
        image.m_frame.m_nLines = 5;
        image.m_frame.m_nDepth = 8;
        image.m_frame.m_nPreferredBlock = 10;
        image.m_data.assign(25, 7);
        m_pBackend->m_images.push_back(image);
    }
    CFakeScanBackend* m_pBackend;
    std::unique_ptr<CScanner> m_pScanner;
};

TEST(Scanner, AScanAskedForBeforeAcquireIsNotTaken) {
    CRig rig;
    CScanner& scanner = *rig.m_pScanner;
    // With no source open the request is turned down.
    EXPECT_FALSE(scanner.ProcessEvent(Event::scan));
    ASSERT_EQ(scanner.OpenManager(), 1);
    ASSERT_EQ(scanner.OpenSource(), 1);
    // With the source open but not yet enabled the request returns true, yet no image is started
    // and there is no image info to get.
    EXPECT_TRUE(scanner.ProcessEvent(Event::scan));
    EXPECT_FALSE(scanner.IsTransferReady());
    EXPECT_EQ(scanner.GetImageInfo(), 0);

    // Acquire enables the source; the same request now makes a transfer ready.
    ASSERT_EQ(scanner.Acquire(), 1);
    EXPECT_TRUE(scanner.IsSourceEnabled());
    EXPECT_TRUE(scanner.ProcessEvent(Event::scan));
    EXPECT_TRUE(scanner.IsTransferReady());
}

// The last block comes with 404 and its own bytes; after it the source stays enabled for another
// image, and Shutdown closes source and driver.
TEST(Scanner, BlocksOfAnImageEndWith404AndTheirLastBytes) {
    CRig rig;
    CScanner& scanner = *rig.m_pScanner;
    ASSERT_EQ(scanner.Acquire(), 1);
    scanner.ProcessEvent(Event::scan);
    ASSERT_EQ(scanner.GetImageInfo(), 1);
    // The stride of 8 is the padded row, while BytesPerRow is the 5 bytes the driver sends. The
    // blocks below follow the latter: 10 + 10 + 5 = 25 bytes, not 5 * 8 = 40.
    EXPECT_EQ(scanner.GetImageInfoRecord().m_nRowStride, 8);
    EXPECT_EQ(scanner.BytesPerRow(), 5);
    // TransferBlock is given no buffer size, so the buffer has to hold a whole block, here 10
    // bytes.
    uint8_t block[16] = {};
    std::vector<std::pair<int32_t, int>> got;
    int nFlags = -1;
    int nStatus = kScanBlock;
    // The limit of 10 blocks ends the loop even if the status never changes, so a mistake shows as
    // a failed comparison and not as a hang.
    while (nStatus == kScanBlock && got.size() < 10) {
        const int32_t n = scanner.TransferBlock(block, &nFlags, &nStatus);
        got.emplace_back(n, nStatus);
    }
    EXPECT_EQ(got,
              (std::vector<std::pair<int32_t, int>>{{10, kScanBlock}, {10, kScanBlock}, {5, kScanDone}}));
    EXPECT_EQ(nFlags, 0);
    EXPECT_FALSE(scanner.IsTransferReady());
    EXPECT_TRUE(scanner.IsSourceEnabled());
    // Asking once more after the last block gives no bytes and a failed status, where the end of
    // the image itself gave kScanDone.
    EXPECT_EQ(scanner.TransferBlock(block, &nFlags, &nStatus), 0);
    EXPECT_EQ(nStatus, kScanFailed);

    scanner.Shutdown();
    EXPECT_TRUE(scanner.IsClosed());
    EXPECT_FALSE(scanner.IsManagerOpen());
    EXPECT_EQ(rig.m_pBackend->m_calls.m_nExits, 1);
}

TEST(Scanner, InitKeepsTheChosenSourceAndTakesTheCallersIdentity) {
    CRig rig;
    rig.m_pBackend->m_devices = {{"a", "", "", ""}, {"b", "", "", ""}};
    CScanner& scanner = *rig.m_pScanner;
    // The function stands in for the source window: it gets the devices and returns the name of
    // the second, "b".
    EXPECT_EQ(scanner.SelectSource([](const std::vector<CScanDevice>& devices, const std::string&) {
        return std::optional<std::string>(devices[1].m_strName);
    }),
              1);
    // Only two fields are set here; the product name and the manufacturer checked below are
    // defaults.
    CScanIdentity identity;
    identity.m_strInfo = "Info";
    identity.m_strProductFamily = "Family";
    scanner.Init(identity);
    EXPECT_EQ(scanner.GetDefaultSource(), "b");
    EXPECT_EQ(scanner.GetIdentity().m_strInfo, "Info");
    EXPECT_EQ(scanner.GetIdentity().m_strProductName, "Pictavo Copy");
    EXPECT_EQ(scanner.GetIdentity().m_strProductFamily, "Family");
    EXPECT_EQ(scanner.GetIdentity().m_strManufacturer, "QUORVANE CORP.");
    // Init without an identity brings the default info back in place of the caller's, but the
    // chosen source "b" stays.
    scanner.Init();
    EXPECT_EQ(scanner.GetIdentity().m_strInfo, "Pictavo Copy Ver.1.10");
    EXPECT_EQ(scanner.GetDefaultSource(), "b");
}

} // namespace
