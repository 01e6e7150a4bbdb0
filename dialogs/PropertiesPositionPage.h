#pragma once
// The position page of the object properties: where the selection's frame lies, how large it is
// and how far it is turned, in millimetres or inches. The caller sets the values, the sheet shows
// the page, and after OK the caller takes the values back.

#include "platform/Prompter.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

class CPropertiesPositionPage : public QWidget {
public:
    static constexpr int kPageId = 2400;
    static constexpr int IDC_X = 7202;
    static constexpr int IDC_X_UNIT = 7203;
    static constexpr int IDC_Y = 7205;
    static constexpr int IDC_Y_UNIT = 7206;
    static constexpr int IDC_WIDTH = 7209;
    static constexpr int IDC_WIDTH_UNIT = 7210;
    static constexpr int IDC_HEIGHT = 7212;
    static constexpr int IDC_HEIGHT_UNIT = 7213;
    static constexpr int IDC_PROPORTION = 7214;
    static constexpr int IDC_ANGLE = 7216;
    static constexpr int IDC_ANGLE_UNIT = 7217;

    CPropertiesPositionPage(QWidget* pParent, CPrompter& prompter);

    // Millimetres and degrees.
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    double m_dAngle = 0.0;
    bool m_bAngleEnabled = false;
    double m_dPageWidth = 0.0;
    double m_dPageHeight = 0.0;
    // X and width are checked against the page height, Y and height against its width.
    bool m_bPageTurned = false;
    // One line: no proportion, and one of the sizes may be 0.
    bool m_bSingleLine = false;
    // Sizes under 1 mm either way are not taken over.
    bool m_bFrameMode = false;
    int m_nUnit = 0; // 0 millimetres, 1 inches

    // The page comes up: the fields show the values and the proportion starts off.
    void OnSetActive();
    // The page is left: every field is checked in turn; the first that fails is named, focused
    // and selected, and false keeps the page.
    bool OnKillActive();

private:
    void ShowValues();
    void OnProportion();
    // While the proportion holds, one size's text sets the other's.
    void OnSizeEdited(bool bWidthEdited);
    // The shown text of a size in the unit.
    std::string SizeText(double dMm) const;
    // A typed position or size in millimetres; nothing when the text is no number.
    std::optional<double> ParsePosition(QLineEdit& field) const;
    std::optional<double> ParseSize(QLineEdit& field) const;
    bool CheckPosition(QLineEdit& field, double dPageSide, double& dStored);
    bool CheckSize(QLineEdit& field, double dPageSide, double dOtherSize, double& dStored);
    bool CheckAngle();
    // Names the range (millimetre limits, shown in the unit) and puts the focus on the field.
    void RefuseRange(QLineEdit& field, double dLowMm, double dHighMm);

    CPrompter& m_prompter;
    bool m_bProportion = false;
    double m_dRatio = 1.0; // height / width as shown
    bool m_bSizeGuard = false;
    QLineEdit* m_pX;
    QLineEdit* m_pY;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    QLineEdit* m_pAngle;
    QCheckBox* m_pProportion;
    QLabel* m_pAngleLabel;
    QLabel* m_pAngleUnit;
    std::vector<QLabel*> m_unitLabels;
};
