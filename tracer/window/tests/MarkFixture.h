#pragma once
// mark started in the test's process: its settings, data and documents folders in a folder of the
// test's own, its prompts scripted, its commands dispatched and its controls found by id.

#include "platform/ScriptedPrompter.h"
#include "platform/qt/CommandFrame.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"
#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/tests/ScanPicture.h"

#include <QFileDialog>
#include <QLabel>
#include <QScrollBar>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

class CMarkFixture {
public:
    CMarkFixture() { TestApp(); }

    // The program started with the arguments; nullptr (with a failure) when it ended at once.
    mark::CMarkApp* Start(std::vector<std::string> args = {}) {
        m_pApp = mark::StartMark({std::move(args), m_programFolder, m_prompter});
        EXPECT_TRUE(m_pApp) << "mark ended at its start";
        QApplication::processEvents();
        return m_pApp.get();
    }

    mark::CMarkApp& App() const { return *m_pApp; }
    mark::CMainFrame& Frame() const { return m_pApp->MainFrame(); }
    mark::CMarkView& View() const { return m_pApp->View(); }
    bool Dispatch(uint32_t nID) const { return Frame().DispatchCommand(nID); }
    CCmdUI Query(uint32_t nID) const { return Frame().QueryCommand(nID); }
    template <typename T = QWidget> T* Control(int nId) const {
        T* pControl = FindControl<T>(Frame(), nId);
        EXPECT_TRUE(pControl) << nId;
        return pControl;
    }
    std::string Title() const { return Frame().windowTitle().toStdString(); }
    // The status pane's text once the commands were brought up to date.
    std::string Pane(uint32_t nID) const {
        Frame().UpdateCommandUI();
        return Control<QLabel>(int(nID))->text().toStdString();
    }

    // Answers the next file dialog with the file of the folder, typed as its name.
    void AnswerFileDialog(const std::filesystem::path& file) {
        OnNextFileDialog([file](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
            ChooseFiles(dialog, {QString::fromStdString(file.filename().string())});
        });
    }

    // The scanned sheet loaded through the image command.
    void LoadScan() {
        scan::Write(m_scan.string());
        AnswerFileDialog(m_scan);
        ASSERT_TRUE(Dispatch(mark::ID_LOAD_IMAGE));
        ASSERT_EQ(View().GetMode(), mark::CMarkView::modeImage);
    }

    // Gives the view's inside (where its bars go too) the size, resizing the window around it.
    void SetClientSize(QSize size) const {
        for (int nTry = 0; nTry < 5 && View().contentsRect().size() != size; ++nTry) {
            Frame().resize(Frame().size() + size - View().contentsRect().size());
            QApplication::processEvents();
        }
        ASSERT_EQ(View().contentsRect().size(), size);
    }

    // The view as the screen shows it now, and its colour at a pixel of the image.
    QImage Shot() const { return View().viewport()->grab().toImage(); }
    QRgb ShownAt(const QImage& shot, CDevicePoint pixel) const {
        return shot.pixel(View().ClientPointOf(pixel));
    }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const CShownPrompt& prompt : m_prompter.Shown())
            texts.push_back(prompt.m_strText);
        return texts;
    }

    CTempDir m_dir;
    const CScopedVariable m_home{"HOME", (m_dir.Path() / "home").c_str()};
    const CScopedVariable m_config{"XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str()};
    const CScopedVariable m_data{"XDG_DATA_HOME", (m_dir.Path() / "data").c_str()};
    const std::filesystem::path m_programFolder = m_dir.Path() / "bin";
    const std::filesystem::path m_scan = m_dir.Path() / "scan.bmp";
    CScriptedPrompter m_prompter;
    std::unique_ptr<mark::CMarkApp> m_pApp;
};
