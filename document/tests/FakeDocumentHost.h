/*
 * Records the busy, dialog, printer and view calls as text in m_calls, in the order the document
 * makes them, so a test can check both that a call came and where it fell. The answers come from
 * public members the test fills beforehand: queued save paths, optional callbacks for the settings
 * dialog and the metafile conversion, and plain values for the queries. Queries that just read a
 * member leave no entry in m_calls, and posted frame commands go to a list of their own.
 */
#pragma once
// A document host for tests: keeps what the document asked, answers from what the test set, and
// shows messages through a scripted prompter.

#include "document/DocSettingValues.h"
#include "document/DocumentHost.h"
#include "output/OutputSettings.h"
#include "platform/ScriptedPrompter.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFakeDocumentHost : public CDocumentHost {
public:
    CPrompter& GetPrompter() override { return m_prompter; }
    void BeginWaitCursor() override { Note("BeginWaitCursor"); }
    void EndWaitCursor() override { Note("EndWaitCursor"); }
    void BeginOpen(CKELMORNDoc&) override { Note("BeginOpen"); }
    void EndOpen(CKELMORNDoc&) override { Note("EndOpen"); }

    std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) override {
        Note("RunSaveFileDialog");
        m_saveRequests.push_back(request);
        // An empty queue throws instead of returning nullopt, because nullopt is itself an answer:
        // the user cancelled. The request is already noted and stored by then.
        if (m_saveAnswers.empty())
            throw CScriptedPromptError("save dialog without a queued answer");
        // Copied out before the pop, which destroys the element front() refers to.
        std::optional<std::string> answer = m_saveAnswers.front();
        m_saveAnswers.pop_front();
        return answer;
    }

    bool RunDocumentSettings(CDocSettingValues& values) override {
        Note(values.bNewDocument ? "RunDocumentSettings(new)" : "RunDocumentSettings");
        // The copy is taken before the callback runs, since the callback may edit the values in
        // place.
        m_shownValues.push_back(values);
        return m_runDocumentSettings ? m_runDocumentSettings(values) : true;
    }
    CNewDocumentDefaults GetNewDocumentDefaults() const override { return m_defaults; }
    void SetNewDocumentDefaults(const CNewDocumentDefaults& defaults) override { m_defaults = defaults; }
    bool IsQuietNewDocument() const override { return m_bQuietNewDocument; }

    void SelectFittingPrinterPaper(COutputSettings& settings) override {
        Note("SelectFittingPrinterPaper " + std::to_string(settings.m_nPrintPaperWidth) + "x" +
             std::to_string(settings.m_nPrintPaperHeight));
    }
    void ApplyPrinterSettings(COutputSettings& settings) override {
        Note("ApplyPrinterSettings");
        settings.m_printerCaps = m_printerCaps;
    }
    bool FindPlotterPrinter(COutputSettings&) override {
        Note("FindPlotterPrinter");
        return true;
    }
    void UpdateAllViews(CKELMORNDoc&) override { Note("UpdateAllViews"); }
    void UpdateFrameTitles(CKELMORNDoc&) override { Note("UpdateFrameTitles"); }

    int GetUnit() const override { return m_nUnit; }
    bool IsCommandLineConversion() const override { return m_bCommandLineConversion; }
    bool IsConversion() const override { return m_bConversion; }
    std::filesystem::path GetCutFolder() const override { return m_cutFolder; }
    // The counter is raised first, so the first name is "Untitled1". Documents that share this
    // host share the numbering.
    std::string GetNextUntitledName() override { return "Untitled" + std::to_string(++m_nUntitled); }
    bool ConvertMetafile(CKELMORNDoc& doc, const std::string& strPath) override {
        Note("ConvertMetafile " + strPath);
        return m_convertMetafile ? m_convertMetafile(doc) : true;
    }
    void PostFrameCommand(CKELMORNDoc&, uint32_t nCommand) override { m_postedCommands.push_back(nCommand); }

    // The string ids of the messages shown, in order.
    std::vector<uint32_t> ShownIds() const {
        // A prompt shown without a string id is listed as 0, so positions still match the order
        // shown.
        std::vector<uint32_t> ids;
        for (const CShownPrompt& prompt : m_prompter.Shown())
            ids.push_back(prompt.m_stringId.value_or(0));
        return ids;
    }
    // Compares the whole entry, so a call noted with its arguments must be asked for with them, as
    // in "SelectFittingPrinterPaper 2100x2970".
    bool WasAsked(const std::string& strCall) const {
        return std::find(m_calls.begin(), m_calls.end(), strCall) != m_calls.end();
    }

    CScriptedPrompter m_prompter;
    std::vector<std::string> m_calls;
    // Used up from the front, one per save dialog; a nullopt entry stands for a cancelled dialog.
    std::deque<std::optional<std::string>> m_saveAnswers;
    std::vector<SaveFileRequest> m_saveRequests;
    // Edits the values as the dialog would; none accepts them as they come.
    std::function<bool(CDocSettingValues&)> m_runDocumentSettings;
    std::vector<CDocSettingValues> m_shownValues; // what the settings dialog was given
    CNewDocumentDefaults m_defaults;
    bool m_bQuietNewDocument = false;
    std::function<bool(CKELMORNDoc&)> m_convertMetafile;
    std::vector<uint32_t> m_postedCommands;
    PrinterCaps m_printerCaps{};
    int m_nUnit = 0;
    bool m_bCommandLineConversion = false;
    bool m_bConversion = false;
    std::filesystem::path m_cutFolder = "/cut";
    int m_nUntitled = 0;

private:
    void Note(const std::string& strCall) { m_calls.push_back(strCall); }
};
