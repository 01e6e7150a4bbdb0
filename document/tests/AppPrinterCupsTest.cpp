// The application's printer on the printers of a private scheduler: a cutting plotter's raw queue
// is listed like any printer, and printing never goes there.

#include "common/StringTable.h"
#include "output/AppPrinter.h"
#include "output/PlotterModels.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/PrivateCupsd.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The two queues differ in name and in port number, so a check of either one tells which queue was
// chosen.
const std::string kPlotter = "plotter";
const std::string kPlotterUri = "socket://127.0.0.1:9";
const std::string kOffice = "office";
const std::string kOfficeUri = "socket://127.0.0.1:10";

// Makes the queue the scheduler's default, as lpadmin -d does.
bool SetServerDefault(const std::string& strQueue) {
    ipp_t* pRequest = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
    ippAddString(pRequest, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 ("ipp://localhost/printers/" + strQueue).c_str());
    // cupsDoRequest frees the request itself, so only its response is deleted here; deleting
    // pRequest as well would free it twice.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, pRequest, "/admin/"));
    // The successful IPP status codes are the lowest ones and end with this value; anything above
    // it is an error.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

class AppPrinterOnCups : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        StartPrivateCupsdForTest(m_cupsd);
        // A skip or fatal failure inside the helper returns only from the helper, so SetUp has to
        // stop by itself before it uses a scheduler that did not start.
        if (IsSkipped() || HasFailure())
            return;
        std::string strError;
        // The plotter's queue as its README recipe makes it: raw, described by the driver name.
        ASSERT_TRUE(
            m_cupsd.AddRawQueue(kPlotter, kPlotterUri, LoadString(GetModelDriverNameId(101)), strError))
            << strError;
        ASSERT_TRUE(m_cupsd.AddRawQueue(kOffice, kOfficeUri, "Office Printer", strError)) << strError;
        // The plotter is made the default on purpose: the office printer can then only be chosen
        // by passing over the default.
        ASSERT_TRUE(SetServerDefault(kPlotter)) << cupsLastErrorString();
    }

    CPrivateCupsd m_cupsd;
    CQtPrinterService m_service;
    // Built from m_service, so it must stay declared after it.
    CAppPrinter m_printer{m_service};
};

TEST_F(AppPrinterOnCups, ThePlotterIsListedWithItsPortButNeverBecomesThePrinter) {
    const std::vector<CPrintQueueInfo> printers = m_service.EnumPrinters();
    const auto plotter = std::find_if(printers.begin(), printers.end(),
                                      [](const CPrintQueueInfo& info) { return info.m_strName == kPlotter; });
    ASSERT_NE(plotter, printers.end());
    EXPECT_EQ(plotter->m_strPort, kPlotterUri);
    // Without this precondition the checks below would prove nothing about avoiding the plotter.
    ASSERT_EQ(m_service.GetDefaultPrinterName(), kPlotter);

    m_printer.UpdatePrinterSelection(true);
    std::string strDevice;
    ASSERT_TRUE(m_printer.GetPrinterNames(nullptr, &strDevice, nullptr));
    // Updating the selection alone still takes the default, plotter or not.
    EXPECT_EQ(strDevice, kPlotter) << "the system's default as it is";

    PrinterCaps caps;
    // This call is what moves the selection from the plotter to the other queue; the names are
    // read again afterwards to show it.
    EXPECT_TRUE(m_printer.SetupPrinter(&caps, false));
    std::string strPort;
    ASSERT_TRUE(m_printer.GetPrinterNames(nullptr, &strDevice, &strPort));
    EXPECT_EQ(strDevice, kOffice) << "printing keeps off the cutting plotter";
    EXPECT_EQ(strPort, kOfficeUri);
    EXPECT_GT(caps.nLogPixelsX, 0) << "the office printer's own capabilities";
}

} // namespace
