/*
 * Exercises a prompter that replays queued button answers instead of asking a user, and records
 * what was to be shown. A test queues its answers on the CScriptedPrompter, raises prompts, mostly
 * through a CPrompter reference as calling code would, and then reads Shown(). An answer has to be
 * queued before its prompt, since a prompt without one throws. A separate test covers the button
 * sets and their labels, which come from the string table.
 */
#include "platform/ScriptedPrompter.h"

#include "common/StringTable.h"

#include <gtest/gtest.h>

TEST(ScriptedPrompter, AnswersInTurnAndKeepsWhatItWasShown) {
    CScriptedPrompter prompter;
    prompter.QueueAnswer(IDRETRY);
    prompter.QueueAnswer(IDNO);
    CPrompter& asked = prompter;

    EXPECT_EQ(asked.MessageBox("Change the media.", PromptButtons::retryCancel, PromptIcon::question),
              IDRETRY);
    // String 1129 is "&Yes" in the table, so the record can be checked for both the id and the
    // text it resolved to.
    EXPECT_EQ(asked.MessageBoxId(1129, PromptButtons::yesNo, PromptIcon::exclamation), IDNO);

    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Change the media.");
    EXPECT_FALSE(prompter.Shown()[0].m_stringId);
    EXPECT_EQ(prompter.Shown()[0].m_buttons, PromptButtons::retryCancel);
    EXPECT_EQ(prompter.Shown()[0].m_icon, PromptIcon::question);
    EXPECT_EQ(prompter.Shown()[1].m_strText, "&Yes");
    EXPECT_EQ(prompter.Shown()[1].m_stringId, 1129u);
    EXPECT_EQ(prompter.Shown()[1].m_buttons, PromptButtons::yesNo);
    EXPECT_EQ(prompter.Shown()[1].m_icon, PromptIcon::exclamation);
    // Both prompts took an answer from the queue, so none is left over.
    EXPECT_EQ(prompter.PendingAnswers(), 0u);
}

TEST(ScriptedPrompter, KeepsTheCaptionOfACaptionedBox) {
    CScriptedPrompter prompter;
    prompter.QueueAnswer(IDOK);
    prompter.QueueAnswer(IDOK);
    CPrompter& asked = prompter;
    asked.MessageBox("Locked.", "Warning", PromptButtons::ok, PromptIcon::exclamation);
    asked.MessageBox("Plain.", PromptButtons::ok, PromptIcon::none);
    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Locked.");
    EXPECT_EQ(prompter.Shown()[0].m_strCaption, "Warning");
    EXPECT_EQ(prompter.Shown()[0].m_icon, PromptIcon::exclamation);
    // The overload without a caption leaves the recorded caption empty; the first box's "Warning"
    // does not carry over.
    EXPECT_EQ(prompter.Shown()[1].m_strCaption, "");
}

TEST(ScriptedPrompter, UnexpectedPromptFailsLoudlyAndIsStillRecorded) {
    CScriptedPrompter prompter;
    // Nothing is queued, so the call throws, yet the prompt is recorded before that and can still
    // be inspected.
    EXPECT_THROW(prompter.MessageBox("Overwrite?", PromptButtons::yesNo, PromptIcon::question),
                 CScriptedPromptError);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Overwrite?");

    // An answer that the prompt has no button for is a mistake of the script.
    prompter.QueueAnswer(IDYES);
    // The ok set consists of IDOK, so the queued IDYES matches no button here.
    EXPECT_THROW(prompter.MessageBox("Done.", PromptButtons::ok, PromptIcon::information),
                 CScriptedPromptError);
}

TEST(PromptStyle, ButtonSetsAndTheirRelabelledTexts) {
    const struct {
        PromptButtons buttons;
        std::vector<int> ids;
        std::vector<std::string> labels;
    } cases[] = {
        {PromptButtons::ok, {IDOK}, {"OK"}},
        {PromptButtons::okCancel, {IDOK, IDCANCEL}, {"OK", "&Abort"}},
        {PromptButtons::yesNo, {IDYES, IDNO}, {"&Yes", "&No"}},
        {PromptButtons::yesNoCancel, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "&Abort"}},
        {PromptButtons::retryCancel, {IDRETRY, IDCANCEL}, {"&Continue", "&Abort"}},
        {PromptButtons::abortRetryIgnore,
         {IDABORT, IDRETRY, IDIGNORE},
         {"&Abort", "&Continue", "Cont&inuous"}},
    };
    // Labels do not identify a button: "&Abort" stands for IDCANCEL in three sets and for IDABORT
    // in another, so code must compare ids. The order counts too, as both lists are compared
    // element by element.
    for (const auto& c : cases) {
        const std::span<const int> ids = ButtonIds(c.buttons);
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), c.ids);
        std::vector<std::string> labels;
        for (const int id : ids)
            labels.push_back(LoadString(ButtonLabelId(id)));
        EXPECT_EQ(labels, c.labels);
    }
    EXPECT_EQ(ButtonLabelId(0), 0u);
}

TEST(ScriptedPrompter, StringIdWithArgumentsShowsTheIdAndTheFilledText) {
    CScriptedPrompter prompter;
    prompter.QueueAnswer(IDOK);
    prompter.QueueAnswer(IDOK);
    CPrompter& asked = prompter;

    asked.MessageBoxIdArgs(1609, {"0.1", "50.0"}, PromptButtons::ok, PromptIcon::exclamation);
    // Replaces the text for the second prompt: %2 gives 50.0, %1 gives 0.1 and %% a single percent
    // sign. The unnumbered %d takes the first argument, 0.1, because the numbered places do not
    // use arguments up.
    SetLanguageStrings({{1609, "%2 .. %1 (100%%) %d"}});
    asked.MessageBoxIdArgs(1609, {"0.1", "50.0"}, PromptButtons::ok, PromptIcon::exclamation);
    // The replacement outlives the prompter, so it is cleared before the assertions, one of which
    // could end the test early.
    SetLanguageStrings({});

    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Please input a value in the range 0.1 to 50.0.");
    EXPECT_EQ(prompter.Shown()[0].m_stringId, 1609u);
    EXPECT_EQ(prompter.Shown()[1].m_strText, "50.0 .. 0.1 (100%) 0.1");
}
