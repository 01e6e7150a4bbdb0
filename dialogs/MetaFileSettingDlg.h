#pragma once
// Metafile Loading Settings: the display colours of the cut lines taken from a placed metafile, one
// row per cut-line pen; a row is offered only while it and every row before it have a colour.

#include "dialogs/ColorChooser.h"
#include "platform/qt/InitDialog.h"

#include <array>
#include <cstdint>

class CColorButton;
class QGroupBox;
class QPushButton;

class CMetaFileSettingDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2402;
    static constexpr int kRowCount = 4;
    static constexpr int IDC_GROUP = 7600;
    static constexpr int IDC_HIDDEN_CHECK = 7613;
    // Each row's label, swatch and button follow one another from the row's first id.
    static constexpr int RowLabelId(int nRow) { return 7601 + 3 * nRow; }
    static constexpr int RowSwatchId(int nRow) { return 7602 + 3 * nRow; }
    static constexpr int RowModifyId(int nRow) { return 7603 + 3 * nRow; }

    using CColors = std::array<int, kRowCount>; // 0x00BBGGRR; above 0xFFFFFF (-1) when not set

    explicit CMetaFileSettingDlg(QWidget* pParent = nullptr);

    CColors m_colors{-1, -1, -1, -1};
    CCustomColors m_customColors = kWhiteCustomColors;

    static bool IsColorSet(int crColor) { return uint32_t(crColor) <= 0xFFFFFF; }
    // The leading rows that have a colour; the dialog offers these.
    static int CountShownRows(const CColors& colors);

protected:
    void OnInitDialog() override;

private:
    void OnModifyColor(int nRow);

    QGroupBox* m_pGroup;
    std::array<CColorButton*, kRowCount> m_swatches{};
    QPushButton* m_pOK = nullptr;
};
