#pragma once
// A main frame on a profile of the test's own, without the rest of the program.

#include "app/DrawToolBar.h"
#include "app/EditToolBar.h"
#include "app/FillToolBar.h"
#include "app/LineToolBar.h"
#include "app/MainFrame.h"
#include "app/PlotterToolBar.h"
#include "app/StandardToolBar.h"
#include "output/AppPrinter.h"
#include "platform/FakePrinterService.h"
#include "platform/MemoryProfileStore.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QToolBar>
#include <optional>
#include <string>
#include <vector>

struct CBareFrame {
    // The frame starts from the bar state given (base64, as the profile keeps it).
    explicit CBareFrame(const std::string& strBarState = {}, std::optional<int> nCheck = {})
        : printer(service), frame(Prepared(profile, strBarState, nCheck), 1033, printer) {}

    static CProfileStore& Prepared(CMemoryProfileStore& store, const std::string& strBarState,
                                   std::optional<int> nCheck) {
        TestApp();
        if (!strBarState.empty())
            store.WriteString("ToolBarStateD", "State", strBarState);
        if (nCheck)
            store.WriteInt("ToolBarStateD", "StateCheck", *nCheck);
        return store;
    }

    CMemoryProfileStore profile;
    CFakePrinterService service;
    CAppPrinter printer;
    CMainFrame frame;
};

inline std::vector<QToolBar*> BarsOf(const CMainFrame& frame) {
    return {&frame.StandardToolBar(), &frame.EditToolBar(), &frame.DrawToolBar(),
            &frame.LineToolBar(),     &frame.FillToolBar(), &frame.PlotterToolBar()};
}
