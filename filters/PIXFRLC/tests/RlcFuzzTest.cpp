// Damaged run-length files through the dispatcher: every outcome is a result code, never a crash or
// a sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFRLC/RlcHeader.h"
#include "filters/testing/BilevelFuzz.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

namespace {

TEST(RlcFuzz, DamagedFilesGiveResultCodesOnly) {
    CTempDir dir;
    std::vector<Bytes> fixtures;
    for (const auto& [nWidth, nHeight] : {std::pair{53u, 19u}, std::pair{16u, 7u}, std::pair{301u, 5u}}) {
        const std::string strPath = dir.File("sound.rlc");
        WritePage(strPath, FLT_TYPE_RLC, PatternImage('4', nWidth, nHeight));
        fixtures.push_back(ReadBytes(strPath));
    }
    const std::set<int32_t> known{FLT_OK, FLT_ERR_READ, FLT_ERR_FORMAT, FLT_ERR_CORRUPT, FLT_ERR_MEMORY};
    const int nOpened =
        ReadDamagedCopies(fixtures, dir.File("damaged.rlc"), FLT_TYPE_RLC, kRlcHeaderSize, 7126, known);
    EXPECT_GT(nOpened, 200) << "enough damaged files open to exercise the row decoder";
}

} // namespace
