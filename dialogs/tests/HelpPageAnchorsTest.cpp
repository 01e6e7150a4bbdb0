// The hints page that F1 opens has a place for every context a dialog can ask it for: the id of
// each control that carries one, and 0 for the others.

#include "dialogs/ImageFileDialog.h"
#include "dialogs/InsertFileDialog.h"
#include "dialogs/MetafileFileDialog.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace {

// Base classes are constructed in the order listed and before the members, so CQtAppFirst comes up
// ahead of the store, the prompter and the widgets a test makes.
class HelpPageAnchors : public CQtAppFirst, public ::testing::Test {
protected:
    CMemoryProfileStore m_profile;
    CScriptedPrompter m_prompter;
};

// The search goes through children at every depth. Controls whose id is 0 add nothing, and the
// starting 0 makes the page answer for them too.
std::set<int> ContextIds(const QWidget& dialog) {
    std::set<int> ids = {0};
    for (const QWidget* pControl : dialog.findChildren<QWidget*>())
        if (const int nId = ControlIdOf(*pControl); nId != 0)
            ids.insert(nId);
    return ids;
}

} // namespace

TEST_F(HelpPageAnchors, TheHintsPageHasAnAnchorForEveryContextOfTheFileDialogs) {
    std::ifstream in(VOLTARI_HELP_PAGES "/ZEVOHINT.HTML");
    const std::string strPage(std::istreambuf_iterator<char>(in), {});
    // A page that can't be opened reads as empty text and stops the test here, not once per id.
    ASSERT_FALSE(strPage.empty());
    const CInsertFileInfo insert;
    const CMetafileFileChoice metafile;
    const std::unique_ptr<QWidget> dialogs[] = {
        std::make_unique<CImageFileDialog>(&m_profile, m_prompter, nullptr),
        NewInsertFileDialog(insert, nullptr, m_prompter),
        NewMetafileFileDialog(metafile, nullptr, m_prompter)};
    std::set<int> contexts;
    for (const auto& pDialog : dialogs)
        contexts.merge(ContextIds(*pDialog));
    // The set holds 0 even when no control is found, so this known id proves the walk reached the
    // dialogs' controls.
    EXPECT_TRUE(contexts.count(IDC_FILE_TYPE_LIST));
    // The closing quote makes the match whole: a search for 113 does not stop at id="1136".
    for (const int nId : contexts)
        EXPECT_NE(strPage.find(" id=\"" + std::to_string(nId) + "\""), std::string::npos) << nId;
}
