// The text settings commands: what the selected texts share, and the dialog's answer written back
// to one text, to several, or to the text tools' defaults.
#include "model/TextObject.h"
#include "view/TextSettingsCommands.h"
#include "view/tests/ViewFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Makes a text that differs from another only in position and kind, so that a test's own change is
// the only disagreement. The glyphs are laid out last, once font, size and string are set.
std::unique_ptr<CTextObject> Text(const CPointD& pt, bool bCutText) {
    auto pText = std::make_unique<CTextObject>();
    pText->m_ptInsert = pt;
    pText->m_dWidth = pText->m_dHeight = 10.0;
    pText->m_dWidthFactor = 1.0;
    pText->m_strFaceName = "Sans";
    pText->SetText("Ab");
    // Outline and output on together make a cut text, both off a print text.
    pText->m_bOutline = pText->m_bOutput = bCutText;
    pText->LayoutGlyphs();
    return pText;
}

// What the dialog was handed, and what it answers.
struct CDialogCall {
    CTextSettings m_record;
    bool m_bSingle = false;
    bool m_bDefaults = false;
    bool m_bDiffers = false;
};

// Puts a function in place of the settings dialog: it notes what the view handed over, lets
// m_answer edit the record and the differs flags, and returns m_bConfirm as OK or Cancel. Tests
// place texts, select them, run a command and read the page again.
class TextSettings : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_doc.m_layers.AddDefaultLayerIfEmpty();
        m_pView->m_pfnRunTextSettingsDialog = [this](CTextSettings& record, bool bSingle, bool bDefaults,
                                                     CTextDiffers* pDiffers) {
            // The record is copied before m_answer edits it, so m_calls holds what the view
            // offered and not what was answered. A null differs pointer is noted as false.
            m_calls.push_back({record, bSingle, bDefaults, pDiffers != nullptr});
            if (m_answer)
                m_answer(record, pDiffers);
            return m_bConfirm;
        };
    }
    CTextObject& Place(std::unique_ptr<CTextObject> pText) {
        // The reference is taken before the pointer is moved. It stays good while the page grows,
        // because the vector moves the owning pointers and not the text itself.
        CTextObject& text = *pText;
        m_doc.m_page.m_objects.push_back(std::move(pText));
        return text;
    }
    void SelectAll() {
        // The rectangle is far larger than the area the tests place texts in, so it takes in all
        // of them.
        m_doc.SelectObjectsInRect({0, 0}, 0, {-1000, -1000, 1000, 1000});
        m_pView->m_bSelectionActive = true;
    }
    // Looks the text up afresh, since a reference from Place should not be relied on after a
    // command has rebuilt objects. A wrong index or object kind throws instead of reading
    // something else.
    const CTextObject& PageText(size_t i) const {
        return dynamic_cast<const CTextObject&>(*m_doc.m_page.m_objects.at(i));
    }
    void Run(uint32_t nID) {
        // A greyed command fails here, before it is sent.
        ASSERT_TRUE(IsEnabled(nID)) << nID;
        ASSERT_TRUE(m_pView->OnCmdMsg(nID));
    }

    std::vector<CDialogCall> m_calls;
    // May be left unset, in which case the dialog changes nothing.
    std::function<void(CTextSettings&, CTextDiffers*)> m_answer;
    bool m_bConfirm = true;
};

// Pointers to members let one loop check each flag, set or clear. A flag added to CTextDiffers has
// to be listed here too, or a wrong value in it goes unnoticed.
bool CTextDiffers::*const kAllFlags[] = {
    &CTextDiffers::m_bFaceName,  &CTextDiffers::m_bVertical, &CTextDiffers::m_bCharSet,
    &CTextDiffers::m_bWidth,     &CTextDiffers::m_bHeight,   &CTextDiffers::m_bAngle,
    &CTextDiffers::m_bSpacing,   &CTextDiffers::m_bItalic,   &CTextDiffers::m_bBold,
    &CTextDiffers::m_bUnderline, &CTextDiffers::m_bOutline};

} // namespace

// The second text gets one change and the flags must match the list exactly. An "@" before the
// face name sets two flags, as the name differs and the text becomes vertical. A width of -10
// against 10 counts as different, while angles of 0 and 360 are equal, and so are texts that
// differ only in their string.
TEST_F(TextSettings, EachAttributeTwoTextsDisagreeOnSetsItsOwnDiffersFlag) {
    using Flags = std::vector<bool CTextDiffers::*>;
    const struct {
        const char* pszName;
        std::function<void(CTextObject&)> change;
        Flags expected;
    } cases[] = {
        {"face", [](CTextObject& t) { t.m_strFaceName = "Serif"; }, {&CTextDiffers::m_bFaceName}},
        {"vertical",
         [](CTextObject& t) { t.m_strFaceName = "@Sans"; },
         {&CTextDiffers::m_bFaceName, &CTextDiffers::m_bVertical}},
        {"charset", [](CTextObject& t) { t.m_nCharSet = 2; }, {&CTextDiffers::m_bCharSet}},
        {"width", [](CTextObject& t) { t.m_dWidth = -10.0; }, {&CTextDiffers::m_bWidth}},
        {"height", [](CTextObject& t) { t.m_dHeight = 10.5; }, {&CTextDiffers::m_bHeight}},
        {"angle", [](CTextObject& t) { t.m_dAngle = 30.0; }, {&CTextDiffers::m_bAngle}},
        {"same angle a turn on", [](CTextObject& t) { t.m_dAngle = 360.0; }, {}},
        {"second spacing", [](CTextObject& t) { t.m_nSpacing2 = 3; }, {&CTextDiffers::m_bSpacing}},
        {"italic", [](CTextObject& t) { t.m_bItalic = true; }, {&CTextDiffers::m_bItalic}},
        {"bold", [](CTextObject& t) { t.m_bBold = true; }, {&CTextDiffers::m_bBold}},
        {"underline", [](CTextObject& t) { t.m_bUnderline = true; }, {&CTextDiffers::m_bUnderline}},
        {"text alone", [](CTextObject& t) { t.SetText("other"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_doc.ClearSelection();
        m_doc.m_page.m_objects.clear();
        Place(Text({20, 20}, false));
        c.change(Place(Text({60, 20}, false)));
        SelectAll();
        // Has to run before the count and the flags are read, as it is what gathers them from the
        // selected texts.
        ASSERT_EQ(m_pView->CollectSelection(nullptr, false), 2u);
        EXPECT_EQ(m_pView->SelectedTextCount(), 2);
        for (bool CTextDiffers::*pFlag : kAllFlags)
            EXPECT_EQ(m_pView->SelectionTextDiffers().*pFlag, std::ranges::count(c.expected, pFlag) == 1);
    }
}

// Angles are brought into the range from 0 up to but not including 360: -30 becomes 330, 725 less
// two turns is 5, and 360 becomes 0. Only the first text is bold, so a record that is not bold
// must come from the last one.
TEST_F(TextSettings, TheSelectionsRecordIsTheLastTextsWithItsAngleInOneTurnAndTheKindsSelected) {
    const struct {
        double dAngle;
        double dExpected;
    } angles[] = {{-30.0, 330.0}, {725.0, 5.0}, {360.0, 0.0}, {12.5, 12.5}};
    for (const auto& a : angles) {
        m_doc.ClearSelection();
        m_doc.m_page.m_objects.clear();
        Place(Text({20, 20}, true)).m_bBold = true;
        Place(Text({60, 20}, false)).m_dAngle = a.dAngle;
        SelectAll();
        m_pView->CollectSelection(nullptr, false);
        EXPECT_DOUBLE_EQ(m_pView->SelectionText().m_dAngle, a.dExpected) << a.dAngle;
        EXPECT_FALSE(m_pView->SelectionText().m_bBold) << "the last text's";
        EXPECT_EQ(m_pView->SelectedTextKinds(), 3) << "a print and a cut text";
    }
}

// With no text selected both pairs of commands work, as they then edit defaults. One kind leaves
// its own pair enabled, and a mixed selection greys both.
TEST_F(TextSettings, PrintAndCutTextSettingsAreEachGreyedByTheOtherKindOfText) {
    const struct {
        std::vector<bool> texts; // cut text or not
        bool bPrintEnabled;
        bool bCutEnabled;
    } cases[] = {
        {{}, true, true}, {{false}, true, false}, {{true}, false, true}, {{false, true}, false, false}};
    for (const auto& c : cases) {
        m_doc.ClearSelection();
        m_doc.m_page.m_objects.clear();
        double x = 20;
        for (const bool bCut : c.texts)
            Place(Text({x += 40, 20}, bCut));
        SelectAll();
        for (const uint32_t nID : {ID_TEXT_SETTINGS, ID_PRINT_TEXT_SETTINGS})
            EXPECT_EQ(IsEnabled(nID), c.bPrintEnabled) << nID << " with " << c.texts.size();
        for (const uint32_t nID : {ID_CUT_TEXT_SETTINGS, ID_TEXT_TOOL_SETTINGS})
            EXPECT_EQ(IsEnabled(nID), c.bCutEnabled) << nID << " with " << c.texts.size();
    }
    m_pView->m_pfnRunTextSettingsDialog = nullptr;
    EXPECT_FALSE(IsEnabled(ID_TEXT_SETTINGS)) << "no dialog to run";
}

TEST_F(TextSettings, OneTextTakesWhatTheDialogChangedCountingDoubleByteCharactersOnce) {
    CTextObject& text = Place(Text({20, 20}, false));
    text.m_nCharSet = 128;
    // Set beforehand to show that a field the answer leaves alone keeps its value.
    text.m_bBold = true;
    SelectAll();
    // Two Shift-JIS characters of two bytes each.
    m_answer = [](CTextSettings& record, CTextDiffers*) {
        record.m_strText = "\x82\xa0\x82\xa2";
        record.m_dHeight = 25.0;
    };
    // Cleared so that the modified flag checked at the end can only come from the command.
    m_doc.SetModifiedFlag(false);
    Run(ID_TEXT_SETTINGS);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].m_bSingle);
    EXPECT_FALSE(m_calls[0].m_bDefaults);
    // A single text has nothing to disagree with, so the dialog gets no differs flags.
    EXPECT_FALSE(m_calls[0].m_bDiffers);
    const CTextObject& result = PageText(0);
    EXPECT_EQ(result.m_strText, "\x82\xa0\x82\xa2");
    // Four bytes in charset 128 count as two characters.
    EXPECT_EQ(result.m_nCharCount, 2);
    EXPECT_DOUBLE_EQ(result.m_dHeight, 25.0);
    EXPECT_DOUBLE_EQ(result.m_dWidth, 10.0);
    EXPECT_TRUE(result.m_bBold);
    EXPECT_TRUE(m_doc.IsModified());
}

// The heights 10 and 12 disagree, so the height flag arrives set, while bold arrives clear. The
// first answer leaves the height flag set, so its 50 is ignored and only bold is written; the
// second clears it, and both texts become 50 high.
TEST_F(TextSettings, SeveralTextsTakeOnlyTheFieldsWhoseDiffersFlagIsClear) {
    Place(Text({20, 20}, false));
    Place(Text({60, 20}, false)).m_dHeight = 12.0;
    SelectAll();
    // Captured by reference, so the same answer behaves differently in the second run.
    bool bSetHeight = false;
    m_answer = [&bSetHeight](CTextSettings& record, CTextDiffers* pDiffers) {
        ASSERT_NE(pDiffers, nullptr);
        EXPECT_TRUE(pDiffers->m_bHeight);
        record.m_dHeight = 50.0;
        record.m_bBold = true;
        pDiffers->m_bHeight = !bSetHeight;
    };
    Run(ID_TEXT_SETTINGS);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(PageText(i).m_bBold) << i;
        EXPECT_NE(PageText(i).m_dHeight, 50.0) << "undetermined: left as it was";
    }
    EXPECT_DOUBLE_EQ(PageText(1).m_dHeight, 12.0);
    bSetHeight = true;
    Run(ID_TEXT_SETTINGS);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(PageText(i).m_dHeight, 50.0) << i;
    EXPECT_EQ(m_doc.m_selection.m_objects.size(), 2u) << "the selection stands after the rebuild";
}

TEST_F(TextSettings, OutlineOffTakesTheTextOffTheCutAndACancelChangesNothing) {
    Place(Text({20, 20}, true));
    SelectAll();
    m_answer = [](CTextSettings& record, CTextDiffers*) { record.m_bOutline = false; };
    // The answer still edits the record, but the dialog reports Cancel, so the edit must not reach
    // the text.
    m_bConfirm = false;
    Run(ID_CUT_TEXT_SETTINGS);
    EXPECT_TRUE(PageText(0).m_bOutline);
    EXPECT_TRUE(PageText(0).m_bOutput);
    m_bConfirm = true;
    Run(ID_CUT_TEXT_SETTINGS);
    EXPECT_FALSE(PageText(0).m_bOutline);
    // The answer only cleared the outline; output has to follow it, or the text would still go to
    // the cut.
    EXPECT_FALSE(PageText(0).m_bOutput);
}

// Each tool has its own defaults record: the first command edits the cut text's, which starts
// without a face name, the second the print text's, which starts with Arial. Nothing is added to
// the page.
TEST_F(TextSettings, WithoutASelectedTextTheToolsDefaultsAreEdited) {
    m_answer = [](CTextSettings& record, CTextDiffers*) { record.m_dHeight = 33.0; };
    Run(ID_TEXT_TOOL_SETTINGS);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].m_bDefaults);
    EXPECT_TRUE(m_calls[0].m_record.m_bCutText);
    EXPECT_TRUE(m_calls[0].m_record.m_strFaceName.empty());
    EXPECT_DOUBLE_EQ(m_pView->m_cutTextRecord.m_dHeight, 33.0);
    Run(ID_PRINT_TEXT_SETTINGS);
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_FALSE(m_calls[1].m_record.m_bCutText);
    EXPECT_EQ(m_calls[1].m_record.m_strFaceName, "Arial");
    EXPECT_DOUBLE_EQ(m_pView->m_textRecord.m_dHeight, 33.0);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}
