/*
 * Checks how CAppPrinter picks a printer and reports its names, capabilities and readiness, with a
 * fake printer service in place of the system's. Each test fills the service, builds the printer
 * object on it and then changes the default printer or installs blocks by hand. The selection
 * under test is a pair, the settings block and the names block, and the tests look at both.
 */
#include "output/AppPrinter.h"

#include "output/tests/PrinterFixtures.h"

#include <gtest/gtest.h>

namespace {

// At 254 dpi a pixel is 0.1 mm, so 2100 by 2970 pixels are 210 by 297 mm. The offsets are 0 and
// both sizes are equal: a sheet without unprintable margins.
constexpr PrinterCaps kA4Portrait{254, 254, 0, 0, 2100, 2970, 2100, 2970};
constexpr PrinterCaps kA4Landscape{254, 254, 0, 0, 2970, 2100, 2970, 2100};

// The result of GetPrinterNames is dropped on purpose: without a printer the string is simply
// empty. Null skips a name that is not wanted.
std::string DeviceOf(const CAppPrinter& printer) {
    std::string strDevice;
    printer.GetPrinterNames(nullptr, &strDevice, nullptr);
    return strDevice;
}

TEST(AppPrinter, UpdatePrinterSelectionFollowsTheDefaultOnlyWhileItWasTheDefault) {
    CFakePrinterService service;
    service.AddPrinter(OfficePrinter("office"));
    service.AddPrinter(OfficePrinter("photo"));
    service.SetDefaultPrinter("office");
    CAppPrinter printer(service);

    printer.UpdatePrinterSelection(false);
    ASSERT_TRUE(printer.GetDevNames());
    // The last value, true, records that this printer was taken as the default. The later steps
    // depend on it.
    EXPECT_EQ(*printer.GetDevNames(), (CDevNames{"Office Laser 4000", "office", "socket://10.0.0.5", true}));
    EXPECT_EQ(printer.GetDevMode(), service.GetDefaultDevMode("office"));

    // The same default keeps the old blocks, edits and all.
    CDevMode edited = *printer.GetDevMode();
    edited.m_nCopies = 5;
    // The names go back unchanged, still marked as the default, so only the copy count tells
    // whether the next update kept the blocks or fetched new ones.
    printer.Install(edited, printer.GetDevNames());
    printer.UpdatePrinterSelection(false);
    EXPECT_EQ(printer.GetDevMode()->m_nCopies, 5);

    service.SetDefaultPrinter("photo");
    printer.UpdatePrinterSelection(false);
    EXPECT_EQ(DeviceOf(printer), "photo") << "a printer that was the default follows the default";

    // The false at the end marks the printer as chosen by hand, although the default is now
    // "photo".
    printer.Install(service.GetDefaultDevMode("office"),
                    CDevNames{"Office Laser 4000", "office", "x", false});
    printer.UpdatePrinterSelection(false);
    EXPECT_EQ(DeviceOf(printer), "office") << "a chosen printer stays";
    // Forcing also makes the selection follow the default again; otherwise the last step below
    // would keep the printer.
    printer.UpdatePrinterSelection(true);
    EXPECT_EQ(DeviceOf(printer), "photo") << "unless forced";

    service.SetDefaultPrinter("");
    printer.UpdatePrinterSelection(false);
    EXPECT_FALSE(printer.GetDevNames()) << "the default went away";
    EXPECT_FALSE(printer.GetDevMode());
}

TEST(AppPrinter, SetupPrinterNeverChoosesACuttingPlotter) {
    CFakePrinterService service;
    // The order of adding matters: the substitute is the last listed printer that is no cutter, so
    // "photo" wins over "office".
    service.AddPrinter(OfficePrinter("office"));
    service.AddPrinter(OfficePrinter("photo"));
    service.AddPrinter(CutterPrinter("cutter-101", 101));
    service.AddPrinter(CutterPrinter("cutter-203", 203));
    service.SetDefaultPrinter("cutter-101");
    CAppPrinter printer(service);

    PrinterCaps caps;
    EXPECT_TRUE(printer.SetupPrinter(&caps, true));
    EXPECT_EQ(DeviceOf(printer), "photo") << "the last listed printer that drives no cutter";
    // The substitute is not the system's default, hence false.
    EXPECT_EQ(*printer.GetDevNames(), (CDevNames{"Office Laser 4000", "photo", "socket://10.0.0.5", false}));
    EXPECT_EQ(printer.GetDevMode(), service.GetDefaultDevMode("photo"));
    // The printable size is the sheet less the offset on both sides: 4960 - 2 * 100 = 4760 and
    // 7016 - 2 * 120 = 6776.
    EXPECT_EQ(caps, (PrinterCaps{600, 600, 100, 120, 4760, 6776, 4960, 7016})) << "the printer's own";

    // The make and model names the driver as well.
    CFakePrinter byModel = CutterPrinter("cutter-by-model", 105);
    // After the swap the text that gave the cutter away stands in the other member, so a check of
    // m_strInfo alone would let this printer through.
    std::swap(byModel.m_info.m_strInfo, byModel.m_info.m_strMakeAndModel);
    service.AddPrinter(byModel);
    service.SetDefaultPrinter("office");
    printer.SetupPrinter(&caps, true);
    EXPECT_EQ(DeviceOf(printer), "office") << "a default that is no cutter stays";
    service.SetDefaultPrinter("cutter-by-model");
    printer.SetupPrinter(&caps, true);
    EXPECT_EQ(DeviceOf(printer), "photo");
}

TEST(AppPrinter, SetupPrinterWithOnlyCuttersHasNoPrinterAndTheDefaultCaps) {
    CFakePrinterService service;
    service.AddPrinter(CutterPrinter("cutter-101", 101));
    service.AddPrinter(CutterPrinter("cutter-201", 201));
    service.SetDefaultPrinter("cutter-201");
    CAppPrinter printer(service);
    PrinterCaps caps;
    // The result tells that printers exist, not that one was selected; the names stay empty and
    // the caps fall back to A4.
    EXPECT_TRUE(printer.SetupPrinter(&caps, false)) << "the system has printers";
    EXPECT_FALSE(printer.GetDevNames());
    EXPECT_EQ(caps, kA4Portrait);
}

TEST(AppPrinter, DefaultCapsAreAnA4SheetAt254Dpi) {
    CFakePrinterService service;
    CAppPrinter printer(service);
    PrinterCaps caps;
    EXPECT_FALSE(printer.GetDefaultCaps(&caps, true)) << "no printer installed";
    // The caps are filled in even though the call returns false.
    EXPECT_EQ(caps, kA4Landscape);
    EXPECT_FALSE(printer.SetupPrinter(&caps, false));
    EXPECT_EQ(caps, kA4Portrait);

    service.AddPrinter(OfficePrinter());
    // Null is allowed when only the answer whether a printer exists is wanted.
    EXPECT_TRUE(printer.GetDefaultCaps(nullptr, true));
}

TEST(AppPrinter, CapsAndNamesNeedBothBlocksAndAReachablePrinter) {
    CFakePrinterService service;
    CFakePrinter office = OfficePrinter();
    office.m_bReachable = false;
    service.AddPrinter(office);
    CAppPrinter printer(service);

    std::string strDriver = "stale";
    PrinterCaps caps{};
    EXPECT_FALSE(printer.GetPrinterNames(&strDriver, nullptr, nullptr));
    EXPECT_EQ(strDriver, "") << "emptied even when there is no printer";
    EXPECT_FALSE(printer.GetPrinterCaps(&caps));
    EXPECT_EQ(printer.CreatePrinterDC(), nullptr);

    printer.Install(std::nullopt, CDevNames{"Office Laser 4000", "office", "p", false});
    EXPECT_FALSE(printer.GetPrinterNames(&strDriver, nullptr, nullptr)) << "the settings block is missing";
    // GetDevNames still returns the names installed above, so this call only adds the missing
    // settings block.
    printer.Install(service.GetDefaultDevMode("office"), printer.GetDevNames());
    EXPECT_TRUE(printer.GetPrinterNames(&strDriver, nullptr, nullptr));
    EXPECT_EQ(strDriver, "Office Laser 4000");
    EXPECT_FALSE(printer.GetPrinterCaps(&caps)) << "the printer cannot be reached";
    // A failed query does not fall back to the A4 caps.
    EXPECT_EQ(caps, PrinterCaps{});
}

TEST(AppPrinter, StatusInfoTellsReadiness) {
    CFakePrinterService service;
    CFakePrinter office = OfficePrinter();
    office.m_bReady = false;
    service.AddPrinter(office);
    CAppPrinter printer(service);
    bool bReady = true;
    EXPECT_TRUE(printer.GetPrinterStatusInfo("office", &bReady));
    EXPECT_FALSE(bReady);
    // Set back to true so that the false below must come from the call for the missing printer.
    bReady = true;
    EXPECT_FALSE(printer.GetPrinterStatusInfo("missing", &bReady));
    EXPECT_FALSE(bReady);
}

} // namespace
