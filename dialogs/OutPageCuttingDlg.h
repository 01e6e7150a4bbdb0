#pragma once
// The Cutting Settings page of the Output Settings dialog: output rotation, media feed, tiling and
// the cut-line settings of the working records. Small cutters show no feed controls; registration
// marks leave neither rotation nor tiling.

#include "dialogs/OutPage.h"

class CCutLineSettings;
class CMediaFiles;
class CProfileStore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class COutPageCuttingDlg : public COutPage {
public:
    static constexpr int kDialogId = 2012;
    static constexpr int IDC_ROTATE_LABEL = 4660;
    static constexpr int IDC_ROTATE = 4661;
    static constexpr int IDC_FEED_GROUP = 4662;
    static constexpr int IDC_FEED = 4663;
    static constexpr int IDC_FEED_START = 4664;
    static constexpr int IDC_FEED_END = 4665;
    static constexpr int IDC_FEED_LABEL = 4666;
    static constexpr int IDC_FEED_LENGTH = 4667;
    static constexpr int IDC_FEED_UNIT = 4668;
    static constexpr int IDC_EJECT = 4669;
    static constexpr int IDC_OVERRUN = 4670;
    static constexpr int IDC_TILING = 4672;
    static constexpr int IDC_TILE_WIDTH = 4674;
    static constexpr int IDC_TILE_LENGTH = 4676;
    static constexpr int IDC_TILE_UNIT = 4677;
    static constexpr int IDC_OVERLAP = 4679;
    static constexpr int IDC_OVERLAP_UNIT = 4680;
    static constexpr int IDC_HIDDEN = 4681;
    static constexpr int IDC_CUT_LINES = 4682;

    COutPageCuttingDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings,
                       CCutLineSettings& cutLines, int nUnit, int nModel, bool bUseRegMarks);

    // What the cut-line dialog of the general models reads its media from; without them its button
    // is disabled for those models.
    CProfileStore* m_pProfile = nullptr;
    CMediaFiles* m_pMediaFiles = nullptr;

    void OnInitDialog();
    // Feed length, then tiling; a reporting check stops at the first refusal.
    bool ValidateAll(bool bReport);
    bool ValidateFeed(bool bReport);
    bool ValidateTiling(bool bReport);

private:
    void FillRotationList();
    void UpdateFeedControls(bool bReload);
    void UpdateTilingControls(bool bReload);
    void SetFeedFrom(int32_t nFrom);
    bool UsesDashedCutLines() const;
    void OnCutlineSettings();

    CCutLineSettings& m_cutLines;
    const int m_nModel;
    const bool m_bUseRegMarks;
    QComboBox* m_pRotation;
    QGroupBox* m_pFeedGroup;
    QCheckBox* m_pFeed;
    QRadioButton* m_pFeedStart;
    QRadioButton* m_pFeedEnd;
    QLineEdit* m_pFeedLength;
    QCheckBox* m_pEject;
    QCheckBox* m_pOverrun;
    QCheckBox* m_pTiling;
    QLineEdit* m_pTileWidth;
    QLineEdit* m_pTileLength;
    QLineEdit* m_pOverlap;
    QPushButton* m_pCutLines;
};
