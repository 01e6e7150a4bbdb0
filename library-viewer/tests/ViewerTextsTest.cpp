/*
 * Checks two small text builders: the short version number, and the messages for a program that
 * failed to start.
 */
#include "library-viewer/OpenFailure.h"
#include "library-viewer/ViewerVersion.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(ViewerVersion, TheShortVersionEndsBeforeTheSecondDot) {
    // Without a second dot the whole text is kept; without any dot the result is "0.0".
    EXPECT_EQ(ShortVersion("3.05.1.0"), "3.05");
    EXPECT_EQ(ShortVersion("2.1"), "2.1");
    EXPECT_EQ(ShortVersion(""), "0.0");
    EXPECT_EQ(ShortVersion("7"), "0.0");
}

TEST(OpenFailure, TheMemoNamesTheProgramTheQuotedTemplateAndTheReason) {
    // Labels and values alternate. The quotes keep a path with a blank together as one parameter,
    // and the directory value stays empty.
    EXPECT_EQ(OpenFailureLines("/opt/v/VOLTARI", "/opt/v/Templates/Heart Big.zvt", ENOENT),
              (std::vector<std::string>{"File:", "/opt/v/VOLTARI",
                                        "Parameters:", "\"/opt/v/Templates/Heart Big.zvt\"", "Directory:", "",
                                        "Error:", "The specified file was not found."}));
    EXPECT_EQ(StartFailureMessage(EACCES), "The operating system denied access to the specified file.");
    EXPECT_EQ(StartFailureMessage(ENOMEM), "There was not enough memory to complete the operation.");
    EXPECT_EQ(StartFailureMessage(ENOEXEC),
              "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    // An error code without a text of its own gets this general one.
    EXPECT_EQ(StartFailureMessage(EIO), "Other Undefined Error in running the application");
}
