// The dispatcher, copied into scratch folders beside fake plug-ins and loaded from there.

#include "filters/FilterFileInfo.h"
#include "filters/testing/FilterTestFiles.h"
#include "platform/module/ModuleLibrary.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A dispatcher loaded from a folder of its own, with the fake plug-in as "PIXFSUN.so" (types 26 and
// 27) and the fake without "FltWriteFile" as "PIXFPCX.so" (types 9 and 32).
class ScratchDispatcher {
public:
    // The dispatcher looks for plug-ins only in the folder it was loaded from, so what is copied
    // here decides what each test can load.
    explicit ScratchDispatcher(const fs::path& folder, bool bWithPlugIns = true) : m_folder(folder) {
        fs::create_directories(folder);
        fs::copy_file(DISPATCHER_PATH, folder / "libPIXFFLT.so");
        if (bWithPlugIns) {
            fs::copy_file(FAKE_PLUGIN_PATH, folder / "PIXFSUN.so");
            fs::copy_file(FAKE_WITHOUT_WRITE_PATH, folder / "PIXFPCX.so");
        }
        if (!m_library.Open(folder / "libPIXFFLT.so")) {
            throw std::runtime_error(m_library.GetError());
        }
        GetFileInfo = m_library.FindFunction<FltGetFileInfoFunction>("FltGetFileInfo");
        OpenFile = m_library.FindFunction<FltOpenFileFunction>("FltOpenFile");
        ReadFile = m_library.FindFunction<FltReadFileFunction>("FltReadFile");
        WriteFile = m_library.FindFunction<FltWriteFileFunction>("FltWriteFile");
        NewPage = m_library.FindFunction<FltNewPageFunction>("FltNewPage");
        CloseFile = m_library.FindFunction<FltCloseFileFunction>("FltCloseFile");
    }

    bool IsLoaded(const char* pszPlugIn) const { return CModuleLibrary::IsLoaded(m_folder / pszPlugIn); }

    // Valid only while m_library keeps the dispatcher loaded.
    FltGetFileInfoFunction GetFileInfo;
    FltOpenFileFunction OpenFile;
    FltReadFileFunction ReadFile;
    FltWriteFileFunction WriteFile;
    FltNewPageFunction NewPage;
    FltCloseFileFunction CloseFile;

private:
    fs::path m_folder;
    CModuleLibrary m_library;
};

// The path is not meant to exist: the answers have to come from the dispatcher or the fakes, not
// from a file's content.
FilterFileInfo Record(int16_t nTypeCode) {
    return MakeRecord("/nonexistent/any.file", nTypeCode);
}

TEST(Dispatcher, CodesOutOfRangeAreBadParameters) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    // 40 is the first code past the table and -1 the last before it; the other two are the limits
    // of int16_t.
    for (const int16_t nCode : {int16_t{40}, int16_t{-1}, int16_t{32767}, int16_t{-32768}}) {
        FilterFileInfo info = Record(nCode);
        EXPECT_EQ(flt.GetFileInfo(&info), FLT_ERR_PARAM) << nCode;
        EXPECT_EQ(info.error, FLT_ERR_PARAM);
        info.error = 0;
        EXPECT_EQ(flt.OpenFile(&info), nullptr);
        EXPECT_EQ(info.error, FLT_ERR_PARAM);
    }
}

// These codes are in range, so the table gives a name and it is the loading that fails, which has
// another result than a bad code.
TEST(Dispatcher, CodesWithoutAPlugInFileCannotBeLoaded) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    // 2, 8 and 39 have no plug-in at all; 3 (TIFF) is missing from this folder.
    for (const int16_t nCode : {int16_t{2}, int16_t{8}, int16_t{39}, int16_t{3}}) {
        FilterFileInfo info = Record(nCode);
        EXPECT_EQ(flt.GetFileInfo(&info), FLT_ERR_LIBRARY) << nCode;
        EXPECT_EQ(info.error, FLT_ERR_LIBRARY);
        info.error = 0;
        EXPECT_EQ(flt.OpenFile(&info), nullptr);
        EXPECT_EQ(info.error, FLT_ERR_LIBRARY);
    }
}

TEST(Dispatcher, InformationCallLoadsAndLetsGoOfThePlugIn) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    // The PCX fake lacks FltWriteFile but still answers, because the information call looks up
    // FltGetFileInfo alone.
    for (const int16_t nCode : {int16_t{FLT_TYPE_PCX}, int16_t{FLT_TYPE_SUN_RLE}}) {
        FilterFileInfo info = Record(nCode);
        EXPECT_EQ(flt.GetFileInfo(&info), FLT_OK);
        EXPECT_EQ(info.width, 11u) << "the plug-in answered";
    }
    // GetFileInfo's CModuleLibrary is a local, so the plug-in goes as soon as the answer is
    // returned.
    EXPECT_FALSE(flt.IsLoaded("PIXFPCX.so"));
    EXPECT_FALSE(flt.IsLoaded("PIXFSUN.so"));
}

TEST(Dispatcher, PlugInWithoutAnEntryPointFailsTheOpenAndIsUnloaded) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    FilterFileInfo info = Record(FLT_TYPE_PCX);
    // The missing entry point is found before the plug-in's own open is called, so there is no
    // handle to undo.
    EXPECT_EQ(flt.OpenFile(&info), nullptr);
    EXPECT_EQ(info.error, FLT_ERR_LIBRARY);
    EXPECT_FALSE(flt.IsLoaded("PIXFPCX.so"));
}

TEST(Dispatcher, FailedPlugInOpenPassesItsCodeAndUnloads) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    FilterFileInfo info = Record(FLT_TYPE_SUN);
    // This width makes the fake refuse the open; the dispatcher keeps the code the plug-in set and
    // lets go of the library.
    info.width = 999;
    EXPECT_EQ(flt.OpenFile(&info), nullptr);
    EXPECT_EQ(info.error, FLT_ERR_FORMAT);
    EXPECT_FALSE(flt.IsLoaded("PIXFSUN.so"));
}

TEST(Dispatcher, EachOpenHandleHoldsThePlugInUntilItCloses) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    FilterFileInfo first = Record(FLT_TYPE_SUN);
    // Types 26 and 27 share one file. Each handle has its own CModuleLibrary on it, and the loader
    // unloads the file only when the last hold is gone.
    FilterFileInfo second = Record(FLT_TYPE_SUN_RLE);
    FilterHandle hFirst = flt.OpenFile(&first);
    FilterHandle hSecond = flt.OpenFile(&second);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);

    uint8_t rows[4] = {};
    int32_t nDone = 0;
    EXPECT_EQ(flt.ReadFile(hFirst, rows, 3, &nDone), FLT_OK);
    EXPECT_EQ(rows[0], 42);
    EXPECT_EQ(nDone, 3);
    EXPECT_EQ(flt.WriteFile(hSecond, rows, 2, &nDone), FLT_OK);
    // Read gave back 3 for 3 rows while write gives 1002 for 2, so calls forwarded to the wrong
    // entry point would show.
    EXPECT_EQ(nDone, 1002) << "arguments and results pass unchanged";

    // The result is 5 for a commit of 0 and FLT_OK for 1: both the argument and the plug-in's
    // answer pass through.
    EXPECT_EQ(flt.CloseFile(hFirst, 0), 5);
    EXPECT_TRUE(flt.IsLoaded("PIXFSUN.so"));
    EXPECT_EQ(flt.CloseFile(hSecond, 1), FLT_OK);
    EXPECT_FALSE(flt.IsLoaded("PIXFSUN.so"));
}

TEST(Dispatcher, NewPageWithoutARecordNeverReachesThePlugIn) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    FilterFileInfo info = Record(FLT_TYPE_SUN);
    FilterHandle h = flt.OpenFile(&info);
    ASSERT_NE(h, nullptr);
    // The count is copied out so that the block can end, and with it the test's own hold, before
    // the handle is closed.
    int nCalls = -1;
    {
        CModuleLibrary plugIn; // the same loaded instance as the dispatcher's
        ASSERT_TRUE(plugIn.Open(dir.Path() / "bin" / "PIXFSUN.so"));
        const auto calls = plugIn.FindFunction<int (*)()>("FakeNewPageCalls");
        EXPECT_EQ(flt.NewPage(h, nullptr), FLT_ERR_PARAM);
        EXPECT_EQ(flt.NewPage(nullptr, &info), FLT_ERR_PARAM);
        // The counter lives in the plug-in, so 0 here shows that both refused calls stopped in the
        // dispatcher.
        EXPECT_EQ(calls(), 0);
        EXPECT_EQ(flt.NewPage(h, &info), FLT_OK);
        nCalls = calls();
    }
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(flt.CloseFile(h, 1), FLT_OK);
}

TEST(Dispatcher, NullArgumentsAreAnsweredByTheDispatcher) {
    CTempDir dir;
    ScratchDispatcher flt(dir.Path() / "bin");
    uint8_t row = 0;
    int32_t nDone = -1;
    EXPECT_EQ(flt.GetFileInfo(nullptr), FLT_ERR_PARAM);
    EXPECT_EQ(flt.OpenFile(nullptr), nullptr);
    EXPECT_EQ(flt.ReadFile(nullptr, &row, 1, &nDone), FLT_ERR_PARAM);
    EXPECT_EQ(flt.WriteFile(nullptr, &row, 1, &nDone), FLT_ERR_PARAM);
    // Still the starting value: refused calls write nothing through done.
    EXPECT_EQ(nDone, -1);
    EXPECT_EQ(flt.CloseFile(nullptr, 1), FLT_ERR_PARAM);
}

// A folder name that, with the path before it, passes 247 characters.
fs::path LongFolder(const CTempDir& dir) {
    // 120 + 130 characters and two separators make 252 already, and two names keep each under the
    // usual limit of 255 for one.
    return dir.Path() / std::string(120, 'd') / std::string(130, 'e');
}

TEST(Dispatcher, LongFolderStillLoadsItsOwnPlugIns) {
    CTempDir dir;
    ScratchDispatcher flt(LongFolder(dir));
    ASSERT_GE(LongFolder(dir).string().size(), 247u);
    FilterFileInfo info = Record(FLT_TYPE_SUN);
    EXPECT_EQ(flt.GetFileInfo(&info), FLT_OK);
    EXPECT_EQ(info.width, 11u);
}

// The probe runs with a decoy plug-in on the loader's search path and a dispatcher whose folder lacks it.
TEST(Dispatcher, DecoyOnTheLibrarySearchPathIsNeverLoaded) {
    CTempDir dir;
    const fs::path decoys = dir.Path() / "decoys";
    fs::create_directories(decoys);
    fs::copy_file(FAKE_PLUGIN_PATH, decoys / "PIXFSUN.so");
    const fs::path bin = LongFolder(dir);
    fs::create_directories(bin);
    fs::copy_file(DISPATCHER_PATH, bin / "libPIXFFLT.so");
    // A process of its own is needed because the dynamic loader reads LD_LIBRARY_PATH when a
    // process starts.
    const Bytes output =
        CommandOutput({DISPATCHER_PROBE_PATH, (bin / "libPIXFFLT.so").string(), "26", "PIXFSUN.so"},
                      {.m_variables = {"LD_LIBRARY_PATH=" + decoys.string()}});
    // The final 1 shows the decoy could be found by its bare name, so the 0 before it means the
    // dispatcher did not look there.
    EXPECT_EQ(std::string(output.begin(), output.end()), "131 0 1\n")
        << "answer, decoy loaded by the dispatcher, decoy reachable by its bare name";
}

} // namespace
