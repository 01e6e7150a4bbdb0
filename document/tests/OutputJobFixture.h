#pragma once
// A document ready for output: one line from (0,0) to (297,210) mm on an A4 landscape page for
// model 101 at step 50 um (k = 20), laid out, with a fake spooler, a recording controller launcher
// and the scripted prompter of the host.

#include "common/SettingsContext.h"
#include "document/ControllerStart.h"
#include "document/KELMORNDoc.h"
#include "document/PlotterOutput.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/LineObject.h"
#include "output/OutputLayout.h"
#include "platform/FakeSpooler.h"
#include "platform/MemoryProfileStore.h"
#include "platform/RecordingLauncher.h"

#include <gtest/gtest.h>

class OutputJobFixture : public ::testing::Test {
protected:
    static constexpr const char* kController = "/opt/zevo/controller";
    // The stream of the line's page, header to trailer ("\x03" ends a command).
    static constexpr const char* kLinePage = "FU5440,4000\x03"
                                             "FM1\x03"
                                             "TB50,0\x03"
                                             "FO5440\x03"
                                             "&100,100,100,\\0,0,Z5940,4200,L0,M0,0,D5940,4200\x03"
                                             "&1,1,1,TB50,0\x03"
                                             "FO0\x03"
                                             "H,";

    OutputJobFixture() : m_savedContext(GetSettingsContext()) {
        CSettingsContext& context = GetSettingsContext();
        context = CSettingsContext{};
        context.m_nPlotterModel = 101;
        context.m_nStepSize = 50;
        m_profile.SetMachineValue("Zevo Controller", "EXENAME", kController);
        m_spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});

        m_doc.SetTitle("drawing.ZVD");
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = {0.0, 0.0};
        pLine->m_ptEnd = {297.0, 210.0};
        m_doc.m_page.m_objects.push_back(std::move(pLine));
        m_doc.m_page.m_objects[0]->RecalcBounds();
        m_doc.PrepareCutPaths();
        m_doc.m_jobSettings.m_paths.m_chains = {CutOrder({0})};
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_strPrinter = "plotter";
        output.m_strPort = "usb://Zevo/LM14";
        Layout();
    }
    ~OutputJobFixture() override { GetSettingsContext() = m_savedContext; }

    // The layout after a change of the output settings.
    void Layout() {
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_printerCaps = {600, 600, 100, 200, 2000, 2000, 2400, 2400};
        output.m_rcOutputBounds = m_doc.GetOutputBounds();
        ASSERT_EQ(ComputeLayout(output, false), LayoutResult::ok);
    }

    // One chain of the objects, each cut forwards and lifted before.
    static CPointList CutOrder(std::initializer_list<int32_t> objects) {
        CPointList chain;
        for (const int32_t nObject : objects)
            chain.m_points.push_back({nObject, -1, 0, 0});
        return chain;
    }

    CSettingsContext m_savedContext;
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CFakeSpooler m_spooler;
    CMemoryProfileStore m_profile;
    CRecordingLauncher m_launcher;
    CControllerStart m_controller{m_profile, m_launcher, {}};
    CPlotterOutput m_output{m_doc, m_host, m_spooler, m_controller};
};
