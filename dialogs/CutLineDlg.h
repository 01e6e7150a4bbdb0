#pragma once
// Cutline Settings of the general plotters: per colour row the media of up to five cutting passes
// and whether it is cut, the job's default medium, and the media list behind them. It edits a copy
// of the settings, which the opener takes back after OK.

#include "dialogs/CutLineList.h"
#include "dialogs/SizedDialog.h"
#include "output/CutLineSettings.h"

#include <array>
#include <functional>
#include <memory>

class CMediaFiles;
class CMediaListDlg;
class QComboBox;

class CCutLineDlg : public CSizedDialog {
public:
    static constexpr int kDialogId = 2200;
    static constexpr int IDC_METHOD = 5602;
    static constexpr int IDC_DEFAULT_LABEL = 5603;
    static constexpr int IDC_DEFAULT = 5604;
    static constexpr int IDC_EDIT_MEDIA = 5606;
    static constexpr int IDC_LIST = 5607;
    static constexpr int IDC_SPIN = 5608;
    static constexpr int kPasses = 5;

    CCutLineDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile, CMediaFiles& files);
    ~CCutLineDlg() override;

    CCutLineSettings m_settings;
    // How the media list runs: modally by default; tests drive it in place.
    std::function<void(CMediaListDlg&)> m_runMediaList;

    CCutLineList& Rows() { return m_rows; }
    void OnEditMediaList();

    void LoadPlacement() override;
    void SavePlacement() override;

protected:
    void OnContextHelp(int nControlId) override;
    void OnInitDialog() override;

private:
    // The media of the settings folder into the default combo and the columns' choices, then the rows.
    void FillMedia();

    CMediaFiles& m_files;
    QComboBox* m_pMethod;
    QComboBox* m_pDefault;
    CCutLineList m_rows;
    std::array<int, kPasses + 1> m_columnWidths{120, 100, 100, 100, 100, 100};
    int m_nLayerColumnWidth = 120;
    int m_nColorColumnWidth = 60;
};
