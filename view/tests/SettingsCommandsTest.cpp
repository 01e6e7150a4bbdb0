#include "view/SettingsCommands.h"

#include "view/tests/ViewFixture.h"

using SettingsCommands = ViewTest;

TEST_F(SettingsCommands, MetafileSettingsDropsAPendingShapeBeforeTheDialogRuns) {
    EXPECT_FALSE(IsEnabled(ID_METAFILE_SETTINGS));
    int nRuns = 0;
    bool bCreatingWhenRun = true;
    m_pView->m_pfnRunMetafileSettings = [&] {
        ++nRuns;
        bCreatingWhenRun = m_pView->GetToolState() == ToolState::creating;
    };
    EXPECT_TRUE(IsEnabled(ID_METAFILE_SETTINGS));
    ASSERT_EQ(Begin(tmPolyline, {20.0, 20.0}), 1);
    Click({40.0, 30.0});
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_METAFILE_SETTINGS));
    EXPECT_EQ(nRuns, 1);
    EXPECT_FALSE(bCreatingWhenRun);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}
