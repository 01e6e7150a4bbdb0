// Damaged CALS files through the dispatcher: every outcome is a result code, never a crash or a
// sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFCG4/CalsHeader.h"
#include "filters/testing/BilevelFuzz.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

namespace {

TEST(CalsFuzz, DamagedFilesGiveResultCodesOnly) {
    CTempDir dir;
    std::vector<Bytes> fixtures;
    for (const auto& [nWidth, nHeight] : {std::pair{37u, 21u}, std::pair{8u, 5u}, std::pair{130u, 9u}}) {
        const std::string strPath = dir.File("sound.cg4");
        WritePage(strPath, FLT_TYPE_CALS_G4, PatternImage('4', nWidth, nHeight), 300);
        fixtures.push_back(ReadBytes(strPath));
    }
    const std::set<int32_t> known{FLT_OK,         FLT_ERR_READ,       FLT_ERR_FORMAT,     FLT_ERR_CORRUPT,
                                  FLT_ERR_MEMORY, FLT_ERR_CALS_TYPE2, FLT_ERR_UNSUPPORTED};
    const int nOpened =
        ReadDamagedCopies(fixtures, dir.File("damaged.cg4"), FLT_TYPE_CALS_G4, kCalsHeaderSize, 7122, known);
    EXPECT_GT(nOpened, 100) << "enough damaged files open to exercise the decoder";
}

} // namespace
