/*
 * Runs the media list dialog against real .zcf files in temporary folders and checks the table,
 * the messages shown and the files left behind. The condition, rename and add dialogs are replaced
 * through the list dialog's run hooks: queued steps fill in their fields and press OK or Cancel,
 * so nothing waits for a user. A test queues steps and prompt answers first, then calls a handler
 * such as OnNew or OnAdd, which has finished its work when it returns. In edit mode the list shows
 * the user's media, in add mode the factory media that can be copied to them.
 */
#include "dialogs/MediaListDlg.h"

#include "dialogs/ConditionSettingsDlg.h"
#include "dialogs/MediaFiles.h"
#include "dialogs/RenameDlg.h"
#include "dialogs/tests/MediaFolders.h"
#include "output/tests/StrictIniReader.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The disk's media files, with chosen operations failing.
class CFailingMediaFiles : public CDiskMediaFiles {
public:
    // A name in the set is refused before the disk is touched, so its file stays. The comparison
    // is exact, case included.
    bool Remove(const std::filesystem::path& folder, const std::string& strName) override {
        return m_failRemoveOf.count(strName) == 0 && CDiskMediaFiles::Remove(folder, strName);
    }
    std::set<std::string> m_failRemoveOf;
};

template <typename TDialog> using CStep = std::function<void(TDialog&)>;

// Runs a dialog the way the user would: each step acts on it and ends with OK or Cancel; a refused
// OK leaves it open for the next step.
template <typename TDialog> std::function<bool(TDialog&)> Scripted(std::deque<CStep<TDialog>>& steps) {
    // The queue is captured by reference, so it must outlive the returned function. In return, a
    // test can refill it between two calls of a handler.
    return [&steps](TDialog& dialog) {
        // Without this, a result left from an earlier run could pass for OK when the steps run
        // out.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        // An accepted or rejected dialog is no longer visible, which ends the loop and leaves the
        // remaining steps for the next time a dialog is run.
        while (dialog.isVisible() && !steps.empty()) {
            // The step is taken off the queue before it runs, so whatever it sets off finds the
            // next step in front.
            CStep<TDialog> step = std::move(steps.front());
            steps.pop_front();
            step(dialog);
        }
        dialog.hide();
        return dialog.result() == QDialog::Accepted;
    };
}

// A null text or a negative number leaves that control as the dialog opened it. The texts for
// speed and force are kept as pointers, so they must still exist when the step runs; string
// literals do.
CStep<CConditionSettingsDlg> Enter(std::string strName, const char* pszSpeed = nullptr,
                                   const char* pszForce = nullptr, int nNumber = -1, int nQuality = -1) {
    return [=](CConditionSettingsDlg& dialog) {
        FindControl<QLineEdit>(dialog, CConditionSettingsDlg::IDC_NAME)
            ->setText(QString::fromStdString(strName));
        if (pszSpeed)
            FindControl<QLineEdit>(dialog, CConditionSettingsDlg::IDC_SPEED)
                ->setText(QString::fromUtf8(pszSpeed));
        if (pszForce)
            FindControl<QLineEdit>(dialog, CConditionSettingsDlg::IDC_FORCE)
                ->setText(QString::fromUtf8(pszForce));
        if (nNumber >= 0)
            FindControl<QComboBox>(dialog, CConditionSettingsDlg::IDC_NUMBER)
                ->setCurrentText(QString::number(nNumber));
        if (nQuality >= 0)
            FindControl<QComboBox>(dialog, CConditionSettingsDlg::IDC_QUALITY)
                ->setCurrentText(QString::number(nQuality));
        dialog.accept();
    };
}

CStep<CConditionSettingsDlg> Cancel() {
    return [](CConditionSettingsDlg& dialog) { dialog.reject(); };
}

// Records the name the dialog shows when it comes up, which tells whether earlier input was kept,
// and then goes on as Enter does with the new name.
CStep<CConditionSettingsDlg> ExpectName(const char* pszName, std::vector<std::string>& seen) {
    return [pszName, &seen](CConditionSettingsDlg& dialog) {
        seen.push_back(FindControl<QLineEdit>(dialog, CConditionSettingsDlg::IDC_NAME)->text().toStdString());
        Enter(pszName)(dialog);
    };
}

// The order of the members matters. The folders come first, so the settings context already points
// at the test's own folders when the dialog is constructed, and it is put back only after the
// dialog is gone. The prompter, the store, the files and the step queues are used by the dialog or
// its hooks and so also stand before it.
struct CMediaList : CQtAppFirst {
    explicit CMediaList(CMediaListDlg::Mode mode = CMediaListDlg::editMode)
        : dialog(nullptr, prompter, profile, files, mode, {"Use Default", "Use Default"},
                 "CutSpecify\\MediaList") {
        dialog.m_runConditionDialog = Scripted(conditionSteps);
        dialog.m_runRenameDialog = Scripted(renameSteps);
    }
    void Select(std::initializer_list<int> rows) {
        dialog.List().clearSelection();
        for (const int nRow : rows)
            for (int nColumn = 0; nColumn < dialog.List().columnCount(); ++nColumn)
                dialog.List().item(nRow, nColumn)->setSelected(true);
    }
    QStringList Row(int nRow) const {
        QStringList cells;
        for (int nColumn = 0; nColumn < dialog.List().columnCount(); ++nColumn)
            cells << dialog.List().item(nRow, nColumn)->text();
        return cells;
    }
    // A message shown without a string id counts as 0, so it still appears in the comparison.
    std::vector<uint32_t> ShownIds() const {
        std::vector<uint32_t> ids;
        for (const CShownPrompt& shown : prompter.Shown())
            ids.push_back(shown.m_stringId.value_or(0));
        return ids;
    }
    void Answer(int nAnswer, int nTimes = 1) {
        for (int i = 0; i < nTimes; ++i)
            prompter.QueueAnswer(nAnswer);
    }

    CMediaFolders folders;
    CScriptedPrompter prompter;
    CMemoryProfileStore profile;
    CFailingMediaFiles files;
    std::deque<CStep<CConditionSettingsDlg>> conditionSteps;
    std::deque<CStep<CRenameDlg>> renameSteps;
    CMediaListDlg dialog;
};

} // namespace

TEST(MediaList, NewMakesTheMediumsFileAsAStrictIniReaderSeesIt) {
    CMediaList media;
    media.conditionSteps = {Enter("Felt", "30", "20", 3, 2)};
    media.dialog.OnNew();
    ASSERT_EQ(media.dialog.List().rowCount(), 1);
    // The columns are name, condition number, speed, force and quality, while Enter takes speed
    // and force before the number.
    EXPECT_EQ(media.Row(0), (QStringList{"Felt", "3", "30", "20", "2"}));
    EXPECT_EQ(
        ReadWithConfigParser(media.folders.User() / "Felt.zcf"),
        "Generic.Product=Version 5.30\nSettings.ConditionNumber=3\nSettings.Speed=30\nSettings.Force=20\n"
        "Settings.Quality=2\n");
    EXPECT_TRUE(media.prompter.Shown().empty());
}

TEST(MediaList, AFileWithOnlyASpeedListsWithTheDefaults) {
    CMediaFolders folders;
    CMediaFolders::WriteFile(folders.User() / "Paper.zcf", "[Settings]\nSpeed=30\n");
    CMediaFolders::WriteFile(folders.User() / "Use Default.zcf", "[Settings]\nSpeed=1\n");
    CScriptedPrompter prompter;
    CMemoryProfileStore profile;
    CDiskMediaFiles files;
    // Stands before the dialog because no widget can be made without a Qt application.
    CQtAppFirst app;
    CMediaListDlg dialog(nullptr, prompter, profile, files, CMediaListDlg::editMode, {"Use Default"}, "S");
    ASSERT_EQ(dialog.List().rowCount(), 1) << "the reserved name is not listed";
    // Values absent from the file get defaults: condition number 1, and 0 for force and quality.
    EXPECT_EQ(dialog.List().item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.List().item(0, 2)->text(), QStringLiteral("30"));
    EXPECT_EQ(dialog.List().item(0, 3)->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.List().item(0, 4)->text(), QStringLiteral("0"));
}

TEST(MediaList, NamesAndValuesTheConditionDialogRefuses) {
    struct CCase {
        const char* m_pszName;
        const char* m_pszSpeed;
        const char* m_pszForce;
        uint32_t m_nMessageId;
        const char* m_pszText;
    };
    const std::string strLong(300, 'x');
    // Each bad row brings up one message and leaves the dialog open, and the Cancel step then
    // closes it. USE DEFAULT is refused although the reserved name is spelled Use Default, so case
    // does not matter. Rows with a null text check the message id alone.
    for (const CCase& row :
         {CCase{"USE DEFAULT", "1", "1", 1631, "USE DEFAULT cannot be used as a Media Name."},
          CCase{"a/b", "1", "1", 1676, "Contains characters that cannot be used."},
          CCase{"a\\b", "1", "1", 1676, nullptr}, CCase{"..x", "1", "1", 1676, nullptr},
          CCase{"", "1", "1", 1607, "That value is invalid."},
          CCase{"Felt", "101", "1", 61713, "Please enter an integer between 0 and 100."},
          CCase{"Felt", "1", "-1", 61713, nullptr},
          CCase{"Felt", "fast", "1", 61712, "Please enter an integer."}}) {
        CMediaList media;
        media.Answer(IDOK);
        media.conditionSteps = {Enter(row.m_pszName, row.m_pszSpeed, row.m_pszForce), Cancel()};
        media.dialog.OnNew();
        EXPECT_EQ(media.ShownIds(), std::vector<uint32_t>{row.m_nMessageId})
            << row.m_pszName << row.m_pszSpeed;
        if (row.m_pszText) {
            EXPECT_EQ(media.prompter.Shown()[0].m_strText, row.m_pszText);
        }
        EXPECT_EQ(media.dialog.List().rowCount(), 0);
        // The folder is checked as well as the table, since a refused entry must not leave a file
        // behind.
        EXPECT_TRUE(CConditionFile::ListConditionFiles().empty());
    }
    CMediaList media;
    media.Answer(IDOK);
    // The longest name allowed is asked for the folder in use, so the test computes it and goes
    // one character over.
    const int nMax = CConditionFile::GetMaxNameLength(media.folders.User());
    media.conditionSteps = {Enter(std::string(size_t(nMax) + 1, 'n')), Cancel()};
    media.dialog.OnNew();
    ASSERT_EQ(media.ShownIds(), std::vector<uint32_t>{1630});
    EXPECT_EQ(media.prompter.Shown()[0].m_strText,
              "Please limit the name to " + std::to_string(nMax) + " characters.");
}

TEST(MediaList, NameClashesReopenWithTheInputAndMakeNoSecondFile) {
    CMediaList media;
    media.conditionSteps = {Enter("felt", "30", "20")};
    media.dialog.OnNew();
    ASSERT_EQ(media.dialog.List().rowCount(), 1);

    // Copy under the same name, in another case.
    std::vector<std::string> reopened;
    media.Answer(IDOK, 2);
    media.Select({0});
    // Both spellings clash with the existing felt, which takes two answers. The second step finds
    // the rejected name still in the field, and Cancel ends the round.
    media.conditionSteps = {Enter("felt"), ExpectName("FELT", reopened), Cancel()};
    media.dialog.OnCopy();
    EXPECT_EQ(media.ShownIds(), (std::vector<uint32_t>{1635, 1635}));
    EXPECT_EQ(reopened, std::vector<std::string>{"felt"});
    EXPECT_EQ(CConditionFile::ListConditionFiles(), std::vector<std::string>{"felt"});

    // Modify to a taken name: the values go into the old file.
    media.conditionSteps = {Enter("Vinyl", "10", "10")};
    media.dialog.OnNew();
    media.Answer(IDOK);
    // The list is sorted without regard to case, so felt is row 0 and Vinyl row 1.
    media.Select({1});
    media.conditionSteps = {Enter("Felt", "55", "44"), Cancel()};
    media.dialog.OnModify();
    EXPECT_EQ(media.ShownIds().back(), 1635u);
    CCutCondition vinyl;
    ASSERT_TRUE(CConditionFile("Vinyl").ReadCondition(vinyl));
    // The clash stops only the renaming: the new speed was already saved under the old name, and
    // the later Cancel does not take it back.
    EXPECT_EQ(vinyl.m_nSpeed, 55);
    EXPECT_EQ(CConditionFile::ListConditionFiles(), (std::vector<std::string>{"felt", "Vinyl"}));

    // A new name renames; a change of case alone renames nothing.
    media.conditionSteps = {Enter("Paper", "55", "44")};
    // Nothing is selected anew, as Vinyl is still the selected row after the cancelled change.
    media.dialog.OnModify();
    EXPECT_EQ(CConditionFile::ListConditionFiles(), (std::vector<std::string>{"felt", "Paper"}));
    EXPECT_EQ(media.Row(1)[0], QStringLiteral("Paper"));
    media.Select({0});
    // FELT and felt count as the same medium, so the file keeps its spelling and only the values
    // are stored.
    media.conditionSteps = {Enter("FELT", "5", "4")};
    media.dialog.OnModify();
    EXPECT_EQ(CConditionFile::ListConditionFiles(), (std::vector<std::string>{"felt", "Paper"}));
    CCutCondition felt;
    ASSERT_TRUE(CConditionFile("felt").ReadCondition(felt));
    EXPECT_EQ(felt.m_nSpeed, 5);
}

TEST(MediaList, DeleteRemovesWhatItCanAndReportsEachFailure) {
    CMediaList media;
    for (const char* pszName : {"A", "B", "C"}) {
        media.conditionSteps = {Enter(pszName)};
        media.dialog.OnNew();
    }
    media.files.m_failRemoveOf = {"B"};
    // One answer is enough: deleting asks for no confirmation, and only the failure for B brings
    // up a message.
    media.Answer(IDOK);
    media.Select({0, 1, 2});
    media.dialog.OnDelete();
    EXPECT_EQ(media.ShownIds(), std::vector<uint32_t>{1637});
    EXPECT_EQ(media.prompter.Shown()[0].m_strText, "Could not delete B.");
    ASSERT_EQ(media.dialog.List().rowCount(), 1);
    EXPECT_EQ(media.Row(0)[0], QStringLiteral("B"));
    // The row that could not be deleted is left unselected. With no selection Delete is disabled,
    // and Close takes over as the default button.
    EXPECT_FALSE(media.dialog.List().item(0, 0)->isSelected());
    EXPECT_EQ(CConditionFile::ListConditionFiles(), std::vector<std::string>{"B"});
    EXPECT_FALSE(FindControl(media.dialog, CMediaListDlg::IDC_DELETE)->isEnabled());
    EXPECT_TRUE(FindControl<QPushButton>(media.dialog, CMediaListDlg::IDC_CLOSE)->isDefault());
}

TEST(MediaList, APlainFileInTheFoldersPlaceCannotHoldMedia) {
    CMediaList media;
    std::filesystem::remove_all(media.folders.User());
    // A plain file can't be created where a directory stands, so the folder is removed first.
    CMediaFolders::WriteFile(media.folders.User().parent_path(), "");
    media.Answer(IDOK);
    media.conditionSteps = {Enter("Felt")};
    media.dialog.OnNew();
    EXPECT_EQ(media.ShownIds(), std::vector<uint32_t>{1634});
}

TEST(MediaList, AddingAnExistingMediumOverwritesRenamesOrStops) {
    CMediaList media(CMediaListDlg::addMode);
    EXPECT_EQ(media.dialog.windowTitle(), QStringLiteral("Add Media Type"));
    // The last line of each factory file names its medium. Finding it in a user file later shows
    // both where the copy came from and that the text was copied unchanged.
    for (const char* pszName : {"Felt", "Paper", "Vinyl"})
        CMediaFolders::WriteFile(media.folders.Factory() / (std::string(pszName) + ".zcf"),
                                 std::string("[Settings]\nSpeed=7\n; ") + pszName + "\n");
    CMediaFolders::WriteFile(media.folders.User() / "felt.zcf", "[Settings]\nSpeed=1\n");
    CMediaFolders::WriteFile(media.folders.User() / "Paper.zcf", "[Settings]\nSpeed=1\n");
    CMediaFolders::WriteFile(media.folders.User() / "Taken.zcf", "[Settings]\nSpeed=2\n");
    CMediaFolders::WriteFile(media.folders.User() / "VINYL.zcf", "[Settings]\nSpeed=3\n");
    // The files were written after the dialog was constructed, so the list has to be read again.
    // It shows the three factory media and not Taken, which only the user has.
    media.dialog.FillList();
    ASSERT_EQ(media.dialog.List().rowCount(), 3);

    // Yes overwrites the file found, whatever its case; No renames; an existing name asks first.
    media.Answer(IDYES);
    // Refuses to overwrite Paper, which opens the Rename dialog with that name filled in.
    media.Answer(IDNO);
    media.Answer(IDNO); // "Taken already exists. Overwrite?"
    // Meant for Vinyl, the last of the three, and ends the whole run.
    media.Answer(IDCANCEL);
    bool bOkWithEmptyName = true;
    media.renameSteps = {
        [&](CRenameDlg& rename) {
            auto* pEdit = FindControl<QLineEdit>(rename, CRenameDlg::IDC_NAME);
            EXPECT_EQ(pEdit->text(), QStringLiteral("Paper"));
            pEdit->clear();
            bOkWithEmptyName = FindControl(rename, IDOK)->isEnabled();
            // The typed name is in lower case while the file is Taken.zcf. The clash is still
            // found, and the message repeats the name as typed.
            pEdit->setText(QStringLiteral("taken"));
            rename.accept();
        },
        [](CRenameDlg& rename) {
            EXPECT_TRUE(rename.isVisible()) << "No keeps the Rename dialog open";
            FindControl<QLineEdit>(rename, CRenameDlg::IDC_NAME)->setText(QStringLiteral("Paper 2"));
            rename.accept();
        }};
    media.Select({0, 1, 2});
    media.dialog.OnAdd();
    EXPECT_FALSE(bOkWithEmptyName);
    // In order: Felt exists, Paper exists, the new name taken exists, Vinyl exists. Paper 2 is
    // free and brings no message.
    EXPECT_EQ(media.ShownIds(), (std::vector<uint32_t>{1632, 1632, 1638, 1632}));
    EXPECT_EQ(media.prompter.Shown()[2].m_strText, "taken already exists.\nOverwrite?");
    // The contents are the factory's, but the file keeps the user's lower-case name and no second
    // Felt.zcf appears.
    EXPECT_EQ(CMediaFolders::ReadFile(media.folders.User() / "felt.zcf"), "[Settings]\nSpeed=7\n; Felt\n");
    EXPECT_EQ(CMediaFolders::ReadFile(media.folders.User() / "Paper 2.zcf"),
              "[Settings]\nSpeed=7\n; Paper\n");
    EXPECT_EQ(CMediaFolders::ReadFile(media.folders.User() / "Paper.zcf"), "[Settings]\nSpeed=1\n");
    EXPECT_EQ(CConditionFile::ListConditionFiles(),
              (std::vector<std::string>{"felt", "Paper", "Paper 2", "Taken", "VINYL"}))
        << "Cancel at Vinyl stops; the copies before it stay";
    EXPECT_EQ(CMediaFolders::ReadFile(media.folders.User() / "VINYL.zcf"), "[Settings]\nSpeed=3\n");
    // Cancel leaves the result at 0, whereas a completed add sets it to IDC_ADD.
    EXPECT_EQ(media.dialog.result(), 0);
}

TEST(MediaList, TheFactoryListShowsEveryMutatedFileWithinItsLimits) {
    CMediaFolders folders;
    const std::string strGood =
        "[Generic]\nProduct=Version 5.30\n[Settings]\nConditionNumber=3\nSpeed=30\nForce=20\n"
        "Quality=2\n";
    // The fixed seed produces the same forty files on each run, so a failure can be repeated.
    std::mt19937 random(31);
    for (int nFile = 0; nFile < 40; ++nFile) {
        std::string strText = strGood;
        // Each file gets one to six changed characters. The last of the twenty choices is the
        // literal's closing null, so zero bytes occur as well.
        for (int nFlip = 0; nFlip < 1 + nFile % 6; ++nFlip)
            strText[random() % strText.size()] = "0123456789-=[]\n\r;x\xff"[random() % 20];
        // Every fifth file is also cut off at a random place, possibly down to nothing.
        if (nFile % 5 == 0)
            strText.resize(random() % strText.size());
        CMediaFolders::WriteFile(folders.Factory() / ("M" + std::to_string(nFile) + ".zcf"), strText);
    }
    CQtAppFirst app;
    CScriptedPrompter prompter;
    CMemoryProfileStore profile;
    CDiskMediaFiles files;
    CMediaListDlg dialog(nullptr, prompter, profile, files, CMediaListDlg::addMode, {}, "S");
    // A damaged file is still listed, with values brought within their limits, and is not left
    // out.
    ASSERT_EQ(dialog.List().rowCount(), 40);
    for (int nRow = 0; nRow < 40; ++nRow) {
        const auto value = [&](int nColumn) { return dialog.List().item(nRow, nColumn)->text().toInt(); };
        // toInt gives 0 for text that is no number, which the lower limit of 1 would catch in this
        // column.
        EXPECT_TRUE(value(1) >= 1 && value(1) <= 8) << nRow;
        for (const int nColumn : {2, 3})
            EXPECT_TRUE(value(nColumn) >= 0 && value(nColumn) <= 100) << nRow;
        EXPECT_TRUE(value(4) >= 0 && value(4) <= 10) << nRow;
    }
}

TEST(MediaList, LoadAddsFactoryMediaAndTheListShowsThemAtOnce) {
    CMediaList media;
    CMediaFolders::WriteFile(media.folders.Factory() / "Felt.zcf", "[Settings]\nSpeed=7\n");
    CMediaFolders::WriteFile(media.folders.Factory() / "Paper.zcf", "[Settings]\nSpeed=8\n");
    std::string strAddSection;
    // Stands in for running the add dialog. It gets a dialog already filled with the two factory
    // media, picks Paper in row 1 and adds it, which closes the dialog with IDC_ADD.
    media.dialog.m_runAddDialog = [&](CMediaListDlg& add) {
        strAddSection = add.windowTitle().toStdString();
        ASSERT_EQ(add.List().rowCount(), 2);
        add.List().selectRow(1);
        add.OnAdd();
        EXPECT_EQ(add.result(), CMediaListDlg::IDC_ADD);
    };
    media.dialog.OnLoad();
    EXPECT_EQ(strAddSection, "Add Media Type");
    ASSERT_EQ(media.dialog.List().rowCount(), 1);
    // The edit list was refreshed by OnLoad itself. Speed 8 comes from the factory file and the
    // other values are defaults.
    EXPECT_EQ(media.Row(0), (QStringList{"Paper", "1", "8", "0", "0"}));
}

TEST(MediaList, AFailedCopyLeavesTheMediumWhole) {
    CMediaList media(CMediaListDlg::addMode);
    CMediaFolders::WriteFile(media.folders.Factory() / "Felt.zcf", "[Settings]\nSpeed=7\n");
    CMediaFolders::WriteFile(media.folders.User() / "Felt.zcf", "[Settings]\nSpeed=1\n");
    media.dialog.FillList();
    // The source disappears after the list was filled, so Felt can still be selected but the copy
    // is bound to fail.
    std::filesystem::remove(media.folders.Factory() / "Felt.zcf");
    media.Answer(IDYES);
    media.Answer(IDOK);
    media.Select({0});
    media.dialog.OnAdd();
    EXPECT_EQ(media.ShownIds(), (std::vector<uint32_t>{1632, 1633}));
    EXPECT_EQ(media.prompter.Shown()[1].m_strText, "Could not add Felt to the list.");
    // The user agreed to overwrite, yet the old contents must survive when the copy fails.
    EXPECT_EQ(CMediaFolders::ReadFile(media.folders.User() / "Felt.zcf"), "[Settings]\nSpeed=1\n");
    // Felt.zcf must be the only entry, so a failed copy may leave no partial or temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(media.folders.User()), {}), 1);
}
