// mark's file dialogs: the preview of the selected picture or data file, where it is drawn, what
// shows for files that hold neither, the preview switch kept for the run, and the filters and help.

#include "platform/qt/ControlId.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/ToolRun.h"
#include "tracer/DataFile.h"
#include "tracer/tests/MonoPicture.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkImageFileDialog.h"
#include "tracer/window/PreviewFit.h"
#include "tracer/window/ZazuDuduFileDialog.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <random>

using namespace mark;

namespace {

// The box around the pixels of the frame's picture for which the test holds; empty when none does.
template <class Test> QRect PixelsWhere(const QImage& shot, Test test) {
    // A default QRect is empty, and uniting it with a pixel gives just that pixel, so the first
    // hit needs no case of its own. Hits at (3,4) and (7,5) give a box of 5 x 2 at (3,4); pixels
    // inside the box that fail the test do not show.
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (test(shot.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Starts mark for its frame and context, then builds the dialogs directly and shows them without a
// modal loop, so a test can select, grab and click in plain sequence.
class MarkFileDialogs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_mark.Start()); }

    // The dialog shown on the file's folder with the file clicked in its list, once it has taken
    // it as its selection.
    void SelectIn(CMarkFileDialog& dialog, const std::filesystem::path& file) {
        dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
        dialog.show();
        // "listView" is the object name Qt gives the list inside its own file dialog; a native
        // dialog of the desktop would have no such child.
        auto* pList = dialog.findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(pList, nullptr);
        const QString strName = QString::fromStdString(file.filename().string());
        QModelIndex index;
        // Qt's file system model reads a folder in the background, so the row may be missing at
        // first and the search is repeated while events are handled.
        ASSERT_TRUE(PumpUntil([&] {
            QAbstractItemModel& model = *pList->model();
            const QModelIndexList found = model.match(model.index(0, 0, pList->rootIndex()), Qt::DisplayRole,
                                                      strName, 1, Qt::MatchExactly);
            // An empty result gives an invalid index here, which keeps the wait going.
            index = found.value(0);
            return index.isValid();
        })) << file;
        pList->setCurrentIndex(index);
        // Waits until the dialog itself reports the file; a grab made earlier could still show the
        // preview from before.
        ASSERT_TRUE(PumpUntil([&] { return dialog.SelectedPath() == file; }))
            << file << " got " << dialog.SelectedPath();
    }
    static QImage Shot(const CMarkFileDialog& dialog) {
        // RGB32 pixels read back as fully opaque, so they can be compared directly with qRgb
        // values and palette colours.
        return dialog.PreviewFrame().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRect Area(const CMarkFileDialog& dialog) {
        const CDeviceRect a = dialog.PreviewArea();
        // The right and bottom of the device rectangle lie outside it, so the plain differences
        // are the width and height.
        return QRect(a.left, a.top, a.right - a.left, a.bottom - a.top);
    }
    // Whether the whole preview area shows the button face.
    static bool ShowsNothing(const CMarkFileDialog& dialog) {
        const QRgb face = dialog.PreviewFrame().palette().color(QPalette::Button).rgb();
        const QImage shot = Shot(dialog);
        const QRect area = Area(dialog);
        // QRect's bottom and right are the last row and column inside, hence the <= in both loops:
        // a top of 10 and a height of 77 give a bottom of 86.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != face)
                    return false;
        return true;
    }
    std::filesystem::path DataFileWithoutHeader() {
        CTraceConversion conversion;
        // The test on the coordinates holds for x from 11 to 69 and y from 9 to 49. The width of
        // 80 comes back as the canvas width of the preview.
        conversion.m_source =
            MonoImage(80, 60, [](int32_t x, int32_t y) { return x > 10 && x < 70 && y > 8 && y < 50; });
        conversion.Binarize();
        // This function returns a value, and GoogleTest allows its ASSERT macros only in functions
        // that return nothing.
        EXPECT_TRUE(conversion.Convert(0, false, false));
        const std::vector<uint8_t> bytes = DataFile::Encode(*conversion.m_pOutline, nullptr, 0);
        const std::filesystem::path file = m_mark.m_dir.Path() / "ohnekopf.ZMK";
        // Leaves out the first 30 bytes, the header; the encoded data has to be longer than that.
        WriteFileBytes(file.string(), std::vector<uint8_t>(bytes.begin() + 30, bytes.end()));
        return file;
    }

    CMarkFixture m_mark;
};

} // namespace

TEST(MarkPreviewFit, APictureKeepsItsProportionsInTheMiddle) {
    struct CCase {
        int32_t nWidth, nHeight;
        CDeviceRect shown;
    };
    const CDeviceRect area{10, 20, 83, 97}; // 73 x 77
    // The tighter side decides, the other is scaled and centred. For 600 x 300 the width of 73 is
    // used, the height is 36.5 rounded to 37, and the top is 20 + (77 - 37) / 2 = 40. For 1 x 1000
    // the width rounds to 0, so left and right are both 46.
    for (const CCase& c : {CCase{600, 300, {10, 40, 83, 77}}, CCase{300, 600, {27, 20, 66, 97}},
                           CCase{77, 77, {10, 22, 83, 95}}, CCase{1, 1000, {46, 20, 46, 97}}})
        EXPECT_EQ(FitPreview(area, c.nWidth, c.nHeight), c.shown) << c.nWidth << " x " << c.nHeight;
    EXPECT_EQ(MulDiv(73, 300, 600), 37); // half way rounds away from zero
    EXPECT_EQ(MulDiv(-73, 300, 600), -37);
    // A zero divisor gives -1 instead of a division, as the Windows function of this name does.
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

TEST_F(MarkFileDialogs, APictureIsDrawnFittedIntoTheArea) {
    const std::filesystem::path file = m_mark.m_dir.Path() / "breit.bmp";
    ASSERT_EQ(
        RunTool({"convert", "-size", "600x300", "xc:red", "-type", "truecolor", "BMP3:" + file.string()})
            .m_nExitCode,
        0);
    CMarkImageFileDialog dialog(&m_mark.Frame(), m_mark.App().Context());
    // A frame whose area, less the two pixels round the picture, is 73 x 77.
    QFrame& frame = dialog.PreviewFrame();
    // Changes the frame by what the area lacks or has too much, which leaves the margins between
    // them alone. A frame of 200 x 150 around an area of 190 x 140 would become 87 x 91.
    frame.setFixedSize(frame.size() + QSize(77, 81) - Area(dialog).size());
    ASSERT_EQ(Area(dialog).size(), QSize(77, 81));
    ASSERT_NO_FATAL_FAILURE(SelectIn(dialog, file));
    const QImage shot = Shot(dialog);
    EXPECT_EQ(dialog.PreviewImage().GetWidth(), 600);
    // The bounds leave room for slight shifts of colour from scaling.
    const QRect red =
        PixelsWhere(shot, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 50 && qBlue(c) < 50; });
    // 2 is the gap round the picture and 20 is (77 - 37) / 2, the same fit of 600 x 300 as in the
    // test of the sizes.
    EXPECT_EQ(red, QRect(Area(dialog).topLeft() + QPoint(2, 2 + 20), QSize(73, 37)));
    // Above it the black cross hatch fills the area from side to side; on it there is none.
    const QRect area = Area(dialog);
    const QRect hatch = PixelsWhere(shot, [](QRgb c) { return c == qRgb(0, 0, 0); });
    // Cut to the rows above the picture, the hatch's box has to reach the area's top and both
    // sides.
    EXPECT_EQ(hatch.intersected(QRect(0, 0, shot.width(), red.top())),
              QRect(area.left(), area.top(), area.width(), red.top() - area.top()));
    // Counted pixel by pixel, because the hatch's box encloses the picture whether or not lines
    // cross it.
    int nBlackOnPicture = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x)
            nBlackOnPicture += shot.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(nBlackOnPicture, 0);
}

TEST_F(MarkFileDialogs, ThePreviewSwitchIsKeptForTheRun) {
    const std::filesystem::path file = m_mark.m_dir.Path() / "bild.bmp";
    ASSERT_EQ(RunTool({"convert", "-size", "40x40", "xc:blue", "BMP3:" + file.string()}).m_nExitCode, 0);
    {
        CMarkImageFileDialog dialog(&m_mark.Frame(), m_mark.App().Context());
        auto* pSwitch = FindControl<QCheckBox>(dialog, CMarkFileDialog::IDC_PREVIEW);
        ASSERT_NE(pSwitch, nullptr);
        EXPECT_TRUE(pSwitch->isChecked());
        EXPECT_EQ(pSwitch->text(), "&Vorschau:");
        ASSERT_NO_FATAL_FAILURE(SelectIn(dialog, file));
        // Shows that the picture does appear, so the empty area after the click is the switch's
        // doing.
        EXPECT_FALSE(ShowsNothing(dialog));
        pSwitch->click();
        EXPECT_TRUE(ShowsNothing(dialog));
    }
    {
        // The first dialog is gone by now, so the switch's state must have been kept outside it.
        CMarkImageFileDialog again(&m_mark.Frame(), m_mark.App().Context());
        ASSERT_NO_FATAL_FAILURE(SelectIn(again, file));
        auto* pSwitch = FindControl<QCheckBox>(again, CMarkFileDialog::IDC_PREVIEW);
        EXPECT_FALSE(pSwitch->isChecked());
        EXPECT_TRUE(ShowsNothing(again));
        // Each kind of dialog keeps its own.
        CZazuDuduFileDialog data(&m_mark.Frame(), m_mark.App().Context(), true);
        EXPECT_TRUE(FindControl<QCheckBox>(data, CMarkFileDialog::IDC_PREVIEW)->isChecked());
        pSwitch->click(); // on again for the tests after this one
        // The file was selected while the switch was off and appears without being selected again.
        EXPECT_FALSE(ShowsNothing(again));
    }
}

TEST_F(MarkFileDialogs, ADataFileWithoutItsHeaderStillPreviewsItsOutline) {
    const std::filesystem::path file = DataFileWithoutHeader();
    CZazuDuduFileDialog dialog(&m_mark.Frame(), m_mark.App().Context(), true);
    ASSERT_NO_FATAL_FAILURE(SelectIn(dialog, file));
    const QImage shot = Shot(dialog);
    ASSERT_TRUE(dialog.PreviewOutline().has_value());
    EXPECT_EQ(dialog.PreviewOutline()->GetCanvasWidth(), 80);
    // The outline is drawn in pure blue, so an exact comparison finds it.
    const QRect blue = PixelsWhere(shot, [](QRgb c) { return c == qRgb(0, 0, 255); });
    EXPECT_FALSE(blue.isEmpty());
    EXPECT_TRUE(Area(dialog).contains(blue));
}

TEST_F(MarkFileDialogs, FilesThatHoldNoPreviewShowNothingAndSayNothing) {
    // The fixed seed gives the same bytes on every run, as the standard lays down this generator's
    // sequence.
    std::mt19937 rng(1065);
    std::vector<uint8_t> noise(1 << 20);
    for (uint8_t& b : noise)
        b = uint8_t(rng());
    const std::filesystem::path random = m_mark.m_dir.Path() / "zufall.ZMK";
    WriteFileBytes(random.string(), noise);
    const std::filesystem::path picture = m_mark.m_dir.Path() / "zufall.bmp";
    WriteFileBytes(picture.string(), noise);
    {
        CZazuDuduFileDialog data(&m_mark.Frame(), m_mark.App().Context(), true);
        // The selection has to succeed first, since a dialog with nothing selected could show an
        // empty area too.
        ASSERT_NO_FATAL_FAILURE(SelectIn(data, random));
        EXPECT_TRUE(ShowsNothing(data));
        EXPECT_FALSE(data.PreviewOutline().has_value());
    }
    for (const auto& file : {picture}) {
        CMarkImageFileDialog images(&m_mark.Frame(), m_mark.App().Context());
        ASSERT_NO_FATAL_FAILURE(SelectIn(images, file));
        EXPECT_TRUE(ShowsNothing(images)) << file;
        EXPECT_TRUE(images.PreviewImage().IsEmpty()) << file;
    }
    EXPECT_TRUE(m_mark.m_prompter.Shown().empty());
}

TEST_F(MarkFileDialogs, FiltersAndHelpAreThoseOfTheirCommands) {
    CMarkImageFileDialog images(&m_mark.Frame(), m_mark.App().Context());
    CZazuDuduFileDialog loading(&m_mark.Frame(), m_mark.App().Context(), true);
    CZazuDuduFileDialog saving(&m_mark.Frame(), m_mark.App().Context(), false);
    QStringList labels;
    // Keeps the label before the patterns: "Bitmap (*.bmp)" would become "Bitmap".
    for (const QString& strFilter : images.nameFilters())
        labels << strFilter.section(QLatin1Char('('), 0, 0).trimmed();
    EXPECT_EQ(labels, (QStringList{"Alle Bilder", "Bitmap", "JPEG", "TIFF", "GIF", "Photo CD"}));
    EXPECT_TRUE(images.nameFilters().front().contains(QStringLiteral("*.PCD")));
    EXPECT_EQ(loading.nameFilters().size(), 1);
    EXPECT_TRUE(loading.nameFilters().front().startsWith(QStringLiteral("Datendatei")));
    // The help context is the id of the dialog's command plus 0x10000; for the data dialog the
    // constructor's flag decides between the loading and the saving command.
    EXPECT_EQ(images.HelpContext(), 0x10000u + ID_LOAD_IMAGE);
    EXPECT_EQ(loading.HelpContext(), 0x10000u + ID_LOAD_DATA);
    EXPECT_EQ(saving.HelpContext(), 0x10000u + ID_SAVE_DATA);
    EXPECT_TRUE(loading.IsOpen());
    EXPECT_EQ(saving.acceptMode(), QFileDialog::AcceptSave);
    // Without the help page its help says where the page should be.
    m_mark.m_prompter.QueueAnswer(IDOK);
    auto* pButtons = images.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(pButtons, nullptr);
    // The message is shown within the click, so its answer had to be queued before.
    pButtons->button(QDialogButtonBox::Help)->click();
    ASSERT_EQ(m_mark.PromptTexts().size(), 1u);
    EXPECT_TRUE(m_mark.PromptTexts().front().starts_with("Not Exist Html Help File"));
}
