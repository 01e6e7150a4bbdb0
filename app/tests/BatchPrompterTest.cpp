/*
 * Checks that the batch prompter answers each button set without a user and remembers that it was
 * asked.
 */
#include "app/BatchPrompter.h"

#include <gtest/gtest.h>

TEST(BatchPrompter, AnswersTheWayOutAndCountsThePromptAsAFailure) {
    CBatchPrompter prompter;
    EXPECT_FALSE(prompter.TakePrompted());
    struct CCase {
        PromptButtons m_buttons;
        int m_nAnswer;
    };
    // Cancel wins where it is offered; otherwise the answer is No, Abort or, with a single button,
    // OK.
    for (const CCase& row :
         {CCase{PromptButtons::ok, IDOK}, CCase{PromptButtons::okCancel, IDCANCEL},
          CCase{PromptButtons::yesNo, IDNO}, CCase{PromptButtons::yesNoCancel, IDCANCEL},
          CCase{PromptButtons::retryCancel, IDCANCEL}, CCase{PromptButtons::abortRetryIgnore, IDABORT}}) {
        EXPECT_EQ(prompter.MessageBox("Save changes?", row.m_buttons, PromptIcon::question), row.m_nAnswer);
        EXPECT_TRUE(prompter.TakePrompted());
        // Reading the mark clears it, so the next row starts unprompted.
        EXPECT_FALSE(prompter.TakePrompted());
    }
}
