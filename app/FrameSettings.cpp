/*
 * Moves the settings block between memory and the profile. Load and Save both run through
 * Exchange, whose calls name each key once with its default, so the two directions cannot drift
 * apart. Some defaults depend on values read earlier, which fixes part of the order. SaveBrowse
 * writes just the two browser values, through the same ExchangeBrowse that ends a full pass.
 */
#include "app/FrameSettings.h"

#include "app/ProfileExchange.h"
#include "app/RegString.h"
#include "output/PlotterModels.h"

#include <string_view>

namespace {

constexpr std::string_view kOption = "Option";
constexpr std::string_view kUserPaper = "UserPaper";
constexpr std::string_view kBrowse = "Browse";
constexpr int kJapanese = 1041;
constexpr int kLetterPaperIndex = 67;
constexpr int kFirstUserSizeId = 950;

// The prefix brings its own space: "UserSize " and 3 give "UserSize 3".
std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// Puts a model outside 101 to 106 back to 101, which also covers the 0 read when the key is
// missing. For language 1041, models 104 and 106 become 103 and 105; the others stay.
int ModelAfterRules(int nModel, int nLanguageId) {
    if (nModel < 101 || nModel > 106)
        return 101;
    if (nLanguageId == kJapanese && (nModel == 104 || nModel == 106))
        return nModel - 1;
    return nModel;
}

// Expects the model after ModelAfterRules. Models 103 and 105 are tested first, so they get 0 even
// with the letter plotter set; model 102 gets 67 with it and 0 without.
int DefaultPaperIndex(int nModel, bool bLetterPlotter) {
    if (nModel == 103 || nModel == 105)
        return 0;
    if (nModel == 104 || nModel == 106 || bLetterPlotter)
        return kLetterPaperIndex;
    return 0;
}

} // namespace

void CFrameSettings::Load(const CProfileStore& store, int nLanguageId, bool bMetricLocale,
                          const std::string& strProgramFolder) {
    // Must be read before Exchange, which uses it for the default paper index.
    m_bLetterPlotter = ReadRegString(store, "Setup", "PlotterType") == "Type Letter";
    CProfileExchange ex = CProfileExchange::Loading(store);
    Exchange(ex, nLanguageId, bMetricLocale, strProgramFolder);
}

bool CFrameSettings::Save(CProfileStore& store) {
    CProfileExchange ex = CProfileExchange::Saving(store);
    // Language 0 has no effect here, because the model rules run only when loading.
    Exchange(ex, 0, true, {});
    return ex.AllWritten();
}

bool CFrameSettings::SaveBrowse(CProfileStore& store) {
    CProfileExchange ex = CProfileExchange::Saving(store);
    ExchangeBrowse(ex, {});
    return ex.AllWritten();
}

void CFrameSettings::Exchange(CProfileExchange& ex, int nLanguageId, bool bMetricLocale,
                              const std::string& strProgramFolder) {
    // The model comes first and is corrected at once, since the default paper, the default
    // orientation and the step size rule below depend on it.
    ex.Int(kOption, "Plotter Model", m_nPlotterModel, 0);
    if (ex.IsLoading())
        m_nPlotterModel = ModelAfterRules(m_nPlotterModel, nLanguageId);
    ex.Int(kOption, "InSide Message Print", m_nInsideMessagePrint, 1);
    const int nDefaultPaperIndex = DefaultPaperIndex(m_nPlotterModel, m_bLetterPlotter);
    ex.Int(kOption, "Paper Index", m_nPaperIndex, nDefaultPaperIndex);
    ex.Int(kOption, "Use RegMark", m_nUseRegMark, 0);
    ex.Int(kOption, "Use Carrier", m_nUseCarrier, 0);
    ex.Int(kOption, "Use RegMark_Pro", m_nUseRegMarkPro, 0);
    // Follows the default paper, not the stored one: default index 67 gives orientation 0,
    // otherwise 1.
    ex.Int(kOption, "Paper Orient", m_nPaperOrient, nDefaultPaperIndex == kLetterPaperIndex ? 0 : 1);
    for (int n = 1; n <= kUserSizeCount; ++n) {
        CPaperSize& size = m_userSizes[static_cast<size_t>(n - 1)];
        std::string strText;
        if (ex.IsLoading()) {
            size = CPaperSize{};
            // Ids run from 950 for n = 1 to 965 for n = 16.
            size.m_nId = kFirstUserSizeId + n - 1; // its name shows when the user gave none
        } else {
            strText = size.Format();
        }
        // One call serves both directions: when saving, strText already holds the formatted size;
        // when loading, it is filled here and parsed below. A missing entry reads as the text of
        // an empty size.
        ex.String(kUserPaper, Numbered("UserSize ", n), strText, CPaperSize{}.Format());
        if (ex.IsLoading())
            size.Parse(strText);
    }
    // These keys count from 0 to 15, while the user sizes above count from 1 to 16.
    for (int n = 0; n < kCustomColorCount; ++n)
        ex.Int(kOption, Numbered("Custom Color ", n), m_customColors[static_cast<size_t>(n)], 0);
    ex.Int(kOption, "Step Size Name", m_nStepSizeName, 0);
    // Overrides what the profile held, so the next full save writes 1 as well.
    if (ex.IsLoading() && IsSmallCutterModel(m_nPlotterModel))
        m_nStepSizeName = 1;
    ex.Int(kOption, "Setting Unit", m_nSettingUnit, bMetricLocale ? 0 : 1);
    // The spelling of this key and the next is part of the stored profile; under another spelling,
    // saved values would no longer be found.
    ex.String(kOption, "Add Plot Headder", m_strPlotHeader, "");
    ex.String(kOption, "Add Plot Futter", m_strPlotFooter, "");
    ex.Int(kOption, "OutputSetup Tab", m_nOutputSetupTab, 0);
    ex.String(kOption, "Cut Folder", m_strCutFolder, strProgramFolder);
    ex.String(kOption, "DXF Folder", m_strDxfFolder, strProgramFolder);
    ex.String(kOption, "InsertFile Folder", m_strInsertFileFolder, strProgramFolder);
    ex.String(kOption, "IMG Folder", m_strImgFolder, strProgramFolder);
    ex.String(kOption, "Meta Folder", m_strMetaFolder, strProgramFolder);
    ex.Int(kOption, "SortNoneDisable", m_nSortNoneDisable, 0);
    ex.Int(kOption, "Insert File Index", m_nInsertFileIndex, 0);
    ex.Int(kOption, "Meta File Index", m_nMetaFileIndex, 0);
    ex.Int(kOption, "MetaFile Color 0", m_metaFileColors[0], 192);
    ex.Int(kOption, "MetaFile Color 1", m_metaFileColors[1], 49152);
    ex.IntNotRead(kOption, "MetaFile Color 2", m_metaFileColors[2], -1);
    ex.IntNotRead(kOption, "MetaFile Color 3", m_metaFileColors[3], -1);
    ex.Int(kOption, "Recent File List", m_nRecentFileCount, 8);
    ex.Int(kOption, "Show Preview", m_nShowPreview, 0);
    ex.Int(kOption, "Promote", m_nPromote, 0);
    ex.Int(kOption, "Rapid View", m_nRapidView, 0);
    ex.Int(kOption, "Default Resolution", m_nDefaultResolution, 400);
    ex.Int(kOption, "Use Temp File", m_nUseTempFile, 1);
    ex.Int(kOption, "User Temp Folder", m_nUserTempFolder, 0);
    ex.String(kOption, "Temp Folder", m_strTempFolder, "");
    ex.Int(kOption, "Temp Compress", m_nTempCompress, 0);
    ExchangeBrowse(ex, strProgramFolder);
}

// SaveBrowse passes an empty program folder, Load the real one as the default for a first run.
void CFrameSettings::ExchangeBrowse(CProfileExchange& ex, const std::string& strProgramFolder) {
    ex.String(kBrowse, "Browse Folder", m_strBrowseFolder, strProgramFolder);
    ex.String(kBrowse, "Browse Tree", m_strBrowseTree, "");
}
