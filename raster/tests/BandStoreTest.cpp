/*
 * Checks that band stores give back the rows they were given, with the encoded block held in
 * memory or in a temporary file. The usual path is GreyBand, Store, a look at the encoded form,
 * then LoadNew compared with the input. For a file store EncodedData holds a path instead of the
 * stream, so PathOf leads to the file, which the tests read, damage or delete. Folder, prefix and
 * option bits live in one shared options object, which the last two tests change and read back.
 */
#include "raster/BandStore.h"

#include "common/FileException.h"
#include "raster/TempFileBandStore.h"
#include "raster/tests/BandBytes.h"
#include "raster/tests/TileStoreFixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened reads as an empty vector, not as an error.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file when
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::filesystem::path PathOf(const CBandStore& store) {
    // Valid for file stores only: their encoded data is the path as a zero-terminated string. The
    // result is a copy, so it can still be used after the store has dropped or replaced its file.
    return std::filesystem::path(reinterpret_cast<const char*>(store.EncodedData()));
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file type bits, which lets files and folders be compared with plain
    // permission values.
    return st.st_mode & 0777;
}

// A grey band with runs, so that the run-length stream is shorter than the rows.
Bytes GreyBand(int32_t nRows, int32_t nStride) {
    Bytes band(size_t(nRows) * size_t(nStride));
    // The value steps up every 37 bytes, so runs cross row ends: with 64-byte rows, bytes 37 to 73
    // are all 1 and the second row starts inside that run.
    for (size_t i = 0; i < band.size(); ++i)
        band[i] = uint8_t(i / 37);
    return band;
}

} // namespace

TEST(BandStore, KeepsAFullBlockAndCopiesAShorterOne) {
    const Bytes band = GreyBand(16, 64);
    CBandStore raw(0);
    ASSERT_EQ(raw.Store(band.data(), 16, 64, 64), 1);
    // Kind 0 fills its allotted block completely, while the run-length stream of kind 2 below ends
    // before its block does.
    EXPECT_EQ(raw.EncodedSize(), raw.AllottedSize());
    CBandStore rle(2);
    ASSERT_EQ(rle.Store(band.data(), 16, 64, 64), 1);
    EXPECT_EQ(Bytes(rle.EncodedData(), rle.EncodedData() + rle.EncodedSize()),
              EncodeBlock(2, band, 16, 64, 64));
    EXPECT_LT(rle.EncodedSize(), rle.AllottedSize());
    for (CBandStore* pStore : {&raw, &rle}) {
        EXPECT_EQ(pStore->RawSize(), band.size());
        EXPECT_EQ(pStore->LoadNew(), band);
        const auto pClone = pStore->Clone();
        EXPECT_EQ(pClone->LoadNew(), band);
        EXPECT_EQ(pClone->Kind(), pStore->Kind());
    }
}

TEST(BandStore, TakesBackAnEncodedBlockForItsRows) {
    const Bytes band = GreyBand(16, 64);
    CBandStore store(3);
    ASSERT_EQ(store.Store(band.data(), 16, 64, 64), 1);
    // The bytes are copied out first because FreeData leaves the store without any.
    const Bytes encoded(store.EncodedData(), store.EncodedData() + store.EncodedSize());
    store.FreeData();
    EXPECT_FALSE(store.HasData());
    EXPECT_TRUE(store.LoadNew().empty());
    // Only bytes are handed over here, no row count or width: the store still has the dimensions
    // from the earlier Store, and LoadNew decodes with those.
    store.SetData(encoded);
    EXPECT_EQ(store.LoadNew(), band);
    EXPECT_EQ(CreateBandCodec(3)->Clone()->MaxEncodedSize(16, 64),
              CreateBandCodec(3)->MaxEncodedSize(16, 64));
}

TEST(BandStore, AnUnknownKindStoresNothing) {
    const Bytes band = GreyBand(4, 4);
    // No codec answers to kind 9, and the failure shows as a count of 0 rather than as an
    // exception.
    CBandStore store(9);
    EXPECT_EQ(store.Store(band.data(), 4, 4, 4), 0);
    EXPECT_FALSE(store.HasData());
    EXPECT_TRUE(store.LoadNew().empty());
}

using TempFileBandStore = CTileStoreFixture;

TEST_F(TempFileBandStore, KeepsTheRunLengthStreamInAPrivateFile) {
    const Bytes band = GreyBand(40, 100);
    {
        // The inner block ends the store's life before the last check of the test, so that check
        // sees what the destructor left behind.
        CTempFileBandStore store(258);
        ASSERT_EQ(store.Store(band.data(), 40, 100, 100), 1);
        const std::filesystem::path file = PathOf(store);
        // The extra 1 is the terminating zero of the path.
        EXPECT_EQ(store.EncodedSize(), file.native().size() + 1);
        // Kind 258 is 256 + 2: the file holds exactly what codec 2 writes for the same rows.
        EXPECT_EQ(ReadFile(file), EncodeBlock(2, band, 40, 100, 100));
        EXPECT_EQ(ModeOf(file), 0600u);
        // One folder of this process's own under the base folder, closed to others.
        EXPECT_EQ(file.parent_path().parent_path(), m_base.Path());
        EXPECT_EQ(file.parent_path().filename().string().substr(0, 4), "VXQ-");
        EXPECT_EQ(file.filename().string().substr(0, 3), "VXQ");
        EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
        EXPECT_EQ(store.LoadNew(), band);

        // A new store replaces the file; emptying the store removes it.
        ASSERT_EQ(store.Store(band.data(), 40, 100, 100), 1);
        // The second Store wrote under a new name, so the old path must be gone and a single file
        // must remain.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(BandFiles().size(), 1u);
        store.FreeData();
        EXPECT_TRUE(BandFiles().empty());
        // Stored once more so that the destructor has a file to remove.
        ASSERT_EQ(store.Store(band.data(), 40, 100, 100), 1);
    }
    EXPECT_TRUE(BandFiles().empty());
}

TEST_F(TempFileBandStore, ACloneHasAFileOfItsOwnAndOutlivesItsSource) {
    const Bytes band = GreyBand(8, 12);
    for (uint32_t nKind : {256u, 258u}) {
        SCOPED_TRACE(nKind);
        auto pSource = std::make_unique<CTempFileBandStore>(nKind);
        ASSERT_EQ(pSource->Store(band.data(), 8, 12, 12), 1);
        const auto pClone = pSource->Clone();
        EXPECT_NE(PathOf(*pClone), PathOf(*pSource));
        EXPECT_EQ(pClone->EncodedSize(), PathOf(*pClone).native().size() + 1);
        // The source goes before the clone is read. Had they shared a file, the load would fail;
        // the one file counted below is the clone's.
        pSource.reset();
        EXPECT_EQ(pClone->LoadNew(), band);
        EXPECT_EQ(BandFiles().size(), 1u);
    }
    EXPECT_TRUE(BandFiles().empty());
}

TEST_F(TempFileBandStore, KindTwoFiftySixHoldsTheRowsThemselves) {
    const Bytes band = GreyBand(8, 12);
    CTempFileBandStore store(256);
    ASSERT_EQ(store.Store(band.data(), 8, 12, 12), 1);
    // Kind 256 is 256 + 0: the file is the 96 bytes of the 8 rows, with no header or coding around
    // them.
    EXPECT_EQ(ReadFile(PathOf(store)), band);
}

TEST_F(TempFileBandStore, AReplacedFileFailsTheLoadCleanly) {
    const Bytes band = GreyBand(8, 12);
    const struct {
        const char* pszName;
        uint32_t nKind;
        int nChange; // bytes added to or taken from the file
    } cases[] = {{"raw, longer", 256, +5},
                 {"raw, shorter", 256, -5},
                 {"run-length, cut", 258, -3},
                 {"run-length, longer", 258, +4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTempFileBandStore store(c.nKind);
        ASSERT_EQ(store.Store(band.data(), 8, 12, 12), 1);
        Bytes bytes = ReadFile(PathOf(store));
        // The sum is taken as int because nChange may be negative: 96 raw bytes become 101 or 91.
        // Added bytes are 0x11.
        bytes.resize(size_t(int(bytes.size()) + c.nChange), 0x11);
        WriteFile(PathOf(store), bytes);
        // A file of the wrong length gives an empty result, unlike a missing file, which throws.
        EXPECT_TRUE(store.LoadNew().empty());
    }
}

TEST_F(TempFileBandStore, TheProcessFolderGoesAtExitWhenEmpty) {
    // The folder is removed when its process exits, so a child process has to do the storing and
    // the exiting.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child reports through its exit status, since the parent cannot see test failures
        // recorded here.
        const Bytes band = GreyBand(8, 12);
        CTempFileBandStore store(258);
        if (store.Store(band.data(), 8, 12, 12) != 1)
            std::exit(1);
        const std::filesystem::path folder = PathOf(store).parent_path();
        // std::exit does not destroy local objects, so the file has to be freed by hand or the
        // folder would not be empty.
        store.FreeData();
        // The folder still exists at this point and must be empty. Its removal comes during exit,
        // and the parent checks it by finding the base folder empty.
        std::exit(std::filesystem::is_empty(folder) ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    EXPECT_TRUE(std::filesystem::is_empty(m_base.Path()));
}

TEST_F(TempFileBandStore, AMissingFileRaisesTheFileException) {
    const Bytes band = GreyBand(8, 12);
    CTempFileBandStore store(258);
    ASSERT_EQ(store.Store(band.data(), 8, 12, 12), 1);
    std::filesystem::remove(PathOf(store));
    EXPECT_THROW(store.LoadNew(), CFileException);
}

TEST_F(TempFileBandStore, AFolderThatCannotBeMadeFailsTheStore) {
    // Neither folder level exists, yet the setter returns 1: it does not look at the disk, and the
    // failure comes only with Store.
    ASSERT_EQ(SetImageTempFolder((m_base.Path() / "missing" / "deeper").c_str(), nullptr), 1);
    const Bytes band = GreyBand(8, 12);
    CTempFileBandStore store(258);
    EXPECT_EQ(store.Store(band.data(), 8, 12, 12), 0);
    EXPECT_FALSE(store.HasData());
}

TEST_F(TempFileBandStore, SetImageTempFolderTakesFoldersBelow260AndPrefixesBelow4Characters) {
    const std::string str259(259, 'f');
    const std::string str260(260, 'g');
    CTileStoreOptions& options = CTileStoreOptions::Get();
    EXPECT_EQ(SetImageTempFolder(str259.c_str(), nullptr), 1);
    EXPECT_EQ(options.m_strFolder, str259);
    // A refused folder also stops the prefix from being taken, although "AB" is short enough by
    // itself.
    EXPECT_EQ(SetImageTempFolder(str260.c_str(), "AB"), 0);
    EXPECT_EQ(options.m_strFolder, str259);
    EXPECT_EQ(options.m_strPrefix, "VXQ");
    EXPECT_EQ(SetImageTempFolder("/x", "ABC"), 1);
    EXPECT_EQ(options.m_strPrefix, "ABC");
    EXPECT_EQ(SetImageTempFolder("/y", "ABCD"), 0);
    EXPECT_EQ(options.m_strFolder, "/y"); // the folder is taken before the prefix is refused
    EXPECT_EQ(options.m_strPrefix, "ABC");
    // A null argument leaves its setting as it was and still counts as success.
    EXPECT_EQ(SetImageTempFolder(nullptr, nullptr), 1);
    EXPECT_EQ(options.m_strFolder, "/y");
}

TEST_F(TempFileBandStore, TheProfileRuleKeepsTheHighBitsAndPicksTheFolder) {
    const struct {
        bool bUse, bUserFolder, bCompress;
        uint32_t nOptions;
        const char* pszFolder;
    } cases[] = {{false, true, true, 0x302, "/kept"},
                 {true, false, false, 0x301, ""},
                 {true, true, true, 0x303, "/mine"}};
    for (const auto& c : cases) {
        // The settings are changed in place, so both are reset for each case. From 0x3FF the bits
        // 0x300 survive, bit 0 follows bUse and bit 1 follows bCompress: false and true give
        // 0x302. With bUse false the folder stays too.
        CTileStoreOptions::Get().m_nOptions = 0x3FF;
        CTileStoreOptions::Get().m_strFolder = "/kept";
        ApplyTileStoreSettings(c.bUse, c.bUserFolder, "/mine", c.bCompress);
        EXPECT_EQ(CTileStoreOptions::Get().m_nOptions, c.nOptions);
        EXPECT_EQ(CTileStoreOptions::Get().m_strFolder, c.pszFolder);
    }
}
