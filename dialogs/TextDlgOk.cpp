// The Text Settings dialog's OK: every field read and checked in turn; the first one refused keeps
// the dialog open with the field's text selected.
#include "common/NumberText.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"
#include "dialogs/TextDlg.h"
#include "dialogs/TextSizeBox.h"
#include "model/TextFontCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <tuple>

namespace {

constexpr uint32_t kUnusableCharactersId = 1606;
constexpr uint32_t kIntegerRangeId = 1608;
constexpr uint32_t kAngleRangeId = 1610;
constexpr double kFullTurn = 360.0;
constexpr int32_t kMinSpacing = -50;
constexpr int32_t kMaxSpacing = 400;

} // namespace

// Always gives false, so a reader returning bool can show the message and fail in one statement.
bool CTextDlg::FailAt(QLineEdit& field, uint32_t nMessageId, std::initializer_list<std::string> args) {
    m_prompter.MessageBoxIdArgs(nMessageId, args, PromptButtons::ok, PromptIcon::exclamation);
    FocusField(field);
    return false;
}

// A missing code page and text it can't encode end alike, in the message and an empty optional.
// Empty text that encodes is still a value, so callers must test the optional, not the string.
std::optional<std::string> CTextDlg::EncodedText() {
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
    std::optional<std::string> bytes =
        codePage ? codePage->FromUtf8(m_pText->text().toStdString()) : std::nullopt;
    if (!bytes)
        FailAt(*m_pText, kUnusableCharactersId, {});
    return bytes;
}

// An empty box passes only while its field is undetermined; dCurrent then comes back and the flag
// stays set, so accept leaves the caller's value alone. A readable length clears the flag.
std::optional<double> CTextDlg::ReadLengthBox(QComboBox& box, Field field, double dCurrent) {
    const std::string strText = box.currentText().toStdString();
    if (strText.empty()) {
        if (m_undetermined[field])
            return dCurrent;
        FailAt(*box.lineEdit(), kInvalidValueId, {});
        return std::nullopt;
    }
    const SizeUnit unit = LengthUnit(m_nUnit);
    const std::optional<double> value = ReadLengthText(strText, unit);
    if (!value) {
        if (unit == SizeUnit::inch)
            FailAt(*box.lineEdit(), kRangeInchId,
                   {SizeText(kMinLengthMm, unit), SizeText(kMaxLengthMm, unit)});
        else
            FailAt(*box.lineEdit(), kRangeMmId, {SizeText(kMinLengthMm, unit), SizeText(kMaxLengthMm, unit)});
        return std::nullopt;
    }
    m_undetermined[field] = false;
    return value;
}

bool CTextDlg::ReadSizeBox() {
    // Whichever of height and font size the user edited last is the one read, so the other's
    // rounded display never overrides it.
    if (!m_bSizeSource) {
        const std::optional<double> height = ReadLengthBox(*m_pHeight, fdHeight, m_dHeightMm);
        if (height)
            m_dHeightMm = *height;
        return height.has_value();
    }
    const std::string strText = m_pSize->currentText().toStdString();
    if (strText.empty()) {
        // Either flag is enough to let a blank font size pass, and the height in millimetres then
        // stays as it was.
        if (m_undetermined[fdWidth] || m_undetermined[fdHeight])
            return true;
        return FailAt(*m_pSize->lineEdit(), kInvalidValueId, {});
    }
    const std::optional<double> points = ReadPointText(strText);
    if (!points)
        return FailAt(*m_pSize->lineEdit(), kRangeMmId,
                      {SizeText(kMinPoints, SizeUnit::point), SizeText(kMaxPoints, SizeUnit::point)});
    m_dPoints = *points;
    m_dHeightMm = *points * kMmPerPoint;
    m_undetermined[fdHeight] = false;
    return true;
}

bool CTextDlg::ReadAngle() {
    // With the mouse giving the angle the field isn't checked, and both m_dAngle and its flag stay
    // as they are.
    if (m_pMouseAngle->isChecked())
        return true;
    const std::string strText = m_pAngle->text().toStdString();
    if (strText.empty())
        return m_undetermined[fdAngle] || FailAt(*m_pAngle, kInvalidValueId, {});
    bool bError = false;
    const double dAngle = ParseNumberText(strText, &bError);
    // Writing the range as a negated test also refuses a value that is not a number, for which
    // both comparisons are false.
    if (bError || !(dAngle >= 0.0 && dAngle <= kFullTurn))
        return FailAt(*m_pAngle, kAngleRangeId,
                      {FormatWithUserSeparator(0.0, 2), FormatWithUserSeparator(kFullTurn, 2)});
    // A full turn is accepted but stored as 0, which keeps m_dAngle below 360.
    m_dAngle = dAngle == kFullTurn ? 0.0 : dAngle;
    m_undetermined[fdAngle] = false;
    return true;
}

bool CTextDlg::ReadSpacing() {
    const std::string strText = m_pSpacing->text().toStdString();
    if (strText.empty())
        return m_undetermined[fdSpacing] || FailAt(*m_pSpacing, kInvalidValueId, {});
    bool bError = false;
    const double dSpacing = ParseNumberText(strText, &bError);
    if (bError || !(dSpacing >= kMinSpacing && dSpacing <= kMaxSpacing))
        return FailAt(*m_pSpacing, kIntegerRangeId,
                      {std::to_string(kMinSpacing), std::to_string(kMaxSpacing)});
    // The range is tested before the fraction is dropped, so 12.7 becomes 12 and -3.9 becomes -3,
    // but 400.5 is refused rather than cut to 400.
    m_nSpacing = static_cast<int32_t>(std::trunc(dSpacing));
    m_undetermined[fdSpacing] = false;
    return true;
}

// The text, width, size, angle and spacing are read in that order, and the first failure returns
// with the dialog still open. Size, text, face name and styles reach the caller's members only
// after all the reads have succeeded.
void CTextDlg::accept() {
    std::optional<std::string> text;
    if (m_bShowText && !(text = EncodedText()))
        return;
    const bool bHoldRatio = m_pHoldRatio->isChecked();
    // The width box is read only when it counts: a held ratio blanks it, and in points mode the
    // width comes from the height.
    if (!bHoldRatio && !m_bPointsMode) {
        const std::optional<double> width = ReadLengthBox(*m_pWidth, fdWidth, m_dWidthMm);
        if (!width)
            return;
        m_dWidthMm = *width;
    }
    if (!ReadSizeBox() || !ReadAngle() || !ReadSpacing())
        return;

    // This has to follow ReadSizeBox, which settles m_dHeightMm. With an opening ratio of 2, a
    // height of 30 mm gives a width of 15 mm, or 30 mm when the ratio is held.
    if (m_bPointsMode)
        m_dWidthMm = bHoldRatio ? m_dHeightMm : m_dHeightMm / m_dSizeRatio;
    else if (bHoldRatio)
        m_dWidthMm = m_dHeightMm;
    // The edited sizes carry no sign, so the mirror boxes put it back here: 20 mm with X mirrored
    // returns as -20.
    if (!m_undetermined[fdWidth])
        m_dWidth = m_pXMirror->isChecked() ? -m_dWidthMm : m_dWidthMm;
    if (!m_undetermined[fdHeight])
        m_dHeight = m_pYMirror->isChecked() ? -m_dHeightMm : m_dHeightMm;
    if (text)
        m_strText = *text;
    if (!m_undetermined[fdFaceName]) {
        const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
        // The name is kept in UTF-8 while the dialog runs and converted to the character set's
        // bytes here; without a code page, or if conversion fails, the UTF-8 bytes go back
        // unchanged.
        m_strFaceName = codePage ? codePage->FromUtf8(m_strFace).value_or(m_strFace) : m_strFace;
    }
    m_bUseMouseAngle = m_pMouseAngle->isChecked();
    // An undetermined style goes back as it came.
    for (auto [pBox, pbStyle, field] :
         {std::tuple{m_pItalic, &m_bItalic, fdItalic}, std::tuple{m_pBold, &m_bBold, fdBold},
          std::tuple{m_pUnderline, &m_bUnderline, fdUnderline},
          std::tuple{m_pOutline, &m_bOutline, fdOutline}})
        if (!m_undetermined[field])
            *pbStyle = pBox->isChecked();
    CInitDialog::accept();
}
