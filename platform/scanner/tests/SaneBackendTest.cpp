// The SANE driver on SANE's test device: the options the scan window offers, and settings that
// change what the device scans.
#include "platform/scanner/SaneBackend.h"

#include "platform/scanner/testing/SaneTestDevice.h"

#include <algorithm>
#include <gtest/gtest.h>

// The test device leaves its reader's buffer behind.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its name, hence the C linkage and the place outside the
    // unnamed namespace. The text after "leak:" is matched against the frames of a leak's stack.
    return "leak:libsane-test.so\n";
}

namespace {

class SaneBackend : public ::testing::Test {
protected:
    // The configuration has to be on disk before a test initialises its backend. TearDown removes
    // the folder, and the next SetUp creates it again under the same path, which is fixed for the
    // process.
    void SetUp() override { ASSERT_TRUE(WriteSaneTestConfig("Grid")); }
    void TearDown() override { std::filesystem::remove_all(SaneConfigFolder()); }
};

bool Has(const std::vector<int32_t>& values, int32_t n) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

TEST_F(SaneBackend, TheTestDeviceOffersItsModesDepthsResolutionsAndArea) {
    CSaneBackend backend;
    ASSERT_TRUE(backend.Init());
    const auto devices = backend.ListDevices();
    ASSERT_TRUE(devices);
    // Two, because WriteSaneTestConfig asks for number_of_devices 2.
    ASSERT_EQ(devices->size(), 2u);
    EXPECT_EQ((*devices)[0].m_strName, "test:0");
    // Opened without a name. The current mode, depth and resolution expected below are the Gray, 8
    // and 50 written to test.conf.
    ASSERT_TRUE(backend.Open(""));
    const CScanOptionSet options = backend.GetOptions();
    EXPECT_EQ(options.m_modes, (std::vector<std::string>{"Gray", "Color"}));
    EXPECT_EQ(options.m_strMode, "Gray");
    EXPECT_EQ(options.m_depths, (std::vector<int32_t>{1, 8, 16}));
    EXPECT_EQ(options.m_nDepth, 8);
    // Only three values are looked for, so the list may hold others between them.
    EXPECT_TRUE(Has(options.m_resolutions, 50) && Has(options.m_resolutions, 300) &&
                Has(options.m_resolutions, 1200));
    EXPECT_EQ(options.m_nResolution, 50);
    ASSERT_TRUE(options.m_bHasArea);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(options.m_dAreaMin[i], 0.0) << i;
        EXPECT_DOUBLE_EQ(options.m_dAreaMax[i], 200.0) << i;
    }
    EXPECT_DOUBLE_EQ(options.m_dArea[2], 80.0);
    EXPECT_DOUBLE_EQ(options.m_dArea[3], 100.0);
}

TEST_F(SaneBackend, SettingsDecideTheFrame) {
    CSaneBackend backend;
    ASSERT_TRUE(backend.Init());
    ASSERT_TRUE(backend.Open("test:1"));
    CScanSettings settings;
    settings.m_strMode = "Color";
    settings.m_nResolution = 100;
    settings.m_bSetArea = true;
    // At 100 dpi the width of 51 mm is 51 / 25.4 * 100 = 200.8, giving 200 pixels, and the height
    // of 26 mm is 102.4, giving 102 lines. Three bytes a pixel make 600 bytes a line.
    const double area[4] = {10.0, 20.0, 61.0, 46.0}; // whole millimetres, as the device rounds
    std::copy(area, area + 4, settings.m_dArea);
    ASSERT_TRUE(backend.ApplySettings(settings));
    CScanFrame frame;
    ASSERT_TRUE(backend.Start(frame));
    EXPECT_EQ(frame.m_nFormat, CScanFrame::rgb);
    EXPECT_EQ(frame.m_nPixelsPerLine, 200);
    EXPECT_EQ(frame.m_nLines, 102);
    EXPECT_EQ(frame.m_nBytesPerLine, 600);
    EXPECT_EQ(frame.m_nXResolution, 100);
    std::vector<uint8_t> data(1 << 16);
    size_t nTotal = 0;
    for (;;) {
        size_t n = 0;
        const CScanBackend::ReadResult result = backend.Read(data.data(), data.size(), &n);
        // Counted before the result is looked at, so bytes that come with the last result are not
        // lost. The image is 61200 bytes, less than the buffer of 65536, but it may still arrive
        // in several reads.
        nTotal += n;
        if (result != CScanBackend::ReadResult::data)
            break;
    }
    EXPECT_EQ(nTotal, 600u * 102u);
    backend.Close();
    backend.Exit();
}

} // namespace
