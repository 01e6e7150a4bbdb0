// The Text Settings dialog's answers to the user's changes.
#include "common/NumberText.h"
#include "common/RaisedFlag.h"
#include "dialogs/TextDlg.h"
#include "dialogs/TextSizeBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Points in a millimetre, 72 to the inch times inches per millimetre, about 2.835, so a height of
// 20 mm shows as roughly 56.7 points.
constexpr double kPointsPerMm = 72 * 0.03937007874015748;

} // namespace

void CTextDlg::OnFaceChosen() {
    if (m_pFace->currentIndex() < 0)
        return;
    m_strFace = m_pFace->currentText().toStdString();
    // The "@" that marks the vertical form is part of the face name, so choosing a face settles
    // that too, and the character set is settled with it.
    m_undetermined[fdFaceName] = m_undetermined[fdVertical] = m_undetermined[fdCharSet] = false;
    FillCharSetList();
    RefreshAspect();
    DrawPreview();
}

void CTextDlg::OnCharSetChosen() {
    if (m_pCharSet->currentIndex() < 0)
        return;
    m_undetermined[fdCharSet] = false;
    m_nCharSet = m_pCharSet->currentData().toInt();
    RefreshAspect();
    DrawPreview();
}

void CTextDlg::OnVertical() {
    m_undetermined[fdVertical] = m_undetermined[fdFaceName] = false;
    // The vertical form lives only in the name: checking turns "Arial" into "@Arial", unchecking
    // erases the mark, and a name that already agrees is left alone.
    const size_t nAt = m_strFace.find('@');
    if (!IsVerticalChecked() && nAt != std::string::npos)
        m_strFace.erase(nAt, 1);
    else if (IsVerticalChecked() && nAt == std::string::npos)
        m_strFace = std::string("@").append(m_strFace); // an insert at 0 trips g++ 12's overlap warning at -O3
    FillFaceList();
    FillCharSetList();
    RefreshAspect();
    DrawPreview();
}

// Text that doesn't read as a size leaves the last good values standing. Otherwise the font size
// becomes the source of the height, which ReadSizeBox consults on OK.
void CTextDlg::OnSizeEdited(const QString& text) {
    const std::optional<double> points = ReadPointText(text.toStdString());
    if (!points)
        return;
    m_dPoints = *points;
    m_bSizeSource = true;
    m_dHeightMm = *points * kMmPerPoint;
    // The raised flag keeps this refresh from counting as a user's edit; OnHeightEdited would
    // otherwise clear m_bSizeSource and recompute the points from the displayed text.
    const CRaisedFlag settingControls(m_bSettingControls);
    m_pHeight->setEditText(QString::fromStdString(SizeText(m_dHeightMm, LengthUnit(m_nUnit))));
}

void CTextDlg::OnHeightEdited(const QString& text) {
    const std::optional<double> height = ReadLengthText(text.toStdString(), LengthUnit(m_nUnit));
    if (!height)
        return;
    m_dHeightMm = *height;
    m_bSizeSource = false;
    m_dPoints = *height * kPointsPerMm;
    if (m_bPointsMode) {
        const CRaisedFlag settingControls(m_bSettingControls);
        m_pSize->setEditText(QString::fromStdString(SizeText(m_dPoints, SizeUnit::point)));
    }
}

void CTextDlg::OnWidthEdited(const QString& text) {
    if (const std::optional<double> width = ReadLengthText(text.toStdString(), LengthUnit(m_nUnit)))
        m_dWidthMm = *width;
}

// In points mode the width follows from the height: opened at 20 high and 10 wide the ratio is 2,
// so a height of 30 gives 15, or 30 when held. Otherwise holding blanks and disables the width
// row, while m_dWidthMm keeps the number to show again.
void CTextDlg::OnHoldRatio() {
    const bool bHold = m_pHoldRatio->isChecked();
    m_undetermined[fdWidth] = m_undetermined[fdHeight] = false;
    if (m_bPointsMode) {
        m_dWidthMm = bHold ? m_dHeightMm : m_dHeightMm / m_dSizeRatio;
        return;
    }
    const CRaisedFlag settingControls(m_bSettingControls);
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pWidthLabel), static_cast<QWidget*>(m_pWidth),
                             static_cast<QWidget*>(m_pWidthUnit)})
        pWidget->setEnabled(!bHold);
    m_pWidth->setEditText(bHold ? QString()
                                : QString::fromStdString(SizeText(m_dWidthMm, LengthUnit(m_nUnit))));
}

// A mirror is stored as the sign of the width or height, which accept writes back only for
// determined fields, so both flags must go.
void CTextDlg::OnMirror() {
    m_undetermined[fdWidth] = m_undetermined[fdHeight] = false;
}

void CTextDlg::OnAngleEdited(const QString& text) {
    bool bError = false;
    const double dAngle = ParseNumberText(text.toStdString(), &bError);
    if (!bError)
        m_dTypedAngle = dAngle;
}

void CTextDlg::OnMouseAngle() {
    ShowAngle();
}

void CTextDlg::OnStyle(Field field) {
    m_undetermined[field] = false;
    DrawPreview();
}

void CTextDlg::OnOutline() {
    m_undetermined[fdOutline] = false;
    ApplyStyleRules();
    DrawPreview();
}

void CTextDlg::OnTextEdited(const QString& text) {
    m_pOK->setEnabled(!text.isEmpty());
}
