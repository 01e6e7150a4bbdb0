// The dashed-line dialog's edits reach the plotter: rows moved, a row made dashed and a row switched
// off change what the cut paths cut and with which line type.

#include "common/SettingsContext.h"
#include "dialogs/DashLineDlg.h"
#include "dialogs/EditListCtrl.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/LineObject.h"
#include "output/CutConditionTable.h"
#include "output/PlotWriter.h"
#include "platform/ColorRef.h"
#include "platform/MemoryByteSink.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/tests/TempDir.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

constexpr uint32_t kRed = RgbColor(255, 0, 0);
constexpr uint32_t kGreen = RgbColor(0, 255, 0);
constexpr uint32_t kBlue = RgbColor(0, 0, 255);

// Gives each test a document with three horizontal lines in red, green and blue, with its cut
// paths prepared for plotter model 101. The settings context is shared by the whole program, so
// the constructor saves it and starts from defaults, and the destructor puts the saved one back.
class DashLineJob : public CQtAppFirst, public testing::Test {
protected:
    DashLineJob() : m_saved(GetSettingsContext()) {
        CSettingsContext& context = GetSettingsContext();
        context = CSettingsContext{};
        context.m_nPlotterModel = 101;
        // Has to be set before the paths are prepared and the line types written; the dash lengths
        // in the expected output depend on it.
        context.m_nStepSize = 50;
        double y = 10.0;
        for (const uint32_t crColor : {kRed, kGreen, kBlue}) {
            auto pLine = std::make_unique<CLineObject>();
            pLine->m_ptStart = {10.0, y};
            pLine->m_ptEnd = {100.0, y};
            pLine->m_crPen = crColor;
            pLine->RecalcBounds();
            m_doc.m_page.m_objects.push_back(std::move(pLine));
            y += 20.0;
        }
        // Also creates the colour rows, one for each pen colour, which the test then edits.
        m_doc.PrepareCutPaths();
    }
    ~DashLineJob() override { GetSettingsContext() = m_saved; }

    // The line type each cut object gets, by its colour, in the order the paths cut them.
    std::vector<std::pair<uint32_t, std::string>> CutLineTypes() {
        const CJobSettings& job = m_doc.m_jobSettings;
        // Prepared for the same model as the context, 101.
        CCutConditionTable table;
        EXPECT_TRUE(table.Prepare(job, 101));
        CPlotWriter writer;
        std::vector<std::pair<uint32_t, std::string>> cuts;
        for (unsigned nPass = 0; nPass < table.GetPassCount(); ++nPass) {
            table.BuildPass(nPass, 101);
            for (const CPointList& chain : job.m_paths.m_chains) {
                for (const CPathPoint& point : chain.m_points) {
                    // A path point refers to its object by position on the page; at() throws if
                    // that position does not exist.
                    const CDrawObject& object = *m_doc.m_page.m_objects.at(size_t(point.m_nObject));
                    // A new sink for each object, so the bytes read back are those of its line
                    // type alone.
                    CMemoryByteSink sink;
                    EXPECT_TRUE(writer.WriteLineType(sink, table.GetCondition(object.m_nColorIndex),
                                                     &job.m_cutLines));
                    cuts.emplace_back(object.m_crPen, sink.GetBytes());
                }
            }
        }
        return cuts;
    }

    CSettingsContext m_saved;
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

} // namespace

TEST_F(DashLineJob, MovedDashedAndSwitchedOffRowsReachTheCutPaths) {
    // One row per colour must be there before rows are addressed by number.
    ASSERT_EQ(m_doc.m_jobSettings.m_cutLines.m_colorRows.size(), 3u);
    CScriptedPrompter prompter;
    CDashLineDlg dialog(nullptr, prompter);
    // The dialog works on its own copy; the document sees nothing of the edits until they are
    // assigned back after OK.
    dialog.m_settings.Assign(m_doc.m_jobSettings.m_cutLines);
    dialog.show();
    CCutLineList& rows = dialog.Rows();
    // Row 2 is blue at first. Two steps up bring it to the top and push red to row 1 and green to
    // row 2.
    rows.List().selectRow(2);
    rows.Spin().stepBy(1);
    rows.Spin().stepBy(1);
    // Blue on top, then red, then green.
    rows.List().OnEndEdit(1, 1, QStringLiteral("Dashed Line"));
    // Rows are addressed by their new places, so this switches off green, not blue.
    rows.List().SetCheck(2, false);
    FindControl<QLineEdit>(dialog, CDashLineDlg::IDC_SEGMENT)->setText(QStringLiteral("3.0"));
    FindControl<QLineEdit>(dialog, CDashLineDlg::IDC_SPACING)->setText(QStringLiteral("5.0"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    m_doc.m_jobSettings.m_cutLines.Assign(dialog.m_settings);

    // The paths made in the fixture follow the old rows. They have to be prepared again for the
    // new order and the switched-off row to count, and this must leave the edited rows as they
    // are.
    m_doc.PrepareCutPaths();
    const std::vector<CCutLine>& after = m_doc.m_jobSettings.m_cutLines.m_colorRows;
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].m_crColor, kBlue);
    EXPECT_EQ(after[1].m_crColor, kRed);
    EXPECT_EQ(after[1].m_nLineKind, 1);
    EXPECT_EQ(after[2].m_bEnabled, 0);
    // After the move the indexes are numbered afresh from the top, 0 to 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[size_t(i)].m_nIndex, i);

    // Texts of one colour are joined, so a line cut twice would show its line type twice and fail
    // the comparisons below.
    std::map<uint32_t, std::string> byColor;
    for (const auto& [crColor, strLineType] : CutLineTypes())
        byColor[crColor] += strLineType;
    EXPECT_EQ(byColor.count(kGreen), 0u) << "the switched-off row is not cut";
    // The segment of 3.0 mm comes out as 60 and the spacing of 5.0 mm as 100, twenty units to the
    // millimetre at the step size of 50.
    EXPECT_EQ(byColor[kRed], "L100,1,60,100,");
    // Blue was moved but not made dashed, so it keeps the solid line type.
    EXPECT_EQ(byColor[kBlue], "L0,");

    CTempDir folder;
    const std::string strPath = folder.File("lines.ZVD");
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    // A second document reads the file, so the values compared can only come from what was saved.
    CKELMORNDoc reopened(m_host);
    ASSERT_TRUE(reopened.OnOpenDocument(strPath));
    const std::vector<CCutLine>& read = reopened.m_jobSettings.m_cutLines.m_colorRows;
    ASSERT_EQ(read.size(), 3u);
    // Order, line kind and the switched-off state must all survive saving, and so must the two
    // dash lengths.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].m_crColor, after[i].m_crColor) << i;
        EXPECT_EQ(read[i].m_nLineKind, after[i].m_nLineKind) << i;
        EXPECT_EQ(read[i].m_bEnabled, after[i].m_bEnabled) << i;
    }
    EXPECT_DOUBLE_EQ(reopened.m_jobSettings.m_cutLines.m_dDashLength, 3.0);
    EXPECT_DOUBLE_EQ(reopened.m_jobSettings.m_cutLines.m_dDashSpacing, 5.0);
}
