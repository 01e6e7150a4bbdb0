/*
 * Drives the metafile colour settings through two nested modal dialogs, the settings dialog and
 * the colour chooser it opens. A polling helper answers whichever is on top, so the command runs
 * as it would for a user. One path confirms and follows the colour into the frame's settings and
 * the profile, the other cancels and expects nothing to change.
 */
#include "app/MetaFileSettingsCommand.h"

#include "app/DesignDocument.h"
#include "app/FrameSettings.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/NewDesign.h"
#include "dialogs/MetaFileSettingDlg.h"
#include "platform/ColorRef.h"
#include "platform/IniProfileStore.h"
#include "platform/PromptStyle.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/SettingsCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the settings dialog: row 0's button once, the chooser with the colour and a new custom
// colour 5, then the dialog's OK or Cancel.
class CSettingsAnswer {
public:
    // The helper must exist before the command is sent, because the command blocks until the
    // dialogs are answered. The timer is a member, so the polling ends with the object.
    CSettingsAnswer(uint32_t crChosen, int nCloseId) : m_crChosen(crChosen), m_nCloseId(nCloseId) {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { Answer(); });
        m_watch.start(10);
    }

    bool m_bChooserSeen = false;

private:
    void Answer() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (auto* pChooser = qobject_cast<QColorDialog*>(pModal)) {
            m_bChooserSeen = true;
            QColorDialog::setCustomColor(5, QColor(10, 20, 30));
            // The colour holds red in its low byte, so 40, 50, 60 is packed as 40 + 50 * 256 + 60
            // * 65536 = 3945000 and taken apart again here.
            pChooser->setCurrentColor(
                QColor(int(m_crChosen & 0xFF), int(m_crChosen >> 8 & 0xFF), int(m_crChosen >> 16 & 0xFF)));
            pChooser->accept();
        } else if (pModal && ControlIdOf(*pModal) == CMetaFileSettingDlg::kDialogId) {
            // Until the chooser has been seen the first row's button is pressed; after that the
            // dialog is closed with the given id.
            const int nId = m_bChooserSeen ? m_nCloseId : CMetaFileSettingDlg::RowModifyId(0);
            // Clicked after this tick, since the chooser's loop must see the watch fire again.
            QTimer::singleShot(0, FindControl<QAbstractButton>(*pModal, nId), &QAbstractButton::click);
        }
    }

    uint32_t m_crChosen;
    int m_nCloseId;
    QTimer m_watch;
};

constexpr uint32_t kChosen = RgbColor(40, 50, 60);

} // namespace

TEST(MetaFileSettings, TheViewCommandChangesAColourThatClosingTheFrameSaves) {
    CAppTestEnvironment env;
    TestApp();
    CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>());
    ASSERT_TRUE(app.InitInstance());
    // The command belongs to the editing view.
    EXPECT_FALSE(app.MainFrame()->DispatchCommand(ID_METAFILE_SETTINGS));
    ASSERT_TRUE(NewDesign(*app.MainFrame()));
    {
        CSettingsAnswer answer(kChosen, IDOK);
        EXPECT_TRUE(app.MainFrame()->DispatchCommand(ID_METAFILE_SETTINGS));
        EXPECT_TRUE(answer.m_bChooserSeen);
    }
    // Only the first colour was chosen, so the other three keep their values.
    EXPECT_EQ(app.MainFrame()->m_settings.m_metaFileColors,
              (std::array<int, 4>{int(kChosen), 49152, -1, -1}));
    ASSERT_TRUE(app.MainFrame()->close());
    const CIniProfileStore profile(env.UserProfile(), {});
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "MetaFile Color 0", 0), int(kChosen));
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "MetaFile Color 1", 0), 49152);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Custom Color 5", 0), int(RgbColor(10, 20, 30)));
}

TEST(MetaFileSettings, CancelAfterChoosingLeavesTheSettingsAsTheyWere) {
    TestApp();
    CFrameSettings settings;
    // Known custom colours make it visible if the chooser's new colour 5 were copied back despite
    // the Cancel.
    settings.m_customColors.fill(int(RgbColor(1, 2, 3)));
    const CFrameSettings before = settings;
    CSettingsAnswer answer(kChosen, IDCANCEL);
    EXPECT_FALSE(RunMetaFileSettings(nullptr, settings));
    EXPECT_TRUE(answer.m_bChooserSeen);
    EXPECT_EQ(settings.m_metaFileColors, before.m_metaFileColors);
    EXPECT_EQ(settings.m_customColors, before.m_customColors);
}
