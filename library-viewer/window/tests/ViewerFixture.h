/*
 * Builds the window from the fixture's own members and finds everything else through it. Tests
 * fill the settings, the prompter and the paths first, then call Start, or Make when the start
 * itself is under test. The lookups search the window in m_pWindow, so they work only once it is
 * set. A control, node or cell that is not found is recorded as a test failure at the point of the
 * search.
 */
#pragma once
// A Vistrel window over a library fixture, with scripted prompts and settings in memory, and the
// ways a test drives it: its controls by name, the folder-name dialog, clicks on grid cells.

#include "library-viewer/GridCells.h"
#include "library-viewer/tests/LibraryFixture.h"
#include "library-viewer/window/VistrelWindow.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

class CViewerFixture {
public:
    // Qt needs its application object before the first widget, and m_pWindow stays null until a
    // test makes the window.
    CViewerFixture() { TestApp(); }

    // The window, started; nullptr (with a test failure) when the start ended the viewer.
    CVistrelWindow* Start(const std::string& strVersion = "3.05.1.0") {
        // Stored before it is started, so a window that refuses its start stays reachable in
        // m_pWindow.
        m_pWindow = Make(strVersion);
        if (!m_pWindow->Start()) {
            ADD_FAILURE() << "the viewer ended at its start";
            return nullptr;
        }
        // A fixed size and a round of events settle the layout before a test asks where a cell
        // lies.
        m_pWindow->resize(800, 600);
        m_pWindow->show();
        QApplication::processEvents();
        return m_pWindow.get();
    }
    // Neither starts the window nor stores it: the caller does both, and can so expect a refusal.
    std::unique_ptr<CVistrelWindow> Make(const std::string& strVersion = "3.05.1.0") {
        return std::make_unique<CVistrelWindow>(CVistrelSetup{m_prompter, m_settings, m_update, m_installPath,
                                                              m_programFolder, m_library.Database(),
                                                              strVersion, nullptr});
    }

    template <typename T = QWidget> T* Control(const char* pszName) const {
        // Matches the object name and the type together, so a control of another type under that
        // name is not found either.
        T* pControl = m_pWindow->findChild<T*>(pszName);
        EXPECT_TRUE(pControl) << pszName;
        return pControl;
    }
    CFolderTree& Tree() const { return *Control<CFolderTree>("treeFolders"); }
    CDesignGrid& Grid() const { return *Control<CDesignGrid>("sgdShapes"); }
    std::string Panel(int nPanel) const {
        return Control<QLabel>(("barBottomPanel" + std::to_string(nPanel)).c_str())->text().toStdString();
    }
    void Click(const char* pszButton) const { Control<QPushButton>(pszButton)->click(); }

    QTreeWidgetItem* Node(const std::string& strText) const {
        // Compares the text of column 0; of several nodes with the same text, the first in tree
        // order is returned.
        for (QTreeWidgetItem* pNode : Tree().NodesInOrder())
            if (pNode->text(0).toStdString() == strText)
                return pNode;
        ADD_FAILURE() << "no node " << strText;
        return nullptr;
    }
    void Select(const std::string& strNode) const { Tree().setCurrentItem(Node(strNode)); }

    // The cell that shows the design.
    QTableWidgetItem* Cell(const std::string& strName) const {
        // The name is taken out of the cell's text by GetCellName before it is compared. A grid
        // position may hold no item, so that is checked before the text is read.
        for (int nRow = 0; nRow < Grid().rowCount(); ++nRow)
            for (int nColumn = 0; nColumn < Grid().columnCount(); ++nColumn)
                if (QTableWidgetItem* pItem = Grid().item(nRow, nColumn);
                    pItem && GetCellName(pItem->text().toStdString()) == strName)
                    return pItem;
        ADD_FAILURE() << "no cell " << strName;
        return nullptr;
    }
    void ClickCell(QTableWidgetItem* pItem, Qt::KeyboardModifiers modifiers = {}) const {
        // Item rectangles are relative to the viewport, so a cell scrolled out of sight would have
        // its centre outside the area that receives the click.
        Grid().scrollToItem(pItem);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers,
                          Grid().visualItemRect(pItem).center());
    }

    // Answers the folder-name dialog each time it comes up: a name is typed and saved, nothing
    // cancels. What the edit held when the dialog came up is kept.
    void AnswerFolderNames(std::deque<std::optional<std::string>> answers) {
        m_folderAnswers = std::move(answers);
        // A modal dialog keeps the caller waiting in an event loop of its own. Timer ticks still
        // arrive in that loop, so the answer is given from there.
        QObject::connect(&m_dialogWatch, &QTimer::timeout, [this] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Ticks without the dialog, or with the answers used up, do nothing.
            if (!pDialog || pDialog->objectName() != "frmFolderName" || m_folderAnswers.empty())
                return;
            auto* pEdit = pDialog->findChild<QLineEdit*>("edtFolderName");
            m_shownNames.push_back(pEdit->text().toStdString());
            const std::optional<std::string> answer = m_folderAnswers.front();
            // Taken off the queue before the click, so that events handled during the click cannot
            // use the same answer twice.
            m_folderAnswers.pop_front();
            if (answer) {
                pEdit->setText(QString::fromStdString(*answer));
                pDialog->findChild<QPushButton*>("btnFolderNameSave")->click();
            } else {
                pDialog->findChild<QPushButton*>("btnFolderNameCancel")->click();
            }
        });
        m_dialogWatch.start(5);
    }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const CShownPrompt& prompt : m_prompter.Shown())
            texts.push_back(prompt.m_strText);
        return texts;
    }
    std::string Query(const std::string& strSql) const { return m_library.Query(strSql); }

    // Declared before the two paths, which are initialised from it.
    CLibraryFixture m_library;
    std::filesystem::path m_installPath = m_library.Install();
    std::filesystem::path m_programFolder = m_library.Dir() / "bin";
    CScriptedPrompter m_prompter;
    CMemoryProfileStore m_settings;
    CMemoryProfileStore m_update;
    // Declared after the prompter and the stores, so that the window is destroyed before the
    // objects it was built on.
    std::unique_ptr<CVistrelWindow> m_pWindow;
    std::vector<std::string> m_shownNames;

private:
    std::deque<std::optional<std::string>> m_folderAnswers;
    QTimer m_dialogWatch;
};
