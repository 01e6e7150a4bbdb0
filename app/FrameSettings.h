#pragma once
// The main frame's settings block: the per-user profile's section "Option" with its companions
// "UserPaper" and "Browse", read once when the frame is made and written once when it closes,
// and the installation's machine-wide letter-paper value, which is only read.

#include "output/PaperSize.h"
#include "platform/ProfileStore.h"

#include <array>
#include <string>

class CProfileExchange;

class CFrameSettings {
public:
    static constexpr int kUserSizeCount = 16;
    static constexpr int kCustomColorCount = 16;
    static constexpr int kMetaFileColorCount = 4;

    // bMetricLocale gives the default of "Setting Unit"; the folders default to the program folder.
    void Load(const CProfileStore& store, int nLanguageId, bool bMetricLocale,
              const std::string& strProgramFolder);
    // Every value of the block in the order of loading; false when one could not be written.
    bool Save(CProfileStore& store);
    // Only "Browse Folder" and "Browse Tree", as a browser closes.
    bool SaveBrowse(CProfileStore& store);

    // Machine-wide: "Setup" "PlotterType" is "Type Letter".
    bool m_bLetterPlotter = false;

    int m_nPlotterModel = 101;
    int m_nInsideMessagePrint = 1;
    int m_nPaperIndex = 0;
    int m_nUseRegMark = 0;
    int m_nUseCarrier = 0;
    int m_nUseRegMarkPro = 0;
    int m_nPaperOrient = 1;
    std::array<CPaperSize, kUserSizeCount> m_userSizes;
    std::array<int, kCustomColorCount> m_customColors{}; // 0x00BBGGRR
    int m_nStepSizeName = 0;
    int m_nSettingUnit = 0; // 0 millimetres, 1 inches
    std::string m_strPlotHeader;
    std::string m_strPlotFooter;
    int m_nOutputSetupTab = 0;
    std::string m_strCutFolder;
    std::string m_strDxfFolder;
    std::string m_strInsertFileFolder;
    std::string m_strImgFolder;
    std::string m_strMetaFolder;
    int m_nSortNoneDisable = 0;
    int m_nInsertFileIndex = 0;
    int m_nMetaFileIndex = 0;
    std::array<int, kMetaFileColorCount> m_metaFileColors{192, 49152, -1, -1};
    int m_nRecentFileCount = 8;
    int m_nShowPreview = 0;
    int m_nPromote = 0;
    int m_nRapidView = 0;
    int m_nDefaultResolution = 400;
    int m_nUseTempFile = 1;
    int m_nUserTempFolder = 0;
    std::string m_strTempFolder;
    int m_nTempCompress = 0;
    std::string m_strBrowseFolder;
    std::string m_strBrowseTree;

private:
    void Exchange(CProfileExchange& ex, int nLanguageId, bool bMetricLocale,
                  const std::string& strProgramFolder);
    void ExchangeBrowse(CProfileExchange& ex, const std::string& strProgramFolder);
};
