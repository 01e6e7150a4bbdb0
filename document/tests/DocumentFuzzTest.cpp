// Damaged copies of a small document must fail their load with a result, quickly: no crash, no
// hang, no huge allocation. The copies are made from a fixed seed, so a failure can be replayed.
#include "document/tests/DocFileFixture.h"
#include "document/tests/DocTestObjects.h"
#include "model/EllipseObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/TextObject.h"
#include "output/GridDrawing.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <random>

namespace {

class DocumentFuzzTest : public DocFileFixture {
protected:
    // Two layers, a line, a rectangle, a polyline, an elliptic arc, a text, two colour rows, a
    // group and registration marks.
    std::vector<uint8_t> FixtureBytes() {
        CDocContents contents;
        for (const char* pszName : {"0", "Cut"}) {
            CLayer layer;
            layer.m_strName = pszName;
            contents.m_layers.AddTail(layer);
        }
        AddLine(contents.m_page, 0, 0x0000FF, 0);
        auto pRect = std::make_unique<CRectObject>();
        pRect->m_ptCorner = {CPointD{0, 0}, CPointD{20, 0}, CPointD{20, 10}, CPointD{0, 10}};
        pRect->m_nGroupId = 0;
        contents.m_page.m_objects.push_back(std::move(pRect));
        auto pPolyline = std::make_unique<CPolylineObject>();
        for (int i = 0; i < 4; ++i)
            pPolyline->m_vertices.push_back({i * 5.0, i % 2 * 5.0, i == 1 ? 0.5 : 0.0});
        pPolyline->m_crPen = 0x00FF00;
        contents.m_page.m_objects.push_back(std::move(pPolyline));
        auto pEllipse = std::make_unique<CEllipseObject>();
        pEllipse->m_ptAxis = {8.0, 2.0};
        pEllipse->m_dRatio = 0.5;
        pEllipse->m_dEndParam = 3.0;
        pEllipse->RecalcFrame(true);
        contents.m_page.m_objects.push_back(std::move(pEllipse));
        auto pText = std::make_unique<CTextObject>();
        pText->SetText("Cut");
        pText->m_dHeight = 10.0;
        pText->m_bOutline = true;
        contents.m_page.m_objects.push_back(std::move(pText));
        CCutLine row;
        row.m_strName = "RGB(255,   0,   0)";
        row.m_conditions = {"Default.zcf", "Paper"};
        contents.m_jobSettings.m_cutLines.m_colorRows = {row, row};
        contents.m_jobSettings.m_regMarks.m_bUseRegMarks = 1;
        contents.m_jobSettings.m_grid.m_bShowGrid = 1;
        return SavedBytes(contents);
    }

    // One byte of damage of the kinds that break counts and lengths most often: any value, one bit,
    // or an extreme.
    static void Damage(uint8_t& b, std::mt19937& random) {
        switch (random() % 3) {
        case 0:
            b = static_cast<uint8_t>(random());
            break;
        case 1:
            b ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        default:
            b = random() % 2 ? 0xFF : 0x00;
        }
    }

    // Results that a damaged document may give; anything else (a file error, out of memory, a
    // cancel) means the damage reached further than the reader's checks.
    static bool IsDamageResult(DocLoadResult result) {
        return result == DocLoadResult::loaded || result == DocLoadResult::formatError ||
               result == DocLoadResult::newerVersion || result == DocLoadResult::paperSizeRejected;
    }
};

} // namespace

TEST_F(DocumentFuzzTest, EveryCutShortCopyFailsAsAFormatError) {
    const std::vector<uint8_t> bytes = FixtureBytes();
    ASSERT_EQ(LoadBytes(bytes), DocLoadResult::loaded);
    for (size_t n = 0; n < bytes.size(); ++n)
        ASSERT_EQ(LoadBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}),
                  DocLoadResult::formatError)
            << "cut to " << n << " of " << bytes.size() << " bytes";
}

TEST_F(DocumentFuzzTest, MutatedCopiesLoadOrFailWithAResult) {
    const std::vector<uint8_t> bytes = FixtureBytes();
    std::mt19937 random(20240611);
    constexpr int kCopies = 3000;
    int nFailed = 0;
    for (int nCopy = 0; nCopy < kCopies; ++nCopy) {
        std::vector<uint8_t> copy = bytes;
        const int nChanges = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < nChanges; ++i) {
            Damage(copy[random() % copy.size()], random);
        }
        if (random() % 4 == 0)
            copy.resize(random() % copy.size());
        const DocLoadResult result = LoadBytes(copy);
        ASSERT_TRUE(IsDamageResult(result)) << "copy " << nCopy << " gave " << static_cast<int>(result);
        nFailed += result != DocLoadResult::loaded;
    }
    // The damage must have reached the readers, not only bytes that nothing reads.
    EXPECT_GT(nFailed, kCopies / 2);
}

TEST_F(DocumentFuzzTest, DamagedGridGroupsFailOrGiveAGridThatDraws) {
    const std::vector<uint8_t> bytes = FixtureBytes();
    const std::vector<uint8_t> groupHeader = {0x00, 0x0F, 0x00, 0x04};
    const auto itGroup = std::search(bytes.begin(), bytes.end(), groupHeader.begin(), groupHeader.end());
    ASSERT_NE(itGroup, bytes.end());
    const auto nGroup = static_cast<size_t>(itGroup - bytes.begin());
    constexpr size_t kGroupBytes = 32;
    ASSERT_LE(nGroup + kGroupBytes, bytes.size());
    std::mt19937 random(20261219);
    constexpr int kCopies = 2000;
    int nFailed = 0;
    for (int nCopy = 0; nCopy < kCopies; ++nCopy) {
        std::vector<uint8_t> copy = bytes;
        for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i)
            Damage(copy[nGroup + random() % kGroupBytes], random);
        const DocLoadResult result = LoadBytes(copy);
        ASSERT_TRUE(IsDamageResult(result)) << "copy " << nCopy << " gave " << static_cast<int>(result);
        if (result != DocLoadResult::loaded) {
            ++nFailed;
            continue;
        }
        const CGridSetting& grid = m_loaded->m_jobSettings.m_grid;
        ASSERT_TRUE(grid.m_dSpacing >= 1.0 && grid.m_dSpacing <= 1000.0) << "copy " << nCopy;
        // The finest grid that draws over a full-screen page: it ends, a dot or a line per position.
        CRecordingDC dc;
        DrawGrid(&dc, grid, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 0xC0C0C0, 2.0);
        ASSERT_LE(dc.Calls().size(), 2u + 961u * 541u) << "copy " << nCopy;
    }
    EXPECT_GT(nFailed, kCopies / 4);
    EXPECT_LT(nFailed, kCopies);
}
