/*
 * The public members are both input and result: the owner fills them before OnInitDialog and reads
 * them back later, as each edit goes into them at once.
 */
#pragma once
// A page with one fill colour and a "No Fill" switch.

#include "dialogs/ColorChooser.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class CColorButton;
class QCheckBox;
class QLabel;

class CSolidColorPage : public QWidget {
public:
    static constexpr int kPageId = 2006;
    static constexpr int IDC_SWATCH = 4200;
    static constexpr int IDC_MODIFY = 4201;
    static constexpr int IDC_NO_FILL = 4202;
    static constexpr int IDC_RED = 5201;
    static constexpr int IDC_GREEN = 5204;
    static constexpr int IDC_BLUE = 5206;

    explicit CSolidColorPage(QWidget* pParent = nullptr);

    uint32_t m_crColor = 0xFFFFFF;
    int m_nFillSwitch = 1; // 0 no fill
    CCustomColors m_customColors = kWhiteCustomColors;

    void OnInitDialog();

private:
    void ShowColor();
    void UpdateEnabledStates();

    CColorButton* m_pSwatch;
    QCheckBox* m_pNoFill;
    // The controls that are disabled while No Fill is checked; they are child widgets, not owned
    // by this list.
    std::vector<QWidget*> m_colorControls;
};
