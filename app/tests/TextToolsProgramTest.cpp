// The text tools as the user meets them: the Draw menu's command, the Text Settings dialog by its
// control ids, the text following the pointer and put down by clicks, then the saved file.
#include "app/tests/DesignProgramTest.h"
#include "dialogs/TextDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "document/DocumentFile.h"
#include "model/TextObject.h"
#include "platform/FontEngine.h"
#include "platform/tests/ToolRun.h"
#include "view/PointerPosition.h"
#include "view/ToolCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Answers the text dialog, turns pixels into page positions and reaches the text still hanging on
// the pointer. AnswerText has to be called before the command that opens the dialog, as that
// command does not return until the dialog is done.
class TextToolsProgram : public DesignProgramTest {
protected:
    // The dialog's answer: DejaVu Sans, the text typed, 20 mm by 20 mm.
    static void AnswerText(bool bMouseAngle, const char* pszTitle) {
        // The answer runs later, once the dialog is up, so its arguments are captured by value.
        // The title is kept as a bare pointer and must outlive the call, which string literals do.
        AnswerModalDialog(
            CTextDlg::kDialogId,
            [bMouseAngle, pszTitle](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(pszTitle));
                auto* pFaces = FindControl<QComboBox>(dialog, CTextDlg::IDC_FACE);
                // findText gives -1 for a face that is not listed, which would leave the box
                // without a selection; the face name is checked again in the saved file.
                pFaces->setCurrentIndex(pFaces->findText(QStringLiteral("DejaVu Sans")));
                QTest::keyClicks(FindControl<QLineEdit>(dialog, CTextDlg::IDC_TEXT), QStringLiteral("AH"));
                auto* pWidth = FindControl<QComboBox>(dialog, CTextDlg::IDC_WIDTH);
                EXPECT_FALSE(pWidth->isHidden()) << "sizes in millimetres";
                pWidth->lineEdit()->setText(QStringLiteral("20.0"));
                FindControl<QComboBox>(dialog, CTextDlg::IDC_HEIGHT)
                    ->lineEdit()
                    ->setText(QStringLiteral("20.0"));
                if (bMouseAngle)
                    FindControl<QCheckBox>(dialog, CTextDlg::IDC_MOUSE_ANGLE)->click();
            },
            true);
    }
    // Where a click at the pixel lands on the page, in millimetres.
    CPointD ModelAt(const QPoint& pixel) {
        // The expected positions go through the view's own conversion, so they include the
        // rounding to whole pixels and can be compared to 1e-9.
        return DocUnitsToModel(m_pView->ClientToDoc({pixel.x(), pixel.y()}), Design().m_page.m_ptExtMin.x,
                               Design().m_page.m_ptExtMax.y);
    }
    // Before the click the text is held in the selection and not on the page. Gives null unless
    // exactly one object is selected and it is a text.
    const CTextObject* PendingText() {
        const auto& objects = Design().m_selection.m_objects;
        return objects.size() == 1 ? dynamic_cast<const CTextObject*>(objects.front().get()) : nullptr;
    }
};

struct CGlyphFacts {
    // In the font's own units, with nLeft and nRight as the empty margins between the ink and the
    // two ends of the advance.
    int yMin, yMax, nAdvance, nLeft, nRight;
};

} // namespace

TEST_F(TextToolsProgram, ATextTypedInTheDialogIsPutDownTurnedAndCutAndComesBackFromTheFile) {
    AnswerText(false, "Text Settings");
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_TEXT));
    EXPECT_TRUE(IsChecked(ID_DRAW_TEXT));
    // A move without a click, to show that the text already follows the pointer before it belongs
    // to the page.
    QTest::mouseMove(m_pView->viewport(), Pixel(120, 150));
    ASSERT_NE(PendingText(), nullptr);
    EXPECT_NEAR(PendingText()->m_ptInsert.x, ModelAt(Pixel(120, 150)).x, 1e-9) << "following the pointer";
    const QPoint click = Pixel(50, 100);
    const CPointD ptPlaced = ModelAt(click);
    ClickAt(click);
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const auto* pText = dynamic_cast<const CTextObject*>(Design().m_page.m_objects[0].get());
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->m_bSelected);
    EXPECT_TRUE(m_pView->m_bSelectionActive);

    // Turned: the first click fixes the position, the second the direction.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_TEXT));
    // No answer is prepared for this choice, because it ends the text tool and opens no dialog.
    EXPECT_EQ(Design().m_nToolMode, tmSelect) << "chosen again with nothing under way";
    AnswerText(true, "Text Settings");
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_PRINT_TEXT));
    const QPoint first = Pixel(40, 200);
    const QPoint second = Pixel(110, 236);
    ClickAt(first);
    ClickAt(second);
    const CPointD p1 = ModelAt(first);
    const CPointD p2 = ModelAt(second);
    // The factor turns radians into tenths of a degree, which are cut towards zero and not
    // rounded. A rise of 36 over 70 is about 27.22 degrees, so 272.2 becomes 272 and the angle
    // 27.2.
    const double dAngle = std::trunc(std::atan2(p2.y - p1.y, p2.x - p1.x) * 572.9577951308232) * 0.1;

    // Ends the running text tool as above, again without an answer prepared, so that the next one
    // meets the dialog of the cut text.
    m_pFrame->DispatchCommand(ID_DRAW_TEXT);
    AnswerText(false, "Cut Text Settings");
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_CUT_TEXT));
    ClickAt(Pixel(100, 40));
    ASSERT_EQ(Design().m_page.m_objects.size(), 3u);

    const std::filesystem::path file = m_env.Path() / "texts.ZVD";
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    CLayerList layers;
    CDrawPage page;
    CJobSettings settings;
    ASSERT_EQ(LoadDocument(file.string(), layers, page, settings, 0), DocLoadResult::loaded);
    // The objects come back in the order they were put down: the plain text, the turned one, the
    // cut one.
    ASSERT_EQ(page.m_objects.size(), 3u);
    auto& placed = dynamic_cast<CTextObject&>(*page.m_objects[0]);
    EXPECT_EQ(placed.m_strText, "AH");
    EXPECT_EQ(placed.m_strFaceName, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(placed.m_dWidth, 20.0);
    EXPECT_DOUBLE_EQ(placed.m_dHeight, 20.0);
    EXPECT_NEAR(placed.m_ptInsert.x, ptPlaced.x, 1e-9);
    EXPECT_NEAR(placed.m_ptInsert.y, ptPlaced.y, 1e-9);
    EXPECT_DOUBLE_EQ(placed.m_dAngle, 0.0);

    // The contours against fontTools' reading of the face.
    const std::vector<CFontFile> faces = CFontEngine().FindFaces("DejaVu Sans", 400, false);
    ASSERT_FALSE(faces.empty());
    // 65 and 72 are the character codes of A and H. The output starts with the face's ascent,
    // descent and average width, followed by the facts of each glyph in the order asked for, so
    // the reads below must keep that order.
    const CToolRun run =
        RunTool({"/usr/bin/python3", VOLTARI_GLYPH_METRICS, faces.front().m_path.string(), "65", "72"});
    ASSERT_EQ(run.m_nExitCode, 0);
    std::istringstream in(run.m_strOutput);
    double dAscent = 0, dDescent = 0, dAverage = 0;
    in >> dAscent >> dDescent >> dAverage;
    CGlyphFacts a{}, h{};
    int nContours = 0;
    in >> nContours >> a.yMin >> a.yMax >> a.nAdvance >> a.nLeft >> a.nRight;
    in >> nContours >> h.yMin >> h.yMax >> h.nAdvance >> h.nLeft >> h.nRight;
    // The text height covers the whole cell, ascent plus descent, and not the letters alone. In a
    // cell of 2400 units at 20 mm, letters 1500 units high come out 12.5 mm high.
    const double dCell = dAscent + dDescent;
    std::vector<std::vector<CPointD>> contours;
    ASSERT_GT(placed.GetContourLists(contours), 0u);
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    for (const auto& contour : contours)
        for (const CPointD& pt : contour) {
            xMin = std::min(xMin, pt.x);
            xMax = std::max(xMax, pt.x);
            yMin = std::min(yMin, pt.y);
            yMax = std::max(yMax, pt.y);
        }
    const double dHeight = (std::max(a.yMax, h.yMax) - std::min(a.yMin, h.yMin)) * 20.0 / dCell;
    EXPECT_NEAR(yMax - yMin, dHeight, dHeight * 0.01);
    // The insertion point is at the bottom of the cell, so the baseline that A and H stand on lies
    // higher by the descent: 480 units of 2400 give 4 mm.
    EXPECT_NEAR(yMin, ptPlaced.y + dDescent * 20.0 / dCell, dHeight * 0.01);
    // Width is scaled by the average character width, apart from the height. It runs from A's left
    // ink edge to H's right one: advances of 1400 and 1500 with margins of 20 and 200 give 2680
    // units, or 53.6 mm at an average of 1000.
    const double dWidth = (a.nAdvance + (h.nAdvance - h.nRight) - a.nLeft) * 20.0 / dAverage;
    EXPECT_NEAR(xMax - xMin, dWidth, dWidth * 0.01);

    const auto& turned = dynamic_cast<const CTextObject&>(*page.m_objects[1]);
    // Without this, a text saved unturned could match an expected angle that happened to be zero.
    EXPECT_NE(dAngle, 0.0);
    EXPECT_DOUBLE_EQ(turned.m_dAngle, dAngle);
    EXPECT_NEAR(turned.m_ptInsert.x, p1.x, 1e-9);

    auto& cut = dynamic_cast<CTextObject&>(*page.m_objects[2]);
    EXPECT_TRUE(cut.m_bOutline);
    EXPECT_EQ(cut.m_strText, "AH");
    std::vector<std::vector<CPointD>> cutContours;
    cut.GetContourLists(cutContours);
    // The A has an outer contour and one for its hole, while the H is a single closed contour.
    EXPECT_EQ(cutContours.size(), 3u) << "A's two and H's one";
}
