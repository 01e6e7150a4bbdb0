#pragma once
// What an editing view asks of the program's main window: the clipboard set that every open
// document shares, the attribute bars that show the selection, and the printer state.

#include "model/FillRecord.h"
#include "model/LineAttributes.h"

#include <array>
#include <cstdint>
#include <string>

class CAppPrinter;
class CKELMORNView;
class CDrawSelection;
class CProfileStore;
class QPoint;
class QWidget;

class CViewHost {
public:
    virtual ~CViewHost() = default;

    virtual CDrawSelection& Clipboard() = 0;
    virtual void ShowLineAttributes(const CLineAttributes& line) = 0;
    virtual void ShowFillAttributes(const CFillRecord& fill) = 0;
    // The last printer set-up succeeded.
    virtual bool IsPrinterReady() const = 0;
    virtual void SetPrinterReady(bool bReady) = 0;
    // The printer that printing and the print layouts use.
    virtual CAppPrinter& Printer() = 0;
    virtual CProfileStore& Profile() = 0;
    // The window that a print job disables while it runs.
    virtual QWidget* MainWindow() = 0;
    // "InSide Message Print": the feed strip on printed pages and the media direction of the marks.
    virtual bool GetInsideMessagePrint() const = 0;
    virtual void SetInsideMessagePrint(bool bOn) = 0;
    // The Output Settings page shown last.
    virtual int GetOutputTab() const = 0;
    virtual void SetOutputTab(int nTab) = 0;
    // The output preview of the view's design; false when none could be shown.
    virtual bool ShowOutputPreview(CKELMORNView& view) = 0;
    // The command runs once the current one has returned, as the user's choice would.
    virtual void PostCommand(uint32_t nID) = 0;
    // The colour dialogs' 16 custom colours (0x00BBGGRR), kept by the main window.
    virtual std::array<uint32_t, 16> GetCustomColors() const = 0;
    virtual void SetCustomColors(const std::array<uint32_t, 16>& colors) = 0;
    // "MetaFile Color 0" to 3 of the program's settings (0x00BBGGRR, -1 for none); the first one is
    // the colour of traced outlines.
    virtual int32_t GetMetaFileColor(int nIndex) const = 0;
    // A context menu of the view's commands (IDR_CONTEXT_MENU and the others of EditCommands.h),
    // at a point of the screen.
    virtual void PopupContextMenu(const QPoint& ptScreen, uint32_t nMenuId) = 0;
    // The template picker on the program's templates (or, with bShapes, its shapes), the rest of
    // the program disabled until it closes: the chosen file's path, empty when none was chosen.
    // A main window without the picker offers no choice.
    virtual std::string RunPicker(bool /*bShapes*/) { return {}; }
};
