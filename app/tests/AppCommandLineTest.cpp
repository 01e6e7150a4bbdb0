/*
 * Checks how CAppCommandLine::Parse sorts arguments into switches and file names, and what start
 * flags and batch state follow. Each case parses a literal argument list and reads the result's
 * public fields, so the cases share no state.
 */
#include "app/AppCommandLine.h"

#include <gtest/gtest.h>

TEST(AppCommandLine, SwitchesTakeEitherPrefixInAnyCase) {
    for (const char* pszDemo : {"/demo", "-Demo", "/DEMO", "-dEmO"}) {
        const CAppCommandLine cmd = CAppCommandLine::Parse({pszDemo});
        EXPECT_TRUE(cmd.m_bDemo) << pszDemo;
        EXPECT_FALSE(cmd.m_bError);
        EXPECT_TRUE(cmd.m_fileNames.empty());
    }
    // Without a prefix the same word is a file name.
    const CAppCommandLine word = CAppCommandLine::Parse({"demo"});
    EXPECT_FALSE(word.m_bDemo);
    EXPECT_EQ(word.m_fileNames, std::vector<std::string>{"demo"});
    EXPECT_TRUE(word.m_bFilesGiven);

    // /dde is accepted without error but adds no start flag.
    const CAppCommandLine dde = CAppCommandLine::Parse({"/dde"});
    EXPECT_FALSE(dde.m_bError);
    EXPECT_EQ(dde.StartFlags(), 0);
}

TEST(AppCommandLine, AnUnknownSwitchStopsParsingAtOnce) {
    // The name before the unknown switch is kept, while /demo and b.zvd after it are not taken.
    // m_bFilesGiven stays false although a name was stored.
    const CAppCommandLine cmd = CAppCommandLine::Parse({"a.zvd", "/x", "/demo", "b.zvd"});
    EXPECT_TRUE(cmd.m_bError);
    EXPECT_FALSE(cmd.m_bDemo);
    EXPECT_EQ(cmd.m_fileNames, std::vector<std::string>{"a.zvd"});
    EXPECT_FALSE(cmd.m_bFilesGiven);
    EXPECT_TRUE(CAppCommandLine::Parse({"/x", "/demo"}).m_bError);
    EXPECT_FALSE(CAppCommandLine::Parse({"/x", "/demo"}).m_bDemo);
}

TEST(AppCommandLine, FileNamesKeepTheirOrderAroundSwitches) {
    const CAppCommandLine cmd = CAppCommandLine::Parse({"a.zvd", "/CONVERT", "b.wmf"});
    EXPECT_EQ(cmd.m_fileNames, (std::vector<std::string>{"a.zvd", "b.wmf"}));
    EXPECT_EQ(cmd.m_nFileCount, 2);
    EXPECT_TRUE(cmd.m_bConvert);
    EXPECT_TRUE(cmd.m_bFilesGiven);
    // A switch on its own does not count as a file given.
    EXPECT_FALSE(CAppCommandLine::Parse({"/CONVERT"}).m_bFilesGiven);
}

TEST(AppCommandLine, AnAbsolutePathIsAFileNotASwitch) {
    // A leading slash alone does not make a switch, so full paths pass as files.
    const CAppCommandLine cmd = CAppCommandLine::Parse({"/home/user/drawing.ZVD", "/tmp/b.ZVD"});
    EXPECT_FALSE(cmd.m_bError);
    EXPECT_EQ(cmd.m_fileNames, (std::vector<std::string>{"/home/user/drawing.ZVD", "/tmp/b.ZVD"}));
}

TEST(AppCommandLine, StartFlagsOfTheMainFrame) {
    struct CCase {
        std::vector<std::string> m_args;
        int m_nFlags;
        bool m_bBatch;
    };
    // The flags add up: /DEMO 1, /CONVERT 2, /LINEONLY 4, /COMMANDLINE 8. The last two count in
    // the rows with /CONVERT and give 0 without it, so /COMMANDLINE with /CONVERT is 2 + 8 = 10.
    // Batch needs both of those.
    for (const CCase& row : {
             CCase{{"/DEMO"}, 1, false},
             CCase{{"/LINEONLY"}, 0, false},
             CCase{{"/COMMANDLINE"}, 0, false},
             CCase{{"/LINEONLY", "/COMMANDLINE"}, 0, false},
             CCase{{"/CONVERT"}, 2, false},
             CCase{{"/CONVERT", "/LINEONLY"}, 6, false},
             CCase{{"/COMMANDLINE", "/CONVERT"}, 10, true},
             CCase{{"/CONVERT", "/LINEONLY", "/COMMANDLINE"}, 14, true},
             CCase{{"/DEMO", "/CONVERT", "/LINEONLY", "/COMMANDLINE"}, 15, true},
         }) {
        const CAppCommandLine cmd = CAppCommandLine::Parse(row.m_args);
        EXPECT_EQ(cmd.StartFlags(), row.m_nFlags) << row.m_args.size();
        EXPECT_EQ(cmd.IsBatch(), row.m_bBatch);
    }
}
