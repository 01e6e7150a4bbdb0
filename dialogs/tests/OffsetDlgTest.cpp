/*
 * Runs the offset dialog on an ini file in a temporary folder and with a prompter that answers
 * from a queue. Stored numbers are ten-thousandths: of a millimetre for the offset, whatever unit
 * is shown, and of a plain ratio for the miter limit. The fixture writes the stored keys first,
 * then builds the dialog, sets its unit and shows it. OK writes the fields back to the same keys,
 * while Cancel or a refused number must leave the file as it was, byte for byte.
 */
#include "dialogs/OffsetDlg.h"

#include "dialogs/DocDialogPictures.h"
#include "dialogs/tests/ScopedSeparator.h"
#include "platform/IniProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Member order matters: the profile needs the folder, and the dialog is handed the profile and the
// prompter. Declared last, the dialog is destroyed before them.
struct COffsetDialog : CQtAppFirst {
    explicit COffsetDialog(int nUnit, std::map<std::string, std::string> stored = {}) {
        // The keys go in before the dialog is built, so they are there whether it reads them on
        // construction or on show.
        for (const auto& [strKey, strValue] : stored)
            profile.WriteString("Option", strKey, strValue);
        pDialog = std::make_unique<COffsetDlg>(nullptr, prompter, profile);
        pDialog->m_nUnit = nUnit;
        pDialog->show();
    }
    template <typename T = QLineEdit> T& Control(int nId) { return *FindControl<T>(*pDialog, nId); }
    bool IsChecked(int nId) { return Control<QRadioButton>(nId).isChecked(); }
    // The fallback is a number that no test expects, so a key that was not written fails the
    // comparison instead of passing as 0.
    int Stored(const char* pszKey) { return profile.GetInt(ProfileScope::user, "Option", pszKey, -12345); }

    CTempDir dir;
    CIniProfileStore profile{dir.File("user.ini"), {}};
    CScriptedPrompter prompter;
    std::unique_ptr<COffsetDlg> pDialog;
};

} // namespace

TEST(OffsetDlg, OpensWithTheStoredValuesOrTheDefaults) {
    COffsetDialog first(0);
    EXPECT_EQ(first.Control(COffsetDlg::IDC_VALUE).text(), QStringLiteral("0.00"));
    EXPECT_EQ(first.Control(COffsetDlg::IDC_MITER_LIMIT).text(), QStringLiteral("2.00"));
    EXPECT_TRUE(first.IsChecked(COffsetDlg::IDC_OUTSIDE));
    EXPECT_TRUE(first.IsChecked(COffsetDlg::IDC_MITER));
    EXPECT_EQ(first.Control<QLabel>(COffsetDlg::IDC_UNIT).text(), QStringLiteral("mm"));
    EXPECT_EQ(first.Control(COffsetDlg::IDC_VALUE).maxLength(), 5);

    // With the comma as separator the same numbers must be shown as "1,000" and "3,50".
    CSeparator comma(',');
    // 254000 / 10000 is 25.4 mm, which is 1 inch and is shown with three decimals, where
    // millimetres get two. The miter limit is a ratio and is not converted: 35000 / 10000 is 3.50
    // in either unit.
    COffsetDialog inch(1, {{"Offset Value", "254000"},
                           {"Offset Direction", "-1"},
                           {"Offset Connect Type", "2"},
                           {"Offset Miter Limit", "35000"}});
    EXPECT_EQ(inch.Control(COffsetDlg::IDC_VALUE).text(), QStringLiteral("1,000"));
    EXPECT_EQ(inch.Control(COffsetDlg::IDC_MITER_LIMIT).text(), QStringLiteral("3,50"));
    EXPECT_EQ(inch.Control<QLabel>(COffsetDlg::IDC_UNIT).text(), QStringLiteral("inch"));
    EXPECT_TRUE(inch.IsChecked(COffsetDlg::IDC_INSIDE));
    EXPECT_TRUE(inch.IsChecked(COffsetDlg::IDC_ROUND));
}

TEST(OffsetDlg, StoredDirectionsAndJoinsItCannotShowReadAsTheDefaults) {
    struct Case {
        const char* pszDirection;
        const char* pszJoin;
        int nDirection;
        int nJoin;
    };
    // A direction is 1 or -1 and a join is 0, 1 or 2. Direction 0, join 3 and join -1 lie just
    // outside, and "x" is no number at all; these fall back to direction 1 and join 0. The row
    // with "-1" and "1" is valid and must come through unchanged.
    for (const Case c :
         {Case{"5", "7", 1, 0}, Case{"0", "-1", 1, 0}, Case{"-1", "1", -1, 1}, Case{"x", "3", 1, 0}}) {
        COffsetDialog fixture(0, {{"Offset Direction", c.pszDirection}, {"Offset Connect Type", c.pszJoin}});
        EXPECT_EQ(fixture.pDialog->m_nDirection, c.nDirection) << c.pszDirection;
        EXPECT_EQ(fixture.pDialog->m_nJoin, c.nJoin) << c.pszJoin;
    }
}

TEST(OffsetDlg, OkStoresTheValuesInTenThousandthsOfAMillimetre) {
    struct Case {
        int nUnit;
        const char* pszValue;
        const char* pszMiter;
        int nJoinId;
        int nStoredValue;
        int nStoredMiter;
        int nStoredJoin;
    };
    // 12.5 mm is stored as 125000, and 0.5 inch is 12.7 mm, so 127000. Zero is accepted in both
    // fields. 99999 inches would be 25399746000 ten-thousandths, which does not fit a 32-bit int,
    // so the limit of 99999 mm (999990000) also keeps the stored number in range.
    const Case cases[] = {
        {0, "12.5", "4", COffsetDlg::IDC_MITER, 125000, 40000, 0},
        {0, "0", "0", COffsetDlg::IDC_BEVEL, 0, 0, 1},
        {0, "99999", "2", COffsetDlg::IDC_ROUND, 999990000, 20000, 2},
        {1, "0.5", "2", COffsetDlg::IDC_MITER, 127000, 20000, 0},
        // 99999 inches are cut to the largest offset in millimetres.
        {1, "99999", "2", COffsetDlg::IDC_MITER, 999990000, 20000, 0},
    };
    for (const Case& c : cases) {
        COffsetDialog fixture(c.nUnit);
        fixture.Control(COffsetDlg::IDC_VALUE).setText(QString::fromLatin1(c.pszValue));
        fixture.Control(COffsetDlg::IDC_MITER_LIMIT).setText(QString::fromLatin1(c.pszMiter));
        // Outside is the default, so choosing Inside shows that the stored -1 comes from the
        // click.
        fixture.Control<QRadioButton>(COffsetDlg::IDC_INSIDE).click();
        fixture.Control<QRadioButton>(c.nJoinId).click();
        fixture.pDialog->accept();
        ASSERT_EQ(fixture.pDialog->result(), QDialog::Accepted) << c.pszValue;
        EXPECT_EQ(fixture.Stored("Offset Value"), c.nStoredValue) << c.pszValue;
        EXPECT_EQ(fixture.Stored("Offset Miter Limit"), c.nStoredMiter) << c.pszValue;
        EXPECT_EQ(fixture.Stored("Offset Connect Type"), c.nStoredJoin) << c.pszValue;
        EXPECT_EQ(fixture.Stored("Offset Direction"), -1);
        EXPECT_EQ(fixture.pDialog->m_nDirection, -1);
        EXPECT_EQ(fixture.pDialog->m_nJoin, c.nStoredJoin);
    }
}

TEST(OffsetDlg, NegativeOrUnreadableNumbersKeepTheDialogOpenAndTheProfileUntouched) {
    struct Case {
        int nUnit;
        const char* pszValue;
        const char* pszMiter;
        int nFocusId;
        const char* pszMessage;
    };
    // The message for the offset carries three decimals in millimetres and two in inches, while
    // the miter limit has two in both. An empty field counts as unreadable, not as 0.
    const Case cases[] = {
        {0, "-1", "2", COffsetDlg::IDC_VALUE, "Please input a value higher than 0.000."},
        {1, "abc", "2", COffsetDlg::IDC_VALUE, "Please input a value higher than 0.00."},
        {0, "1", "-1", COffsetDlg::IDC_MITER_LIMIT, "Please input a value higher than 0.00."},
        {1, "1", "", COffsetDlg::IDC_MITER_LIMIT, "Please input a value higher than 0.00."},
    };
    for (const Case& c : cases) {
        COffsetDialog fixture(c.nUnit, {{"Offset Value", "30000"}});
        // Read after the dialog has opened, so the comparison covers just what accept() does.
        const std::vector<uint8_t> before = ReadFileBytes(fixture.dir.File("user.ini"));
        // The message box takes its answer from this queue, so the answer must be there before
        // accept() brings the box up.
        fixture.prompter.QueueAnswer(IDOK);
        fixture.Control(COffsetDlg::IDC_VALUE).setText(QString::fromLatin1(c.pszValue));
        fixture.Control(COffsetDlg::IDC_MITER_LIMIT).setText(QString::fromLatin1(c.pszMiter));
        fixture.pDialog->accept();
        EXPECT_TRUE(fixture.pDialog->isVisible()) << c.pszValue << " / " << c.pszMiter;
        ASSERT_EQ(fixture.prompter.Shown().size(), 1u);
        EXPECT_EQ(fixture.prompter.Shown()[0].m_strText, c.pszMessage);
        EXPECT_EQ(fixture.prompter.Shown()[0].m_icon, PromptIcon::exclamation);
        // The refused field has its whole text selected, so typing replaces it.
        EXPECT_EQ(fixture.Control(c.nFocusId).selectedText(), fixture.Control(c.nFocusId).text());
        EXPECT_EQ(ReadFileBytes(fixture.dir.File("user.ini")), before);
    }
    // Cancel after a valid edit must not write either.
    COffsetDialog cancelled(0, {{"Offset Value", "30000"}});
    const std::vector<uint8_t> before = ReadFileBytes(cancelled.dir.File("user.ini"));
    cancelled.Control(COffsetDlg::IDC_VALUE).setText(QStringLiteral("7"));
    cancelled.pDialog->reject();
    EXPECT_EQ(ReadFileBytes(cancelled.dir.File("user.ini")), before);
}

// Compares the grabbed dialog with the source picture pixel by pixel: white must show the window
// colour and other pixels their own. This needs the picture drawn unscaled, one image pixel to one
// screen pixel, at the control's position.
TEST(OffsetDlg, TheMiterPictureShowsItsInkAndLetsTheDialogThroughItsWhite) {
    COffsetDialog fixture(0);
    // Lets pending layout and paint events run before the dialog is grabbed.
    QCoreApplication::processEvents();
    const QImage shown = fixture.pDialog->grab().toImage();
    const QPoint at = fixture.Control<QWidget>(COffsetDlg::IDC_MITER_PICTURE).pos();
    const QImage picture = MiterLimitPicture();
    const QRgb background = fixture.pDialog->palette().color(QPalette::Window).rgb();
    int nInk = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb drawn = picture.pixel(x, y);
            // Setting the alpha byte on both sides leaves the colour alone to be compared; the
            // palette's rgb() is opaque already.
            const QRgb seen = shown.pixel(at + QPoint(x, y)) | 0xFF000000;
            if ((drawn & 0xFFFFFF) == 0xFFFFFF) {
                ASSERT_EQ(seen, background) << x << ", " << y;
            } else {
                ASSERT_EQ(seen, drawn | 0xFF000000) << x << ", " << y;
                ++nInk;
            }
        }
    }
    // Without this count an entirely white picture would pass the loop.
    EXPECT_GT(nInk, 50);
}
