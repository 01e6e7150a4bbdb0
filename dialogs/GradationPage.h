#pragma once
// The Fill page: transparent, solid or a two-colour gradient with its position and rotation, with
// a live preview. The caller fills m_fill and the custom colours and reads them back after OK.

#include "dialogs/ColorChooser.h"
#include "model/FillRecord.h"

#include <QWidget>
#include <array>

class CColorButton;
class CFillPreview;
class QComboBox;
class QSlider;

class CGradationPage : public QWidget {
public:
    static constexpr int kPageId = 2007;
    static constexpr int IDC_FILL_TYPE = 5401;
    static constexpr int IDC_FILL_LABEL = 5402;
    static constexpr int IDC_FILL_SWATCH = 5403;
    static constexpr int IDC_FILL_MODIFY = 5404;
    static constexpr int IDC_START_LABEL = 5405;
    static constexpr int IDC_START_SWATCH = 5406;
    static constexpr int IDC_START_MODIFY = 5407;
    static constexpr int IDC_END_LABEL = 5408;
    static constexpr int IDC_END_SWATCH = 5409;
    static constexpr int IDC_END_MODIFY = 5410;
    static constexpr int IDC_HORIZONTAL = 5412;
    static constexpr int IDC_VERTICAL = 5414;
    static constexpr int IDC_ROTATION = 5416;
    static constexpr int IDC_PREVIEW_FRAME = 5417;
    static constexpr int IDC_PREVIEW = 5418;
    static constexpr int IDC_UNUSED_GROUP = 5500;
    static constexpr int IDC_UNUSED_ICON = 5501;
    static constexpr int IDC_UNUSED_CHECK = 5502;

    explicit CGradationPage(QWidget* pParent = nullptr);

    CFillRecord m_fill;
    CCustomColors m_customColors = kWhiteCustomColors;

    // Takes m_fill into the controls; the sheet calls it when the page is first shown.
    void OnInitDialog();

private:
    struct CColorRow {
        QWidget* m_pLabel;
        CColorButton* m_pSwatch;
        QWidget* m_pModify;
    };

    CColorRow MakeColorRow(const QString& strLabel, int nLabelId, int nSwatchId, int nModifyId,
                           const QString& strModify, int y, uint32_t CFillRecord::*pColor);
    QSlider* MakeSliderRow(const QString& strLabel, int nId, int y, int nMin, int nMax, int nTick);
    void ShowRowsForType();
    void MoveColorRow(const CColorRow& row, int y);

    CColorRow m_fillRow;
    CColorRow m_startRow;
    CColorRow m_endRow;
    std::array<QWidget*, 6> m_sliderRows{};
    QComboBox* m_pType;
    QSlider* m_pHorizontal;
    QSlider* m_pVertical;
    QSlider* m_pRotation;
    CFillPreview* m_pPreview;
};
