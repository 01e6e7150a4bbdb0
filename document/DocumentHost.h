#pragma once
// What the document asks of the window side: messages, the save dialog, the wait cursor, the input
// lock of an open, the Document Settings dialog, the printer, the views and frames, and the main
// frame's values. The window program implements it; the document's tests answer from a script.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class CKELMORNDoc;
class COutputSettings;
struct CDocSettingValues;
struct CNewDocumentDefaults;
class CPrompter;
class CProfileStore;

struct SaveFileRequest {
    uint32_t nFilterId = 0; // string id of the filter text
    std::string strDefaultExtension;
    uint32_t nTitleId = 0;
    std::filesystem::path initialFolder;
    std::string strProposedName; // empty: no name is proposed
    bool bOverwritePrompt = true;
    bool bHideReadOnly = true;
};

// The commands a converted metafile's frame is sent once the open is done.
inline constexpr uint32_t kFrameCommandGroup = 40405;
inline constexpr uint32_t kFrameCommandSave = 57603;
inline constexpr uint32_t kFrameCommandClose = 57602;

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;

    virtual CPrompter& GetPrompter() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Around an open: the document's first view takes the keyboard focus, so that Escape reaches
    // it, and the main window holds the mouse and refuses dropped files until EndOpen.
    virtual void BeginOpen(CKELMORNDoc& doc) = 0;
    virtual void EndOpen(CKELMORNDoc& doc) = 0;
    // The settings store, for the image formats' extensions; none in hosts without one.
    virtual const CProfileStore* GetProfile() const { return nullptr; }

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) = 0;

    // The Document Settings dialog edits the values (paper, marks, carrier sheet, orientation, user
    // sizes); with bQuiet it chooses the paper without showing itself. False when cancelled.
    virtual bool RunDocumentSettings(CDocSettingValues& values) = 0;
    // The main frame's options of new documents and its user paper sizes, which the document's
    // settings runner reads and stores back.
    virtual CNewDocumentDefaults GetNewDocumentDefaults() const = 0;
    virtual void SetNewDocumentDefaults(const CNewDocumentDefaults& defaults) = 0;
    // A handed-over file is being opened: new documents take their settings without a dialog.
    virtual bool IsQuietNewDocument() const = 0;

    // The printer side of the output settings. Choose the printer paper that holds the record's
    // printer paper size; write the record's paper and orientation into the application's printer
    // and read its capabilities back into the record; give the record the application's printer
    // names when it has none and look for a plotter printer of the main frame's model (true when
    // found).
    virtual void SelectFittingPrinterPaper(COutputSettings& settings) = 0;
    virtual void ApplyPrinterSettings(COutputSettings& settings) = 0;
    virtual bool FindPlotterPrinter(COutputSettings& settings) = 0;

    virtual void UpdateAllViews(CKELMORNDoc& doc) = 0;
    // The frames that show the document's views update their titles (the modified mark).
    virtual void UpdateFrameTitles(CKELMORNDoc& doc) = 0;

    // The main frame's values.
    virtual int GetUnit() const = 0; // 0 millimetres, 1 inches
    // The start-up conversion run from the command line ("CONVERT" with "COMMANDLINE").
    virtual bool IsCommandLineConversion() const = 0;
    // The start-up conversion of metafiles into designs ("CONVERT"), with or without a window.
    virtual bool IsConversion() const = 0;
    virtual std::filesystem::path GetCutFolder() const = 0; // the document folder
    // The start-up conversion: the document's first editing view places the metafile file at the
    // page origin; true when objects remain.
    virtual bool ConvertMetafile(CKELMORNDoc& doc, const std::string& strPath) = 0;
    // The command goes to the frame of the document's first view once the current event is done.
    virtual void PostFrameCommand(CKELMORNDoc& doc, uint32_t nCommand) = 0;
    virtual std::string GetNextUntitledName() = 0;
};
