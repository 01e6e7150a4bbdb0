// The document's dialogs as the user meets them in the program: the commands open them, their
// controls are driven by id, and what OK gives reaches the document, its file and its window.

#include "app/tests/DesignProgramTest.h"
#include "dialogs/GridSettingDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/tests/FileBytes.h"
#include "view/SettingsCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <algorithm>

namespace {

class DocumentDialogsProgram : public DesignProgramTest {
protected:
    // A black pixel within two of the point: the grid hangs from the page's rounded-up pixel edge,
    // a model point's pixel is rounded to the nearest.
    static bool HasBlackNear(const QImage& image, const QPoint& pt) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixel(pt + QPoint(dx, dy)) == qRgb(0, 0, 0))
                    return true;
        return false;
    }
};

} // namespace

TEST_F(DocumentDialogsProgram, GridSettingsShowsDotsAndSavesThemWithTheDocument) {
    AnswerModalDialog(
        CGridSettingDlg::kDialogId,
        [](QDialog& dialog) {
            FindControl<QCheckBox>(dialog, CGridSettingDlg::IDC_SHOW_GRID)->click();
            auto* pType = FindControl<QComboBox>(dialog, CGridSettingDlg::IDC_TYPE);
            pType->setCurrentIndex(pType->findText(QStringLiteral("Dot")));
            emit pType->activated(pType->currentIndex());
            FindControl<QLineEdit>(dialog, CGridSettingDlg::IDC_SPACING)->setText(QStringLiteral("5"));
        },
        true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_GRID_SETTINGS));
    EXPECT_TRUE(Design().IsModified());

    ASSERT_TRUE(PumpUntil([&] { return m_pView->viewport()->isVisible(); }));
    QTest::qWait(20);
    const QImage image = m_pView->viewport()->grab().toImage();
    for (const QPoint pt : {Pixel(5, 5), Pixel(20, 10), Pixel(50, 100)})
        EXPECT_TRUE(HasBlackNear(image, pt)) << pt.x() << ", " << pt.y();
    EXPECT_FALSE(HasBlackNear(image, Pixel(7.5, 7.5)));

    const std::filesystem::path file = m_env.Path() / "grid.ZVD";
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
    const std::vector<uint8_t> group = {0x00, 0x0F, 0x00, 0x04, 0x01, 0x0F, 0x01, 0x01, 0x01, 0x02, 0x0F,
                                        0x02, 0x01, 0x01, 0x00, 0x03, 0x0F, 0x04, 0x01, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x14, 0x40, 0x04, 0x0F, 0x01, 0x01, 0x00};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), group.begin(), group.end()), bytes.end());

    EXPECT_FALSE(Design().IsModified());
    AnswerModalDialog(
        CGridSettingDlg::kDialogId, [](QDialog&) {}, true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_GRID_SETTINGS));
    EXPECT_FALSE(Design().IsModified());
}
