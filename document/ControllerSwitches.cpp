/*
 * Turns the program's options and a job's settings into the controller's arguments. The basic
 * switches start the list, the output switches are appended to it, and the registration mark
 * values come last, only when marks are in use.
 */
#include "document/ControllerSwitches.h"

#include "common/StringTable.h"
#include "output/JobSettings.h"
#include "output/PlotterModels.h"

#include <charconv>

namespace {

constexpr int kDriverSwitchModel = 1002;

// As "%f" gives it in the C locale, whatever the process locale is.
std::string Fixed6(double dValue) {
    char buf[400]; // room for the largest double with six decimals
    // to_chars writes no terminating zero, so the string is cut at result.ptr; 1.5 becomes
    // "1.500000".
    const auto result = std::to_chars(buf, buf + sizeof buf, dValue, std::chars_format::fixed, 6);
    return std::string(buf, result.ptr);
}

} // namespace

std::vector<std::string> BasicControllerSwitches(const CControllerOptions& options, int nModel) {
    std::vector<std::string> args;
    if (options.bDemo)
        args.emplace_back("/demo");
    args.push_back("/OWNER" + std::to_string(options.nOwnerWindow));
    if (const int nNameId = GetModelShortNameId(nModel); nNameId != -1)
        args.push_back("/MODEL," + LoadString(static_cast<uint32_t>(nNameId)));
    return args;
}

void AppendOutputSwitches(std::vector<std::string>& args, const CJobSettings& job, int nModel, bool bTiling) {
    const COutputSettings& output = job.m_output;
    const CRegMarkSettings& marks = job.m_regMarks;
    // The driver model is tested first, so it never gets the carrier sheet switch.
    if (nModel == kDriverSwitchModel)
        args.push_back("/DRIVER," + output.m_strPrinter);
    else if (IsSmallCutterModel(nModel) && output.m_bCarrierSheet)
        args.emplace_back("/CARRIER_SHEET");
    args.emplace_back("/RM");
    args.emplace_back("/CUTMODE");
    if (!marks.m_bUseRegMarks || bTiling)
        args.emplace_back("/NOTRM");
    const bool bWide = output.m_paper.m_nWidth > output.m_paper.m_nHeight;
    // /IR1 means that landscape and wide paper agree: 300 by 200 gives /IR1 in landscape and /IR0
    // in portrait. Square paper counts as not wide.
    args.emplace_back((output.m_bLandscape != 0) == bWide ? "/IR1" : "/IR0");
    args.emplace_back(output.m_bLandscape ? "/FN0" : "/FN1");
    if (!marks.m_bUseRegMarks)
        return;
    // The scale is a percentage: at 50, a distance of 200 is sent as 100.000000. Mark size and
    // line width go out unscaled.
    const double dScale = output.m_nScale / 100.0;
    args.push_back("/TB51," + Fixed6(marks.m_dMarkSize));
    args.push_back("/TB23," + Fixed6(marks.m_dDistance12 * dScale) + "," +
                   Fixed6(marks.m_dDistance13 * dScale));
    switch (marks.m_nCountMode) {
    case 2:
        args.emplace_back("/TBM,4");
        break;
    case 1:
        args.emplace_back("/TBM,3");
        break;
    default:
        args.emplace_back("/TBM,2");
        break;
    }
    args.emplace_back(marks.m_nPattern != 0 ? "/TB52,2" : "/TB52,1");
    args.push_back("/TB53," + Fixed6(marks.m_dLineWidth));
}
