/*
 * Runs the mark dialog on known paper sizes and plotter models and checks its controls, the edited
 * record m_marks and the message boxes. CRegMarks resets the global settings context, shows a
 * dialog for an A4 sheet and puts the context back when destroyed. Choices and text go in through
 * the controls, and results are read from the record or the prompter. The last test draws the
 * layout preview alone and reads single pixels.
 */
#include "dialogs/RegMarkDlg.h"

#include "common/SettingsContext.h"
#include "dialogs/LayoutPreviewCtrl.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct CRegMarks : CQtAppFirst {
    // The context is copied before the body overwrites it, and model and paper are set before
    // show(). Paper sizes are in hundredths of a millimetre: 21000 x 29700 is A4, 210 x 297 mm.
    CRegMarks(int nModel, bool bLandscape, bool bUse = true)
        : m_saved(GetSettingsContext()), dialog(nullptr, prompter) {
        GetSettingsContext() = CSettingsContext{};
        GetSettingsContext().m_nPlotterModel = nModel;
        dialog.m_nModel = nModel;
        dialog.m_marks.m_bUseRegMarks = bUse ? 1 : 0;
        dialog.m_context.nPaperWidth = 21000;
        dialog.m_context.nPaperHeight = 29700;
        dialog.m_context.bLandscape = bLandscape;
        dialog.show();
    }
    // Several fixtures can live in one test: they are destroyed in reverse order, so each puts
    // back what the one before it had set, and the first restores the original.
    ~CRegMarks() { GetSettingsContext() = m_saved; }

    QComboBox& List(int nId) { return *FindControl<QComboBox>(dialog, nId); }
    QLineEdit& Edit(int nId) { return *FindControl<QLineEdit>(dialog, nId); }
    QStringList Texts(int nId) {
        QStringList texts;
        for (int i = 0; i < List(nId).count(); ++i)
            texts << List(nId).itemText(i);
        return texts;
    }

    CSettingsContext m_saved;
    CScriptedPrompter prompter;
    CRegMarkDlg dialog;
};

} // namespace

TEST(RegMarkDlg, TheListsFollowTheModelClass) {
    CRegMarks small(101, false);
    EXPECT_EQ(small.Texts(CRegMarkDlg::IDC_MODE), QStringList{"Use three marks"});
    EXPECT_EQ(small.Texts(CRegMarkDlg::IDC_PATTERN), QStringList{"Pattern 2"});
    // With a single entry there is nothing to choose, so the list is disabled.
    EXPECT_FALSE(small.List(CRegMarkDlg::IDC_MODE).isEnabled());
    EXPECT_FALSE(small.List(CRegMarkDlg::IDC_PATTERN).isEnabled());
    EXPECT_FALSE(small.List(CRegMarkDlg::IDC_WIDTH).isEnabled());
    EXPECT_TRUE(small.List(CRegMarkDlg::IDC_SIZE).isEnabled());
    EXPECT_TRUE(FindControl(small.dialog, CRegMarkDlg::IDC_DIRECTION)->isVisibleTo(&small.dialog));
    EXPECT_FALSE(FindControl(small.dialog, CRegMarkDlg::IDC_EXPANSION)->isVisibleTo(&small.dialog));

    CRegMarks other(201, false);
    EXPECT_FALSE(FindControl(other.dialog, CRegMarkDlg::IDC_DIRECTION)->isVisibleTo(&other.dialog));

    CRegMarks wide(2, false);
    EXPECT_EQ(wide.Texts(CRegMarkDlg::IDC_MODE),
              (QStringList{"Use two marks", "Use three marks", "Use four marks"}));
    EXPECT_TRUE(wide.List(CRegMarkDlg::IDC_MODE).isEnabled());
    EXPECT_TRUE(wide.List(CRegMarkDlg::IDC_WIDTH).isEnabled());
    wide.List(CRegMarkDlg::IDC_MODE).setCurrentIndex(0);
    // Qt emits activated() when the user picks an entry, not on setCurrentIndex(), so the test
    // sends it for the dialog to react.
    emit wide.List(CRegMarkDlg::IDC_MODE).activated(0);
    EXPECT_FALSE(wide.Edit(CRegMarkDlg::IDC_DISTANCE13).isEnabled()) << "two marks have no mark 3";
    EXPECT_EQ(wide.dialog.m_marks.m_nCountMode, 0);
}

TEST(RegMarkDlg, FitToDocumentLaysTheMarksOutOnALandscapeSheet) {
    CRegMarks marks(101, true);
    marks.Edit(CRegMarkDlg::IDC_DISTANCE12).setText(QStringLiteral("50"));
    FindControl<QPushButton>(marks.dialog, CRegMarkDlg::IDC_FIT)->click();
    EXPECT_DOUBLE_EQ(marks.dialog.m_marks.m_dOriginX, 10.0);
    EXPECT_DOUBLE_EQ(marks.dialog.m_marks.m_dOriginY, 10.0);
    // In landscape the sheet is 297 mm wide: 297 - 10 origin - 25 margin = 262, and across it 210
    // - 10 - 10 = 190. The 50 typed before is replaced.
    EXPECT_DOUBLE_EQ(marks.dialog.m_marks.m_dDistance12, 262.0);
    EXPECT_DOUBLE_EQ(marks.dialog.m_marks.m_dDistance13, 190.0);
    EXPECT_EQ(marks.Edit(CRegMarkDlg::IDC_DISTANCE12).text(), QStringLiteral("262.0"));
}

TEST(RegMarkDlg, OkStopsAtTheFirstRefusedField) {
    CRegMarks marks(101, false);
    marks.prompter.QueueAnswer(IDOK);
    // On a sheet 210 mm wide this origin leaves only 5 mm, too little for a second mark.
    marks.Edit(CRegMarkDlg::IDC_ORIGIN_X).setText(QStringLiteral("205"));
    marks.dialog.accept();
    EXPECT_TRUE(marks.dialog.isVisible());
    ASSERT_EQ(marks.prompter.Shown().size(), 1u);
    EXPECT_EQ(marks.prompter.Shown()[0].m_stringId, 1605u);
    EXPECT_EQ(marks.dialog.focusWidget(), &marks.Edit(CRegMarkDlg::IDC_ORIGIN_X));
}

TEST(RegMarkDlg, OkWithMarksOffResetsDistancesTooSmallForThePlotter) {
    CRegMarks marks(101, false, false);
    marks.Edit(CRegMarkDlg::IDC_DISTANCE12).setText(QStringLiteral("20"));
    marks.dialog.m_marks.m_dDistance12 = 20.0;
    marks.dialog.accept();
    EXPECT_EQ(marks.dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(marks.prompter.Shown().empty());
    // With the marks off no message appears: the 20 mm is dropped and the record equals a default
    // one again.
    EXPECT_FALSE(marks.dialog.m_marks.Differs(CRegMarkSettings()));
}

TEST(RegMarkDlg, ChangingThePatternMovesTheMarksByTheirSize) {
    CRegMarks marks(2, false);
    CRegMarkSettings& record = marks.dialog.m_marks;
    ASSERT_EQ(record.m_nPattern, CRegMarkSettings::legsInward);
    // A copy, because record refers to the dialog's own settings and changes with the choice.
    const CRegMarkSettings before = record;
    marks.List(CRegMarkDlg::IDC_PATTERN).setCurrentIndex(0);
    emit marks.List(CRegMarkDlg::IDC_PATTERN).activated(0);
    // With a 10 mm mark, for example, the origin moves 10 mm inward and distance 1-3 loses 10 mm
    // at both ends, 20 mm in all.
    EXPECT_DOUBLE_EQ(record.m_dOriginX, before.m_dOriginX + before.m_dMarkSize);
    EXPECT_DOUBLE_EQ(record.m_dDistance13, before.m_dDistance13 - 2 * before.m_dMarkSize);
}

TEST(RegMarkDlg, MarginExpansionOnAPaperBeyondA3LaysTheMarksOutAgain) {
    CRegMarks marks(2, false);
    auto* pExpansion = FindControl<QCheckBox>(marks.dialog, CRegMarkDlg::IDC_EXPANSION);
    EXPECT_FALSE(pExpansion->isEnabled()) << "A4 is no larger than A3";

    CQtAppFirst app;
    CScriptedPrompter prompter;
    // Built by hand because the fixture is tied to A4; 60000 x 90000 is 600 x 900 mm, beyond A3's
    // 297 x 420.
    CRegMarkDlg large(nullptr, prompter);
    large.m_nModel = 2;
    large.m_marks.m_bUseRegMarks = 1;
    large.m_context.nPaperWidth = 60000;
    large.m_context.nPaperHeight = 90000;
    large.show();
    auto* pLarge = FindControl<QCheckBox>(large, CRegMarkDlg::IDC_EXPANSION);
    ASSERT_TRUE(pLarge->isEnabled());
    const CRegMarkSettings before = large.m_marks;
    pLarge->click();
    EXPECT_EQ(large.m_marks.m_bMarginExpansion, 1);
    EXPECT_GT(large.m_marks.m_dMarkSize, 0.0);
    EXPECT_TRUE(large.m_marks.Differs(before));
    EXPECT_FALSE(pLarge->isVisibleTo(&large));
}

TEST(RegMarkDlg, ThePreviewPutsGuidesAndMarksWhereTheLayoutDoes) {
    CQtAppFirst app;
    CRegMarkSettings marks;
    marks.m_bUseRegMarks = 1;
    marks.m_nCountMode = CRegMarkSettings::threeMarks;
    marks.m_nPattern = CRegMarkSettings::legsInward;
    marks.m_dMarkSize = 10.0;
    marks.m_dLineWidth = 0.5;
    marks.m_dOriginX = 10.0;
    marks.m_dOriginY = 10.0;
    marks.m_dDistance12 = 150.0;
    marks.m_dDistance13 = 250.0;
    CLayoutPreviewCtrl preview;
    preview.Attach(marks);
    preview.SetFrame(210.0, 297.0, 210.0, 297.0);
    // Eight pixels more than the frame each way give one pixel per millimetre, so the coordinates
    // below are millimetres with y counted from the top: 297 - 10 = 287 and 297 - 10 - 250 = 37.
    preview.resize(218, 305);
    ASSERT_DOUBLE_EQ(preview.GetScale(), 1.0);
    const QImage picture = preview.Picture();
    EXPECT_EQ(picture.size(), QSize(210, 297));
    // Guides at x 10 and 160, y 287 (mark 1's row) and 37 (mark 3's).
    EXPECT_EQ(picture.pixel(10, 150) & 0xFFFFFF, 0xDFDFDFu);
    EXPECT_EQ(picture.pixel(160, 150) & 0xFFFFFF, 0xDFDFDFu);
    EXPECT_EQ(picture.pixel(100, 287) & 0xFFFFFF, 0xDFDFDFu);
    EXPECT_EQ(picture.pixel(100, 37) & 0xFFFFFF, 0xDFDFDFu);
    EXPECT_EQ(picture.pixel(100, 150) & 0xFFFFFF, 0xFFFFFFu);
    // Mark 1's legs run inward from its corner.
    EXPECT_LT(qGray(picture.pixel(14, 287)), 64);
    EXPECT_LT(qGray(picture.pixel(10, 283)), 64);

    // Attach() is not called again: the preview reads this same record for each picture, so the
    // record has to stay alive while pictures are drawn.
    marks.m_bUseRegMarks = 0;
    const QImage empty = preview.Picture();
    EXPECT_EQ(empty.pixel(10, 150) & 0xFFFFFF, 0xFFFFFFu) << "no marks, no picture";
}
