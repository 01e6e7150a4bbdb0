// Damaged Intergraph files of every coding through the dispatcher: every outcome is a result code,
// never a crash or a sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFIGR/IgrHeader.h"
#include "filters/testing/BilevelFuzz.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

namespace {

TEST(IgrFuzz, DamagedFilesGiveResultCodesOnly) {
    CTempDir dir;
    std::vector<Bytes> fixtures;
    for (int16_t nTypeCode = FLT_TYPE_IGR_FIRST; nTypeCode <= FLT_TYPE_IGR_LAST; ++nTypeCode) {
        const std::string strPath = dir.File("sound.cit");
        WritePage(strPath, nTypeCode, PatternImage('4', 41, 17), 300);
        fixtures.push_back(ReadBytes(strPath));
    }
    const std::set<int32_t> known{FLT_OK,
                                  FLT_ERR_READ,
                                  FLT_ERR_FORMAT,
                                  FLT_ERR_CORRUPT,
                                  FLT_ERR_MEMORY,
                                  FLT_ERR_IGR_TYPE_A,
                                  FLT_ERR_IGR_TYPE_B,
                                  FLT_ERR_IGR_TYPE_C,
                                  FLT_ERR_IGR_FLAGS,
                                  FLT_ERR_UNSUPPORTED};
    const int nOpened = ReadDamagedCopies(fixtures, dir.File("damaged.cit"), FLT_TYPE_IGR_FIRST,
                                          kIgrBlockSize, 7121, known, 800);
    EXPECT_GT(nOpened, 150) << "enough damaged files open to exercise the row decoders";
}

} // namespace
