#include "document/tests/OutputJobFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class PlotterOutput : public OutputJobFixture {};

TEST_F(PlotterOutput, OnePageGoesToTheQueueAfterTheController) {
    m_launcher.QueueExitCode(2);
    m_output.OutputToPlotter();
    ASSERT_EQ(m_spooler.Jobs().size(), 1u);
    EXPECT_EQ(m_spooler.Jobs()[0].m_strBytes, kLinePage);
    EXPECT_EQ(m_spooler.Jobs()[0].m_strDocName, "Voltari - drawing.ZVD (Page 1)");
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
}

} // namespace
