/*
 * Tests the helpers that run system programs for other tests, with common tools such as printf,
 * cat and ls as subjects. RunTool is checked for what reaches the program and what comes back,
 * RunPipeline for chaining and stopping, and Words and Filled for making arguments from a table's
 * text.
 */
#include "platform/tests/ToolRun.h"

#include "platform/tests/ScopedVariable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(RunTool, EveryArgumentReachesTheProgramAsItStands) {
    const std::vector<std::string> args{"a b", "it's", "\"q\"", "$HOME", "x;y|z", "", "line\nbreak", "*"};
    // printf repeats its format for each further argument, so the brackets show where one ends and
    // the empty one still appears as [].
    const CToolRun run = RunTool(ToolArgs("printf", "[%s]", args));
    ASSERT_TRUE(run.Succeeded());
    std::string strExpected;
    for (const std::string& arg : args)
        strExpected += "[" + arg + "]";
    EXPECT_EQ(run.m_strOutput, strExpected);
}

TEST(RunTool, InputVariablesAndErrorsGoWhereTheOptionsSay) {
    const CScopedVariable kept("VOLTARI_TOOL_RUN_KEPT", "kept");
    // The explicit length of 6 keeps the zero byte and what follows it; a plain literal would end
    // at "in".
    EXPECT_EQ(RunTool({"cat"}, {.m_strInput = std::string("in\0put", 6)}).m_strOutput,
              std::string("in\0put", 6));
    EXPECT_EQ(RunTool({"cat"}).m_strOutput, "") << "an empty input, not the test's own";
    EXPECT_EQ(RunTool({"printenv", "VOLTARI_TOOL_RUN_SET"}, {.m_variables = {"VOLTARI_TOOL_RUN_SET=a=b"}})
                  .m_strOutput,
              "a=b\n");
    EXPECT_EQ(RunTool({"printenv", "VOLTARI_TOOL_RUN_KEPT"}).m_strOutput, "kept\n");
    // A bare name removes the inherited variable, and printenv exits with 1 for one that is not
    // set.
    EXPECT_EQ(RunTool({"printenv", "VOLTARI_TOOL_RUN_KEPT"}, {.m_variables = {"VOLTARI_TOOL_RUN_KEPT"}})
                  .m_nExitCode,
              1);

    const CToolRun apart = RunTool({"ls", "/no such folder"});
    EXPECT_TRUE(apart.m_bStarted);
    EXPECT_EQ(apart.m_nExitCode, 2);
    EXPECT_EQ(apart.m_strOutput, "");
    EXPECT_NE(apart.m_strErrors.find("/no such folder"), std::string::npos) << apart.m_strErrors;
    EXPECT_FALSE(apart.Succeeded());
    const CToolRun joined = RunTool({"ls", "/no such folder"}, {.m_bErrorsInOutput = true});
    EXPECT_EQ(joined.m_strOutput, apart.m_strErrors);

    const CToolRun missing = RunTool({"voltari-no-such-program"});
    EXPECT_FALSE(missing.m_bStarted);
    EXPECT_EQ(missing.m_nExitCode, -1);
    EXPECT_NE(missing.m_strErrors.find("cannot start voltari-no-such-program"), std::string::npos);
}

TEST(RunPipeline, EachToolReadsWhatTheOneBeforeWroteUntilOneFails) {
    // The value is filled in after the split, so its blank does not make two arguments. The text
    // goes from a b's to A B'S and then, reversed, to S'B A.
    const CToolRun upper = RunPipeline("printf %s $TEXT | tr a-z A-Z | rev", {{"$TEXT", "a b's"}});
    ASSERT_TRUE(upper.Succeeded());
    EXPECT_EQ(upper.m_strOutput, "S'B A");
    // The result is that of false, so the x written before it is gone and the last printf does not
    // run.
    const CToolRun stopped = RunPipeline("printf x | false | printf late", {});
    EXPECT_EQ(stopped.m_nExitCode, 1);
    EXPECT_EQ(stopped.m_strOutput, "");
}

TEST(ToolArgs, TablesTextsSplitAtBlanksAndPlaceHoldersFillWholeOrPartArguments) {
    EXPECT_EQ(Words("  -size 3x2   xc:red "), (std::vector<std::string>{"-size", "3x2", "xc:red"}));
    EXPECT_TRUE(Words("").empty());
    // The value for $OUT contains $OUT itself; the search resumes behind the inserted text, so it
    // is not filled again.
    EXPECT_EQ(Filled(Words("convert $IN PNG:$OUT $OUT"), {{"$IN", "/a b/in"}, {"$OUT", "/o $OUT"}}),
              (std::vector<std::string>{"convert", "/a b/in", "PNG:/o $OUT", "/o $OUT"}));
}
