/*
 * Edits a frame's position, size and angle as text in millimetres or inches, while the stored
 * values stay in millimetres. OnSetActive writes the members into the fields and OnKillActive
 * parses, checks and stores them, so values, page size, unit and mode flags must be set before the
 * first. In between, editing one size can rewrite the other through a ratio taken from the shown
 * texts.
 */
#include "dialogs/PropertiesPositionPage.h"

#include "common/NumberText.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kMaxChars = 10;
constexpr double kLowestPosition = -5000.0;
constexpr double kBeyondPage = 5000.0;
constexpr double kMaxAngle = 360.0;
constexpr double kMinFrameSize = 1.0;
constexpr uint32_t kRangeInchPositionId = 1611;
constexpr uint32_t kRangeAngleId = 1610;

// How far past the page side a position or size may reach.
double ReachOf(double dPageSide) {
    // Adding 0.05 before cutting to tenths rounds the side to the nearest tenth: 209.97 gives
    // 210.0 and a reach of 5210.0 mm.
    return TruncateToStep(dPageSide + 0.05, 10) + kBeyondPage;
}

} // namespace

CPropertiesPositionPage::CPropertiesPositionPage(QWidget* pParent, CPrompter& prompter)
    : QWidget(pParent), m_prompter(prompter), m_pX(WithControlId(new QLineEdit(this), IDC_X)),
      m_pY(WithControlId(new QLineEdit(this), IDC_Y)),
      m_pWidth(WithControlId(new QLineEdit(this), IDC_WIDTH)),
      m_pHeight(WithControlId(new QLineEdit(this), IDC_HEIGHT)),
      m_pAngle(WithControlId(new QLineEdit(this), IDC_ANGLE)),
      m_pProportion(WithControlId(new QCheckBox(QStringLiteral("Hold a&spect ratio"), this), IDC_PROPORTION)),
      m_pAngleLabel(new QLabel(QStringLiteral("Angle of &Rotation:"), this)),
      m_pAngleUnit(WithControlId(new QLabel(QStringLiteral("degrees"), this), IDC_ANGLE_UNIT)) {
    SetControlId(*this, kPageId);
    setWindowTitle(QStringLiteral("Position"));
    // Collects the unit label in m_unitLabels, through which ShowValues writes the unit's name.
    // The angle row is built without it, so its unit stays degrees.
    const auto addRow = [this](QGridLayout& grid, int nRow, const char* pszLabel, QLineEdit* pField,
                               int nUnitId) {
        auto* pLabel = new QLabel(QString::fromLatin1(pszLabel), this);
        pLabel->setBuddy(pField);
        pField->setMaxLength(kMaxChars);
        auto* pUnit = WithControlId(new QLabel(this), nUnitId);
        m_unitLabels.push_back(pUnit);
        grid.addWidget(pLabel, nRow, 0);
        grid.addWidget(pField, nRow, 1);
        grid.addWidget(pUnit, nRow, 2);
    };
    auto* pPosition = new QGroupBox(QStringLiteral("Position"), this);
    auto* pPositionGrid = new QGridLayout(pPosition);
    addRow(*pPositionGrid, 0, "&X Coordinate:", m_pX, IDC_X_UNIT);
    addRow(*pPositionGrid, 1, "&Y Coordinate:", m_pY, IDC_Y_UNIT);
    auto* pSize = new QGroupBox(QStringLiteral("Size"), this);
    auto* pSizeGrid = new QGridLayout(pSize);
    addRow(*pSizeGrid, 0, "&Width:", m_pWidth, IDC_WIDTH_UNIT);
    addRow(*pSizeGrid, 1, "&Height:", m_pHeight, IDC_HEIGHT_UNIT);
    pSizeGrid->addWidget(m_pProportion, 2, 0, 1, 3);
    m_pAngleLabel->setBuddy(m_pAngle);
    m_pAngle->setMaxLength(kMaxChars);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pPosition, 0, 0, 1, 3);
    pGrid->addWidget(pSize, 1, 0, 1, 3);
    pGrid->addWidget(m_pAngleLabel, 2, 0);
    pGrid->addWidget(m_pAngle, 2, 1);
    pGrid->addWidget(m_pAngleUnit, 2, 2);

    // setChecked sends no clicked, but setText does send textChanged, so the size handlers also
    // run when the program writes a size; m_bSizeGuard holds them off.
    connect(m_pProportion, &QCheckBox::clicked, this, [this] { OnProportion(); });
    connect(m_pWidth, &QLineEdit::textChanged, this, [this] { OnSizeEdited(true); });
    connect(m_pHeight, &QLineEdit::textChanged, this, [this] { OnSizeEdited(false); });
}

void CPropertiesPositionPage::OnSetActive() {
    ShowValues();
}

// Rounds where positionText in ShowValues truncates: 12.37 mm reads 12.4 as a size but 12.3 as a
// position.
std::string CPropertiesPositionPage::SizeText(double dMm) const {
    return m_nUnit == 1 ? FormatWithUserSeparator(RoundToStep(MmToInch(dMm, 10000), 1000), 3)
                        : FormatWithUserSeparator(RoundToStep(dMm, 10), 1);
}

void CPropertiesPositionPage::ShowValues() {
    const auto positionText = [this](double dMm) {
        return m_nUnit == 1 ? FormatWithUserSeparator(TruncateToStep(MmToInch(dMm, 10000), 1000), 3)
                            : FormatWithUserSeparator(TruncateToStep(dMm, 10), 1);
    };
    // A proportion still on from an earlier showing would otherwise recompute one size from the
    // other while both are being replaced.
    m_bSizeGuard = true;
    m_pX->setText(QString::fromStdString(positionText(m_dX)));
    m_pY->setText(QString::fromStdString(positionText(m_dY)));
    m_pWidth->setText(QString::fromStdString(SizeText(m_dWidth)));
    m_pHeight->setText(QString::fromStdString(SizeText(m_dHeight)));
    m_bSizeGuard = false;
    const QString strUnit = QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId));
    for (QLabel* pUnit : m_unitLabels)
        pUnit->setText(strUnit);

    // The flag is cleared along with the box because OnProportion only toggles it and relies on
    // the two starting out equal.
    m_bProportion = false;
    m_pProportion->setChecked(false);
    // The ratio is taken from the shown text, so it fits what the user sees: 40.0 wide and 30.0
    // high give 0.75. Neither may be 0, since OnSizeEdited also divides by the ratio.
    const double dShownWidth = ParseNumberText(m_pWidth->text().toStdString());
    const double dShownHeight = ParseNumberText(m_pHeight->text().toStdString());
    // A size shown as 0 has no proportion to keep.
    const bool bProportional = !m_bSingleLine && dShownWidth != 0.0 && dShownHeight != 0.0;
    m_pProportion->setEnabled(bProportional);
    if (bProportional)
        m_dRatio = dShownHeight / dShownWidth;

    m_pAngle->setText(m_bAngleEnabled
                          ? QString::fromStdString(FormatWithUserSeparator(TruncateToStep(m_dAngle, 1000), 2))
                          : QString());
    for (QWidget* pControl : std::initializer_list<QWidget*>{m_pAngleLabel, m_pAngle, m_pAngleUnit})
        pControl->setEnabled(m_bAngleEnabled);
}

// Switching on fits the height to the width at once; switching off leaves both texts as they are.
void CPropertiesPositionPage::OnProportion() {
    m_bProportion = !m_bProportion;
    if (m_bProportion)
        OnSizeEdited(true);
}

// With a ratio of 0.75 a width of 60 sets the height to 45.0, and a height of 60 sets the width to
// 80.0. Text that does not parse leaves the other field alone.
void CPropertiesPositionPage::OnSizeEdited(bool bWidthEdited) {
    if (!m_bProportion || m_bSizeGuard)
        return;
    QLineEdit& source = bWidthEdited ? *m_pWidth : *m_pHeight;
    QLineEdit& target = bWidthEdited ? *m_pHeight : *m_pWidth;
    bool bError = false;
    const double dSource = ParseNumberText(source.text().toStdString(), &bError);
    if (bError)
        return;
    const double dTarget = bWidthEdited ? dSource * m_dRatio : dSource / m_dRatio;
    const std::string strTarget = m_nUnit == 1 ? FormatWithUserSeparator(TruncateToStep(dTarget, 1000), 3)
                                               : FormatWithUserSeparator(TruncateToStep(dTarget, 10), 1);
    // Without the guard the new text would call this handler for the other field, which would
    // rewrite the one being typed in.
    m_bSizeGuard = true;
    target.setText(QString::fromStdString(strTarget));
    m_bSizeGuard = false;
}

// Inches are cut to thousandths before the conversion, so 1.0006 counts as 1.000; ParseSize rounds
// them, and the same text counts as 1.001. Both cut millimetres to tenths.
std::optional<double> CPropertiesPositionPage::ParsePosition(QLineEdit& field) const {
    bool bError = false;
    const double dValue = ParseNumberText(field.text().toStdString(), &bError);
    if (bError)
        return std::nullopt;
    return m_nUnit == 1 ? TruncateToStep(InchToMm(TruncateToStep(dValue, 1000), 10000), 10000)
                        : TruncateToStep(dValue, 10);
}

std::optional<double> CPropertiesPositionPage::ParseSize(QLineEdit& field) const {
    bool bError = false;
    const double dValue = ParseNumberText(field.text().toStdString(), &bError);
    if (bError)
        return std::nullopt;
    return m_nUnit == 1 ? TruncateToStep(InchToMm(RoundToStep(dValue, 1000), 10000), 10000)
                        : TruncateToStep(dValue, 10);
}

void CPropertiesPositionPage::RefuseRange(QLineEdit& field, double dLowMm, double dHighMm) {
    if (m_nUnit == 1) {
        const auto inches = [](double dMm) {
            return FormatWithUserSeparator(TruncateToStep(MmToInch(dMm, 1000), 1000), 3);
        };
        m_prompter.MessageBoxIdArgs(kRangeInchPositionId, {inches(dLowMm), inches(dHighMm)},
                                    PromptButtons::ok, PromptIcon::exclamation);
    } else {
        m_prompter.MessageBoxIdArgs(kRangeMmId,
                                    {FormatWithUserSeparator(dLowMm, 1), FormatWithUserSeparator(dHighMm, 1)},
                                    PromptButtons::ok, PromptIcon::exclamation);
    }
    FocusField(field);
}

// dStored changes only when the value passes, so a refused field keeps its former number. The
// empty case must be tested before the optional is read.
bool CPropertiesPositionPage::CheckPosition(QLineEdit& field, double dPageSide, double& dStored) {
    const double dReach = ReachOf(dPageSide);
    const std::optional<double> value = ParsePosition(field);
    if (!value || *value < kLowestPosition || *value > dReach) {
        RefuseRange(field, kLowestPosition, dReach);
        return false;
    }
    dStored = *value;
    return true;
}

bool CPropertiesPositionPage::CheckSize(QLineEdit& field, double dPageSide, double dOtherSize,
                                        double& dStored) {
    const double dReach = ReachOf(dPageSide);
    const std::optional<double> value = ParseSize(field);
    if (!value || *value < -dReach || *value > dReach) {
        RefuseRange(field, -dReach, dReach);
        return false;
    }
    // A size that is not taken still returns true, so the page may close and the former size
    // stays. Zero counts only for a single line whose other size is not 0; frame mode replaces
    // that rule, so 0.5 is dropped while -1.0 is kept.
    bool bTaken = *value != 0.0 || (m_bSingleLine && dOtherSize != 0.0);
    if (m_bFrameMode)
        bTaken = *value <= -kMinFrameSize || *value >= kMinFrameSize;
    if (bTaken)
        dStored = *value;
    return true;
}

bool CPropertiesPositionPage::CheckAngle() {
    // A disabled angle passes unread, since ShowValues left its field empty, and m_dAngle stays as
    // it was.
    if (!m_bAngleEnabled)
        return true;
    bool bError = false;
    const double dValue = TruncateToStep(ParseNumberText(m_pAngle->text().toStdString(), &bError), 100);
    if (bError || dValue < -kMaxAngle || dValue > kMaxAngle) {
        m_prompter.MessageBoxIdArgs(
            kRangeAngleId, {FormatWithUserSeparator(-kMaxAngle, 2), FormatWithUserSeparator(kMaxAngle, 2)},
            PromptButtons::ok, PromptIcon::exclamation);
        FocusField(*m_pAngle);
        return false;
    }
    m_dAngle = dValue;
    return true;
}

// On a turned page of 210 by 297 mm, X and width are checked against 297, Y and height against
// 210. The order matters for a single line outside frame mode: width is judged against the old
// height, height against the width just stored. With 20 by 20 stored, typing 0 for both takes the
// width and keeps the height at 20.
bool CPropertiesPositionPage::OnKillActive() {
    const double dAcross = m_bPageTurned ? m_dPageHeight : m_dPageWidth;
    const double dDown = m_bPageTurned ? m_dPageWidth : m_dPageHeight;
    return CheckPosition(*m_pX, dAcross, m_dX) && CheckPosition(*m_pY, dDown, m_dY) &&
           CheckSize(*m_pWidth, dAcross, m_dHeight, m_dWidth) &&
           CheckSize(*m_pHeight, dDown, m_dWidth, m_dHeight) && CheckAngle();
}
