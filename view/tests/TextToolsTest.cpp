// The text tools: the text asked for in the dialog follows the pointer, is put down and turned by
// presses, steps back or is asked for again on Escape, and the commands that choose the tools.
#include "document/ImagePlacement.h"
#include "model/RectObject.h"
#include "model/TextObject.h"
#include "model/tests/ImageFixtures.h"
#include "platform/qt/CmdUI.h"
#include "view/EditCommands.h"
#include "view/ToolCommands.h"
#include "view/tests/ViewFixture.h"

#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace {

// What the dialog was handed.
struct CDialogCall {
    // A copy taken on entry, before the scripted answer edits the record, so it holds what the
    // dialog was opened with and not what came back.
    CTextSettings m_record;
    bool m_bSingle = false;
    bool m_bDefaults = false;
};

class TextTools : public ViewTest {
protected:
    // The base set-up has to run first, since the lines after it already use the document and the
    // view.
    void SetUp() override {
        ViewTest::SetUp();
        m_doc.m_layers.AddDefaultLayerIfEmpty();
        // Both records start with the same text and a positive size, so a test sets only the
        // attributes it is about and can use either tool.
        for (CTextSettings* pRecord : {&m_pView->m_textRecord, &m_pView->m_cutTextRecord}) {
            pRecord->m_strFaceName = "DejaVu Sans";
            pRecord->m_strText = "Ab";
            pRecord->m_dWidth = pRecord->m_dHeight = 10.0;
        }
        m_pView->m_pfnRunTextSettingsDialog = [this](CTextSettings& record, bool bSingle, bool bDefaults,
                                                     CTextDiffers*) {
            m_calls.push_back({record, bSingle, bDefaults});
            // The record is a reference, so what the answer writes reaches the caller; with no
            // answer set the record goes back as it came.
            if (m_answer)
                m_answer(record);
            // An empty list means OK, so a test that sets m_confirms to a single false refuses the
            // next dialog only and has every later one confirmed.
            if (m_confirms.empty())
                return true;
            const bool bConfirm = m_confirms.front();
            m_confirms.erase(m_confirms.begin());
            return bConfirm;
        };
    }
    CTextObject& PendingText() { return Pending<CTextObject>(); }
    bool Run(uint32_t nID) { return m_pView->OnCmdMsg(nID); }
    // Returns enabled and checked, in that order. A command whose check mark was never set counts
    // as unchecked.
    std::pair<bool, bool> State(uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return {cmdUI.m_bEnabled, cmdUI.m_check.value_or(false)};
    }
    // A point at the distance and angle (degrees) from a centre.
    static CPointD Polar(const CPointD& centre, double dDistance, double dDegrees) {
        // Angles run from the x axis towards growing y: 80 away at -90 degrees from {100, 150} is
        // {100, 70}.
        const double a = dDegrees * std::numbers::pi / 180.0;
        return {centre.x + dDistance * std::cos(a), centre.y + dDistance * std::sin(a)};
    }

    std::vector<CDialogCall> m_calls;
    std::function<void(CTextSettings&)> m_answer;
    std::vector<bool> m_confirms; // the answers in turn; OK once they run out
};

// A square image with the same value in every pixel, for the test that needs an image to clip but
// not its contents.
std::unique_ptr<CRasterImage> GreyImage(int32_t nSide) {
    return MakeImage(std::make_unique<CGrayImage>(), nSide, nSide, Palette(0).data(),
                     [](int32_t, int32_t) { return uint8_t{0x80}; });
}

} // namespace

// Follows one text from the record to the page: the dialog is asked once, the pending text is laid
// out again on the move, and since the mouse angle is off a single press commits it.
TEST_F(TextTools, TheTextFollowsThePointerAndAPressPutsItDownWithTheCurrentAttributes) {
    m_pView->m_textRecord.m_dAngle = 30.0;
    // A negative width mirrors the text, which makes its first frame edge run backwards from the
    // insertion point.
    m_pView->m_textRecord.m_dWidth = -8.0;
    m_pView->m_textRecord.m_nSpacing = 20;
    m_pView->m_textRecord.m_nSpacing2 = 7;
    m_pView->m_textRecord.m_bItalic = m_pView->m_textRecord.m_bUnderline = true;
    m_pView->m_lineCurrent = {0x0000FF, 2, 7};
    m_pView->m_fillCurrent.m_nFillType = CDrawObject::fmSolid;
    m_pView->m_fillCurrent.m_crFill = 0x00FF00;
    ASSERT_EQ(Begin(tmText, {40.0, 50.0}), 1);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].m_bSingle);
    EXPECT_TRUE(m_calls[0].m_bDefaults);
    ExpectPoint(PendingText().m_ptInsert, 40.0, 50.0);
    EXPECT_DOUBLE_EQ(PendingText().m_dAngle, 30.0);
    EXPECT_GT(PendingText().m_sizeExtent.cx, 0) << "measured at once";

    Send(teMove, {70.0, 90.0});
    const CTextObject& moving = PendingText();
    ExpectPoint(moving.m_ptInsert, 70.0, 90.0);
    ExpectPoint(moving.m_ptFrame[0], 70.0, 90.0);
    // The direction of the first frame edge shows both effects at once: 30 degrees from the angle,
    // less 180 from the mirroring, is -150. It is written as 30 - 180 and not 30 + 180 because
    // atan2 gives nothing above 180.
    EXPECT_NEAR(std::atan2(moving.m_ptFrame[1].y - 90.0, moving.m_ptFrame[1].x - 70.0) * 180 /
                    std::numbers::pi,
                30.0 - 180.0, 1e-6)
        << "laid out again, mirrored and turned";
    EXPECT_EQ(Send(tePress, {70.0, 90.0}), 1);

    const CTextObject& text = Committed<CTextObject>();
    EXPECT_EQ(text.m_strText, "Ab");
    EXPECT_EQ(text.m_nCharCount, 2);
    EXPECT_EQ(text.m_strFaceName, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(text.m_dWidth, -8.0);
    EXPECT_DOUBLE_EQ(text.m_dHeight, 10.0);
    // The mirroring stays in the sign of the width: -8 is kept as it is, while the width factor
    // and the slant remain neutral.
    EXPECT_DOUBLE_EQ(text.m_dWidthFactor, 1.0);
    EXPECT_DOUBLE_EQ(text.m_dSlant, 0.0);
    EXPECT_DOUBLE_EQ(text.m_dRotation, 30.0);
    EXPECT_EQ(text.m_nSpacing, 20);
    EXPECT_EQ(text.m_nSpacing2, 7);
    // The test switches on italic and underline only; the outline is expected on and bold off
    // without being set here.
    EXPECT_TRUE(text.m_bItalic && text.m_bUnderline && text.m_bOutline && !text.m_bBold);
    EXPECT_EQ(text.GetLineAttributes(), (CLineAttributes{0x0000FF, 2, 7}));
    EXPECT_EQ(text.GetFillRecord().m_nFillType, CDrawObject::fmSolid) << "a text is a closed figure";
    EXPECT_EQ(text.GetFillRecord().m_crFill, 0x00FF00u);
    // The committed text is left selected and the tool stays chosen.
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    EXPECT_EQ(m_doc.m_nToolMode, tmText);
    // Putting a text down must not turn this record into one for cut texts, as the flag is what
    // tells the two records apart.
    EXPECT_FALSE(m_pView->m_textRecord.m_bCutText);
}

// Takes two presses per text: the first fixes the position and raises the edit counter to 1, the
// second fixes the angle, commits, and brings the counter back to 0.
TEST_F(TextTools, WithTheMouseAngleTheSecondPressTurnsTheTextToThePointerCutToATenth) {
    // The angle is cut towards zero, not rounded and not floored: 12.37 gives 12.3 where rounding
    // would give 12.4, and -12.37 gives -12.3 where flooring would give -12.4. In the same way
    // -0.05 becomes 0 and 179.99 stays below 180.
    const struct {
        double dDegrees;
        double dAngle;
        uint32_t nFlags;
    } cases[] = {
        {12.37, 12.3, 0},
        {-12.37, -12.3, 0},
        {-0.05, 0.0, 0},
        {179.99, 179.9, 0},
        {-90.0, -90.0, 0},
        // Shift takes the nearest axis or diagonal.
        {40.0, 45.0, kKeyFlagShift},
    };
    m_pView->m_cutTextRecord.m_bMouseAngle = true;
    // An angle other than 0, so that the zero expected of the pending text cannot have come from
    // the record.
    m_pView->m_cutTextRecord.m_dAngle = 75.0;
    const CPointD ptText{100.0, 150.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dDegrees);
        // The text committed in the round before is still selected, and a text does not begin on a
        // selection; ending the operation clears the way.
        m_pView->EndMouseOperation();
        ASSERT_EQ(Begin(tmCutText, {20.0, 20.0}), 1);
        EXPECT_DOUBLE_EQ(PendingText().m_dAngle, 0.0) << "the mouse sets it, not the record";
        Click(ptText);
        EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 1);
        EXPECT_DOUBLE_EQ(PendingText().m_dAngle, 0.0) << "the pointer on the position";
        const CPointD ptTo = Polar(ptText, 80.0, c.dDegrees);
        Send(teMove, ptTo, c.nFlags);
        // Once the position is fixed, a move changes the angle alone and the insertion point stays
        // where the first press put it.
        ExpectPoint(PendingText().m_ptInsert, ptText.x, ptText.y);
        EXPECT_NEAR(PendingText().m_dAngle, c.dAngle, 1e-9) << "turning as the pointer moves";
        Send(tePress, ptTo, c.nFlags);
        // Texts of earlier rounds stay on the page, so the one just committed is the last object
        // and not the only one.
        const CTextObject& text = dynamic_cast<const CTextObject&>(*m_doc.m_page.m_objects.back());
        EXPECT_NEAR(text.m_dAngle, c.dAngle, 1e-9);
        ExpectPoint(text.m_ptInsert, ptText.x, ptText.y);
        EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
    }
    EXPECT_TRUE(m_pView->m_cutTextRecord.m_bCutText);
}

// Escape takes back one stage at a time: from turning it returns to following, with the same text
// and without asking again.
TEST_F(TextTools, EscapeWhileTurningGoesBackToFollowingAtAngleZero) {
    m_pView->m_textRecord.m_bMouseAngle = true;
    m_pView->m_textRecord.m_dAngle = 75.0;
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    Click({60.0, 60.0});
    // Straight up from the position at {60, 60}, hence 90 degrees.
    Send(teMove, {60.0, 100.0});
    EXPECT_DOUBLE_EQ(PendingText().m_dAngle, 90.0);
    // The result 1 goes with a creation that is still under way. The text stays at its fixed
    // position until the next move carries it off.
    EXPECT_EQ(Send(teEscape, {60.0, 100.0}), 1);
    EXPECT_DOUBLE_EQ(PendingText().m_dAngle, 0.0) << "not the record's angle";
    ExpectPoint(PendingText().m_ptInsert, 60.0, 60.0);
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
    EXPECT_EQ(m_calls.size(), 1u) << "no dialog";
    Send(teMove, {30.0, 35.0});
    ExpectPoint(PendingText().m_ptInsert, 30.0, 35.0);
    EXPECT_EQ(m_doc.m_nToolMode, tmText);
}

// Escape while following opens the dialog again. OK replaces the pending text by the new one,
// Cancel drops it and leaves nothing on the page.
TEST_F(TextTools, EscapeWhileFollowingAsksForANewTextWhichCancelPutsTheToolDownWithNothingMade) {
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    Send(teMove, {30.0, 30.0});
    // Applies to the second dialog and the later ones; the first has already been answered when
    // the tool began.
    m_answer = [](CTextSettings& record) { record.m_strText = "New"; };
    EXPECT_EQ(Send(teEscape, {45.0, 55.0}), 1);
    ASSERT_EQ(m_calls.size(), 2u);
    // The dialog opens with the text in use, so the user edits the old one and does not start from
    // nothing.
    EXPECT_EQ(m_calls[1].m_record.m_strText, "Ab");
    EXPECT_EQ(PendingText().m_strText, "New");
    // The new text appears where the pointer was at Escape, not where the old one was last drawn
    // at {30, 30}.
    ExpectPoint(PendingText().m_ptInsert, 45.0, 55.0);

    m_confirms = {false};
    // Here the result is 0, because the cancelled dialog leaves no creation to go on with.
    EXPECT_EQ(Send(teEscape, {45.0, 55.0}), 0);
    EXPECT_EQ(m_calls.size(), 3u);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    EXPECT_FALSE(m_doc.m_selection.m_bEditsPending);
    EXPECT_EQ(m_pView->m_textRecord.m_strText, "New") << "a cancelled dialog leaves the record";

    // The key itself puts the tool down.
    m_doc.m_nToolMode = tmText;
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    m_confirms = {false};
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
}

// Abandon differs from Escape in never opening the dialog: one call is logged from start to end. A
// text being turned needs it twice, first to leave the turning and then to drop the text.
TEST_F(TextTools, AbandonDropsTheTextWithoutAskingAndTurningStepsBackFirst) {
    m_pView->m_textRecord.m_bMouseAngle = true;
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    Click({60.0, 60.0});
    EXPECT_EQ(Send(teAbandon, {70.0, 70.0}), 1);
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
    EXPECT_EQ(Send(teAbandon, {70.0, 70.0}), 1);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_EQ(m_calls.size(), 1u);
    // A command abandons it too.
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    // No press has fixed the position here, so choosing another tool drops the text in one go, and
    // nothing may reach the page.
    ASSERT_TRUE(Run(ID_DRAW_RECTANGLE));
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

// The same eight bytes are counted twice. In set 128 a lead byte and its trail byte make one
// character, which gives 4; in set 0 each byte counts by itself, which gives 8.
TEST_F(TextTools, DoubleByteCharactersCountOnceInTheirSet) {
    // Four Shift-JIS characters of two bytes each.
    m_pView->m_textRecord.m_strText = "\x82\xa0\x82\xa2\x93\xfa\x96\x7b";
    m_pView->m_textRecord.m_nCharSet = 128;
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    EXPECT_EQ(PendingText().m_nCharCount, 4);
    // The pending text was built from the old set, so it is ended and a new one begun after the
    // record changes.
    m_pView->EndMouseOperation();
    m_pView->m_textRecord.m_nCharSet = 0;
    ASSERT_EQ(Begin(tmText, {20.0, 20.0}), 1);
    EXPECT_EQ(PendingText().m_nCharCount, 8);
}

// Two states refuse a new text: an existing selection, and the mode that clips an image. In both
// the refusal has to come before the dialog opens.
TEST_F(TextTools, NoTextBeginsOnASelectionOrInClipImageModeAndNoneIsAskedFor) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{10, 10}, CPointD{20, 10}, CPointD{20, 20}, CPointD{10, 20}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    // The points are written straight into the fields, so the bounds have to be brought up to date
    // by hand before the rectangle is selected by area.
    pRect->RecalcBounds();
    m_doc.m_page.m_objects.push_back(std::move(pRect));
    m_doc.SelectObjectsInRect({0, 0}, 0, {-1000, -1000, 1000, 1000});
    // The document's selection and the view's flag are separate, and the test sets both to stand
    // for a selection the user made.
    m_pView->m_bSelectionActive = true;
    EXPECT_EQ(Begin(tmText, {50.0, 50.0}), 0);
    // The refused press must also leave the selection as it was.
    EXPECT_EQ(m_doc.m_selection.m_objects.size(), 1u);
    m_pView->EndMouseOperation();
    m_doc.m_page.m_objects.clear();

    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(40), 100, {50, 50}));
    m_pView->m_bSelectionActive = true;
    ASSERT_TRUE(Run(ID_EDIT_CLIP_IMAGE));
    ASSERT_TRUE(m_pView->IsClipImageMode());
    for (const uint32_t nID : {ID_DRAW_TEXT, ID_DRAW_PRINT_TEXT, ID_DRAW_CUT_TEXT, ID_INSERT_TEXT})
        EXPECT_FALSE(State(nID).first) << nID;
    // Greyed commands do not keep a press from reaching the tool, so the tool is tried directly as
    // well.
    for (const int32_t nMode : {tmText, tmCutText})
        EXPECT_EQ(Begin(nMode, {60.0, 60.0}), 0) << nMode;
    // The refused presses must not have been taken as points of a clip outline either.
    EXPECT_FALSE(m_doc.SelectedImageHasOutline());
    // Covers both halves of the test, as the log is not emptied between them.
    EXPECT_TRUE(m_calls.empty());
}

// Takes each command through its whole cycle: cancelled, confirmed, chosen again with a text
// pending, and chosen again after the text was put down.
TEST_F(TextTools, TheCommandsAskAtOnceAndPutTheToolDownOnCancelOrWhenChosenAgain) {
    // Four commands share two modes, so each pair also shares its record and its dialog.
    const struct {
        uint32_t nID;
        ToolMode nMode;
    } commands[] = {{ID_DRAW_TEXT, tmText},
                    {ID_DRAW_PRINT_TEXT, tmText},
                    {ID_DRAW_CUT_TEXT, tmCutText},
                    {ID_INSERT_TEXT, tmCutText}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.nID);
        m_calls.clear();
        EXPECT_EQ(State(c.nID), std::pair(true, false));
        // Refuses the first choice only; the list is then empty and the second choice is
        // confirmed.
        m_confirms = {false};
        ASSERT_TRUE(Run(c.nID));
        EXPECT_EQ(m_calls.size(), 1u);
        // The flag in the logged record shows that the command passed the record of its own mode.
        EXPECT_EQ(m_calls[0].m_record.m_bCutText, c.nMode == tmCutText);
        // Cancel must not leave a tool chosen that has no text to place.
        EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
        EXPECT_TRUE(m_doc.m_selection.m_objects.empty());

        ASSERT_TRUE(Run(c.nID));
        EXPECT_EQ(m_doc.m_nToolMode, c.nMode);
        EXPECT_EQ(State(c.nID), std::pair(true, true));
        // Chosen again while the text follows the pointer: the tool stays.
        ASSERT_TRUE(Run(c.nID));
        EXPECT_EQ(m_doc.m_nToolMode, c.nMode);
        EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
        Send(tePress, {50.0, 50.0});
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
        // With the text put down, once more puts the tool down.
        m_pView->EndMouseOperation();
        ASSERT_TRUE(Run(c.nID));
        EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
        // One call from the cancelled choice and one from the confirmed one. Neither choosing
        // again with the text pending nor putting the tool down asks.
        EXPECT_EQ(m_calls.size(), 2u);
        // Empties the page, so that the next round can again expect exactly one object after its
        // press.
        m_doc.m_page.m_objects.clear();
    }
}

// Calls the view's wrapper around the dialog directly, to check what it does with the answer
// before the caller sees it.
TEST_F(TextTools, TheDialogsAnswerKeepsAMirroredSizeAndWhatSeveralTextsLeftUndetermined) {
    CTextSettings record;
    record.m_dWidth = 12.0;
    record.m_dHeight = 9.0;
    record.m_dAngle = 15.0;
    record.m_nSpacing = 3;
    // Only a size of exactly 0 is replaced, by 0.001. Negative sizes are mirrored ones and come
    // back unchanged, even small ones such as -0.4, so a lower limit must not be applied to the
    // signed value.
    const struct {
        double dWidth;
        double dHeight;
        double dWidthBack;
        double dHeightBack;
    } sizes[] = {{0.0, -0.5, 0.001, -0.5}, {-0.4, 0.0, -0.4, 0.001}, {-0.99, 25.0, -0.99, 25.0}};
    for (const auto& c : sizes) {
        m_answer = [&c](CTextSettings& answer) {
            answer.m_dWidth = c.dWidth;
            answer.m_dHeight = c.dHeight;
            answer.m_strText = "typed";
        };
        CTextSettings edited = record;
        ASSERT_TRUE(m_pView->RunTextSettingsDialog(edited, true, false, nullptr));
        EXPECT_DOUBLE_EQ(edited.m_dWidth, c.dWidthBack) << c.dWidth;
        EXPECT_DOUBLE_EQ(edited.m_dHeight, c.dHeightBack) << c.dHeight;
        EXPECT_EQ(edited.m_strText, "typed");
    }

    // Several texts: what comes back undetermined keeps the record's value.
    m_pView->m_pfnRunTextSettingsDialog = [](CTextSettings& answer, bool, bool, CTextDiffers* pDiffers) {
        answer.m_dWidth = answer.m_dHeight = 30.0;
        answer.m_dAngle = 45.0;
        answer.m_nSpacing = 50;
        answer.m_bBold = true;
        // Clearing a flag says that the user settled the value for all texts; the height and
        // spacing flags stay raised.
        pDiffers->m_bWidth = pDiffers->m_bAngle = false;
        return true;
    };
    CTextDiffers differs;
    // A raised flag marks an attribute in which the selected texts differ. Bold is not flagged.
    differs.m_bWidth = differs.m_bHeight = differs.m_bAngle = differs.m_bSpacing = true;
    CTextSettings edited = record;
    ASSERT_TRUE(m_pView->RunTextSettingsDialog(edited, false, false, &differs));
    // Width and angle were settled, so 30 and 45 are taken. Height and spacing are still
    // undetermined, so the answer's 30 and 50 are dropped and the record's 9 and 3 remain. Bold
    // was never in doubt and is taken.
    EXPECT_DOUBLE_EQ(edited.m_dWidth, 30.0);
    EXPECT_DOUBLE_EQ(edited.m_dHeight, 9.0);
    EXPECT_DOUBLE_EQ(edited.m_dAngle, 45.0);
    EXPECT_EQ(edited.m_nSpacing, 3);
    EXPECT_TRUE(edited.m_bBold);
    EXPECT_FALSE(differs.m_bWidth);
    EXPECT_TRUE(differs.m_bHeight) << "the dialog's flags come back";

    // Writes to the record and then cancels: the 99 must not reach the caller, whose height stays
    // 9.
    m_pView->m_pfnRunTextSettingsDialog = [](CTextSettings& answer, bool, bool, CTextDiffers*) {
        answer.m_dHeight = 99.0;
        return false;
    };
    edited = record;
    EXPECT_FALSE(m_pView->RunTextSettingsDialog(edited, true, false, nullptr));
    EXPECT_DOUBLE_EQ(edited.m_dHeight, 9.0) << "Cancel changes nothing";
}

// The feedback inverts what is beneath it, so drawing a figure a second time removes it. The
// events pass through following, turning, turning with Shift, stepping back and cancelling, and
// afterwards each figure must have been drawn an even number of times.
TEST_F(TextTools, EveryFeedbackFigureOfATextIsTakenOffByTheCallsThatDrewIt) {
    CRecordingDC feedback;
    m_pView->SetFeedbackContext(&feedback);
    m_pView->m_textRecord.m_bMouseAngle = true;
    ASSERT_EQ(Begin(tmText, {30.0, 40.0}), 1);
    Send(teMove, {45.0, 48.0});
    Send(tePress, {45.0, 48.0});
    Send(teMove, {60.0, 70.0});
    Send(teMove, {20.0, 90.0}, kKeyFlagShift);
    Send(teEscape, {20.0, 90.0});
    Send(teMove, {25.0, 10.0});
    // Without the Cancel a new text would follow the pointer, and its last figure would rightly
    // still be on the surface with an odd count.
    m_confirms = {false};
    Send(teEscape, {25.0, 10.0});
    ASSERT_TRUE(m_doc.m_selection.m_objects.empty());
    std::map<std::vector<std::pair<int32_t, int32_t>>, int> counts;
    for (const CRecordedCall& call : feedback.Calls()) {
        // Calls without points put no figure of the text on the surface and are left out of the
        // count.
        if (call.m_points.empty())
            continue;
        std::vector<std::pair<int32_t, int32_t>> points;
        for (const CDevicePoint& pt : call.m_points)
            points.emplace_back(pt.x, pt.y);
        ++counts[points];
    }
    // Keeps the loop below from passing on a recording that is empty or nearly so.
    EXPECT_GT(counts.size(), 10u);
    for (const auto& [points, nCount] : counts)
        EXPECT_EQ(nCount % 2, 0) << "a figure of " << points.size() << " points drawn " << nCount << " times";
}
