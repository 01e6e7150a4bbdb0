/*
 * Checks how the frame's settings are read from a profile store, corrected and written back. Each
 * test fills a store, loads fresh settings from it and looks at the members, and some then save
 * and inspect the store again. An ini file in a temporary folder serves where the exact text
 * matters, a store in memory elsewhere. The machine-wide values, which decide whether this is a
 * letter installation, are set apart from the user's.
 */
#include "app/FrameSettings.h"

#include "app/RegString.h"
#include "platform/IniProfileStore.h"
#include "platform/MemoryProfileStore.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr int kEnglish = 2057;
constexpr int kJapanese = 1041;

// Load gets the store as const, so corrections made while reading stay in the settings until Save
// is called. The last argument is the program's folder, which becomes the default of the cut,
// import and browse folders.
CFrameSettings Loaded(const CProfileStore& store, int nLanguageId = kEnglish, bool bMetric = true) {
    CFrameSettings settings;
    settings.Load(store, nLanguageId, bMetric, "/opt/voltari");
    return settings;
}

// Reads the whole file in one go; a file that cannot be opened gives an empty string, which then
// fails the comparison.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(FrameSettings, AnEmptyProfileGivesTheDefaultsAndWritesThemUnderTheirNames) {
    CTempDir dir;
    CIniProfileStore store(dir.Path() / "Voltari.ini", {});
    CFrameSettings settings = Loaded(store);
    EXPECT_EQ(settings.m_nPlotterModel, 101);
    EXPECT_EQ(settings.m_nStepSizeName, 1); // set for every model of the small cutters
    // The ids run on from 950 with the index, so the sixteenth size has 950 + 15 = 965.
    EXPECT_EQ(settings.m_userSizes[0].m_nId, 950);
    EXPECT_EQ(settings.m_userSizes[15].m_nId, 965);
    EXPECT_EQ(settings.m_strCutFolder, "/opt/voltari");
    EXPECT_FALSE(settings.m_bLetterPlotter);
    ASSERT_TRUE(settings.Save(store));

    // The comparison covers the whole file, so the order of the keys, their exact spelling and the
    // blank lines between sections count as well as the values. Renaming a key would also lose
    // what users have stored under it.
    std::string expected = "[Option]\n"
                           "Plotter Model=101\n"
                           "InSide Message Print=1\n"
                           "Paper Index=0\n"
                           "Use RegMark=0\n"
                           "Use Carrier=0\n"
                           "Use RegMark_Pro=0\n"
                           "Paper Orient=1\n";
    std::string userPaper = "[UserPaper]\n";
    // User sizes are numbered from 1 in the profile, while the custom colours below are numbered
    // from 0. The value is name, width and height; the name is empty here, hence the leading
    // comma.
    for (int n = 1; n <= 16; ++n)
        userPaper += "UserSize " + std::to_string(n) + "=,21000,29700\n";
    for (int n = 0; n < 16; ++n)
        expected += "Custom Color " + std::to_string(n) + "=0\n";
    expected += "Step Size Name=1\n"
                "Setting Unit=0\n"
                "Add Plot Headder=\n"
                "Add Plot Futter=\n"
                "OutputSetup Tab=0\n"
                "Cut Folder=/opt/voltari\n"
                "DXF Folder=/opt/voltari\n"
                "InsertFile Folder=/opt/voltari\n"
                "IMG Folder=/opt/voltari\n"
                "Meta Folder=/opt/voltari\n"
                "SortNoneDisable=0\n"
                "Insert File Index=0\n"
                "Meta File Index=0\n"
                "MetaFile Color 0=192\n"
                "MetaFile Color 1=49152\n"
                "MetaFile Color 2=-1\n"
                "MetaFile Color 3=-1\n"
                "Recent File List=8\n"
                "Show Preview=0\n"
                "Promote=0\n"
                "Rapid View=0\n"
                "Default Resolution=400\n"
                "Use Temp File=1\n"
                "User Temp Folder=0\n"
                "Temp Folder=\n"
                "Temp Compress=0\n"
                "\n";
    expected += userPaper;
    expected += "\n"
                "[Browse]\n"
                "Browse Folder=/opt/voltari\n"
                "Browse Tree=\n";
    EXPECT_EQ(FileText(dir.Path() / "Voltari.ini"), expected);
}

TEST(FrameSettings, TheModelRulesApplyOnReadingAndTheResultIsWrittenBack) {
    struct CCase {
        int m_nStored;
        int m_nLanguageId;
        int m_nRuns;
    };
    // With English, 503, 0 and 107 fall back to 101, while 104 is kept. With Japanese, 104 becomes
    // 103 and 106 becomes 105, but 102 stays as it is.
    for (const CCase& row : {CCase{503, kEnglish, 101}, CCase{0, kEnglish, 101}, CCase{107, kEnglish, 101},
                             CCase{104, kEnglish, 104}, CCase{104, kJapanese, 103},
                             CCase{106, kJapanese, 105}, CCase{102, kJapanese, 102}}) {
        CMemoryProfileStore store;
        store.WriteInt("Option", "Plotter Model", row.m_nStored);
        CFrameSettings settings = Loaded(store, row.m_nLanguageId);
        EXPECT_EQ(settings.m_nPlotterModel, row.m_nRuns) << row.m_nStored << " " << row.m_nLanguageId;
        // Until this call the store still holds the model as it was stored; the corrected one
        // replaces it only now.
        settings.Save(store);
        EXPECT_EQ(store.GetInt(ProfileScope::user, "Option", "Plotter Model", 0), row.m_nRuns);
    }
}

TEST(FrameSettings, PaperDefaultsFollowTheModelAndTheLetterInstallation) {
    struct CCase {
        int m_nModel;
        bool m_bLetter;
        int m_nPaperIndex;
        int m_nOrient;
    };
    // Models 104 and 106 get paper 67 and orientation 0 without a letter installation, and 103 and
    // 105 keep 0 and 1 in spite of one; only for 101 does the installation decide. Loading with
    // English matters here, since Japanese would turn 104 into 103 before the paper is chosen.
    for (const CCase& row : {CCase{101, false, 0, 1}, CCase{101, true, 67, 0}, CCase{104, false, 67, 0},
                             CCase{106, false, 67, 0}, CCase{103, true, 0, 1}, CCase{105, true, 0, 1}}) {
        CMemoryProfileStore store;
        store.WriteInt("Option", "Plotter Model", row.m_nModel);
        if (row.m_bLetter)
            store.SetMachineValue("Setup", "PlotterType", "Type Letter");
        const CFrameSettings settings = Loaded(store);
        EXPECT_EQ(settings.m_bLetterPlotter, row.m_bLetter);
        EXPECT_EQ(settings.m_nPaperIndex, row.m_nPaperIndex) << row.m_nModel << " " << row.m_bLetter;
        EXPECT_EQ(settings.m_nPaperOrient, row.m_nOrient);
    }
    // The installation's text must be exact.
    CMemoryProfileStore store;
    store.SetMachineValue("Setup", "PlotterType", "type letter");
    EXPECT_FALSE(Loaded(store).m_bLetterPlotter);
}

TEST(FrameSettings, StoredValuesAreKeptAndTheLastTwoMetafileColoursStartAgain) {
    CMemoryProfileStore store;
    store.WriteString("Option", "Add Plot Headder", "IN;\\n");
    store.WriteInt("Option", "Custom Color 3", 0x0000ff);
    store.WriteInt("Option", "MetaFile Color 0", 7);
    // This value is there to be dropped: colours 2 and 3 start at -1 on each load, whereas colour
    // 0 keeps its stored 7.
    store.WriteInt("Option", "MetaFile Color 2", 5);
    store.WriteString("Option", "Cut Folder", "/home/user/cuts");
    // The profile counts from 1, so this is read into m_userSizes[1].
    store.WriteString("UserPaper", "UserSize 2", "Banner,100000,30000");
    // The width is not a clean number, so reading stops there, with the name already taken.
    store.WriteString("UserPaper", "UserSize 3", "Odd,12x,5");
    store.SetMachineValue("Setup", "PlotterType", "Type Letter");
    // Not metric, so the unit defaults to 1; the store holds no "Setting Unit" that could override
    // it.
    CFrameSettings settings = Loaded(store, kEnglish, false);
    EXPECT_EQ(settings.m_strPlotHeader, "IN;\\n");
    EXPECT_EQ(settings.m_customColors[3], 0x0000ff);
    EXPECT_EQ(settings.m_metaFileColors[0], 7);
    EXPECT_EQ(settings.m_metaFileColors[2], -1);
    EXPECT_EQ(settings.m_nSettingUnit, 1); // the locale does not measure in metres
    EXPECT_EQ(settings.m_strCutFolder, "/home/user/cuts");
    EXPECT_EQ(settings.m_userSizes[1].m_strName, "Banner");
    EXPECT_EQ(settings.m_userSizes[1].m_nWidth, 100000);
    EXPECT_EQ(settings.m_userSizes[1].m_nHeight, 30000);
    EXPECT_EQ(settings.m_userSizes[2].m_strName, "Odd"); // what was read before the bad width

    settings.Save(store);
    // The fallback of 0 differs from -1, so the result shows that Save really wrote the value over
    // the stored 5.
    EXPECT_EQ(store.GetInt(ProfileScope::user, "Option", "MetaFile Color 2", 0), -1);
    EXPECT_EQ(store.GetString(ProfileScope::user, "UserPaper", "UserSize 2", ""), "Banner,100000,30000");
    // The machine-wide value is never written.
    EXPECT_FALSE(store.ReadValue(ProfileScope::user, "Setup", "PlotterType"));
}

TEST(FrameSettings, TheMachineWideReaderGivesAtMost259BytesAndNothingForAMissingValue) {
    CMemoryProfileStore store;
    EXPECT_FALSE(ReadRegString(store, "Setup", "PlotterType"));
    // Longer than the reader's limit, so the text comes back cut to its first 259 bytes instead of
    // being refused.
    store.SetMachineValue("Setup", "PlotterType", std::string(300, 'L'));
    EXPECT_EQ(ReadRegString(store, "Setup", "PlotterType"), std::string(259, 'L'));
    // Only the exact text is the letter installation.
    store.SetMachineValue("Setup", "PlotterType", "Type Letter ");
    // The trailing space is enough to make the text differ.
    EXPECT_FALSE(Loaded(store).m_bLetterPlotter);
}
