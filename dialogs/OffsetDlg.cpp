/*
 * Lets the user enter an offset distance, a direction, a corner join and a miter limit.
 * OnInitDialog loads the four values from the profile and shows them in the unit given by m_nUnit,
 * which the caller sets beforehand. Clicks on the radio buttons update m_nDirection and m_nJoin at
 * once, while the two typed numbers are read only in accept. There both are checked before either
 * is stored, then SaveSettings writes all four and the dialog closes. The distance is held in
 * millimetres whatever unit is shown.
 */
#include "dialogs/OffsetDlg.h"

#include "common/NumberText.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/DocDialogPictures.h"
#include "dialogs/SeparatorText.h"
#include "platform/qt/ControlId.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

constexpr const char* kSection = "Option";
constexpr const char* kValueKey = "Offset Value";
constexpr const char* kDirectionKey = "Offset Direction";
constexpr const char* kJoinKey = "Offset Connect Type";
constexpr const char* kMiterKey = "Offset Miter Limit";
constexpr int kStoredParts = 10000; // the profile keeps ten-thousandths
constexpr int kMaxChars = 5;
// Keeps the stored integer in range: 99999 * 10000 is 999,990,000, below the 32-bit limit of
// 2,147,483,647. Without the cap, 99999 typed as inches would be about 2,539,975 mm, and its
// ten-thousandths would not fit.
constexpr double kMaxValue = 99999.0;
constexpr uint32_t kHigherThanId = 1613;

QLabel* PictureLabel(QWidget* pParent, const QImage& picture, int nId) {
    auto* pLabel = WithControlId(new QLabel(pParent), nId);
    pLabel->setPixmap(QPixmap::fromImage(WithoutWhite(picture)));
    return pLabel;
}

} // namespace

// The prompter and the profile are kept as references, so both must outlive the dialog.
COffsetDlg::COffsetDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile)
    : CInitDialog(pParent), m_prompter(prompter), m_profile(profile),
      m_pValue(WithControlId(new QLineEdit(this), IDC_VALUE)),
      m_pMiterLimit(WithControlId(new QLineEdit(this), IDC_MITER_LIMIT)),
      m_pUnit(WithControlId(new QLabel(QStringLiteral("mm"), this), IDC_UNIT)),
      m_pOutside(WithControlId(new QRadioButton(QStringLiteral("Outside"), this), IDC_OUTSIDE)),
      m_pInside(WithControlId(new QRadioButton(QStringLiteral("Inside"), this), IDC_INSIDE)),
      m_pMiter(WithControlId(new QRadioButton(QStringLiteral("Miter"), this), IDC_MITER)),
      m_pRound(WithControlId(new QRadioButton(QStringLiteral("Round"), this), IDC_ROUND)),
      m_pBevel(WithControlId(new QRadioButton(QStringLiteral("Bevel"), this), IDC_BEVEL)),
      m_pPicturePlace(WithControlId(new QWidget(this), IDC_MITER_PICTURE)),
      m_miterPicture(WithoutWhite(MiterLimitPicture())) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Offset"));
    m_pValue->setMaxLength(kMaxChars);
    m_pMiterLimit->setMaxLength(kMaxChars);
    // The place holder only keeps the picture's room in the layout; the dialog paints it.
    m_pPicturePlace->setFixedSize(kMiterPictureWidth, kMiterPictureHeight);

    auto* pDirection = new QGroupBox(QStringLiteral("Direction of Offset"), this);
    auto* pDirectionRows = new QVBoxLayout(pDirection);
    pDirectionRows->addWidget(m_pOutside);
    pDirectionRows->addWidget(m_pInside);
    // Direction and join each get their own button group, so a choice in one does not clear the
    // choice in the other.
    auto* pDirections = new QButtonGroup(this);
    pDirections->addButton(m_pOutside);
    pDirections->addButton(m_pInside);

    auto* pJoin = new QGroupBox(QStringLiteral("Method of Join"), this);
    auto* pJoinRows = new QGridLayout(pJoin);
    auto* pJoins = new QButtonGroup(this);
    int nRow = 0;
    // The rows run miter, round, bevel, while the stored numbers are miter 0, bevel 1, round 2.
    // Each button is therefore paired with its constant here, and the row number must not be used
    // as the join.
    for (auto [pButton, nJoin, nIconId] :
         {std::tuple{m_pMiter, kJoinMiter, IDC_MITER_ICON}, std::tuple{m_pRound, kJoinRound, IDC_ROUND_ICON},
          std::tuple{m_pBevel, kJoinBevel, IDC_BEVEL_ICON}}) {
        pJoinRows->addWidget(PictureLabel(pJoin, JoinMethodIcon(nJoin), nIconId), nRow, 0);
        pJoinRows->addWidget(pButton, nRow, 1);
        pJoins->addButton(pButton);
        const int nId = ControlIdOf(*pButton);
        connect(pButton, &QRadioButton::clicked, this, [this, nId] { OnJoinMethod(nId); });
        ++nRow;
    }
    // The clicked signal comes from the user and not from setChecked, so showing the loaded values
    // in OnInitDialog does not run these handlers.
    connect(m_pOutside, &QRadioButton::clicked, this, [this] { m_nDirection = 1; });
    connect(m_pInside, &QRadioButton::clicked, this, [this] { m_nDirection = -1; });

    auto* pValueLabel = new QLabel(QStringLiteral("Offset Value:"), this);
    pValueLabel->setBuddy(m_pValue);
    auto* pMiterLabel = new QLabel(QStringLiteral("Miter Limit Value:"), this);
    pMiterLabel->setBuddy(m_pMiterLimit);
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pValueLabel, 0, 0);
    pGrid->addWidget(m_pValue, 0, 1);
    pGrid->addWidget(m_pUnit, 0, 2);
    pGrid->addWidget(pDirection, 1, 0, 1, 3);
    pGrid->addWidget(pJoin, 2, 0, 1, 3);
    pGrid->addWidget(pMiterLabel, 3, 0);
    pGrid->addWidget(m_pMiterLimit, 3, 1, 1, 2);
    pGrid->addWidget(m_pPicturePlace, 4, 0, 1, 3, Qt::AlignCenter);
    pGrid->addWidget(pButtons, 0, 3, 5, 1, Qt::AlignTop);
    connect(pButtons, &QDialogButtonBox::accepted, this, &COffsetDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &COffsetDlg::reject);
}

// Replaces all four members, so values a caller put there earlier are lost. Stored integers are
// divided by 10000: 125000 reads as 12.5 mm, and the default miter limit 20000 as 2.0.
void COffsetDlg::LoadSettings() {
    const auto read = [this](const char* pszKey, int nDefault) {
        return m_profile.GetInt(ProfileScope::user, kSection, pszKey, nDefault);
    };
    m_dValue = read(kValueKey, 0) * (1.0 / kStoredParts);
    // The caller passes the direction and join on to the welding library as they are.
    m_nDirection = read(kDirectionKey, 1) == -1 ? -1 : 1;
    // The join numbers are 0 to 2 without gaps, so one range test covers them; a stored 7 becomes
    // the miter join.
    const int nJoin = read(kJoinKey, kJoinMiter);
    m_nJoin = nJoin >= kJoinMiter && nJoin <= kJoinRound ? nJoin : kJoinMiter;
    m_dMiterLimit = read(kMiterKey, 20000) * (1.0 / kStoredParts);
}

// The inverse of LoadSettings: the two lengths go back as ten-thousandths, so 12.5 is written as
// 125000, and the direction and join are written unscaled.
void COffsetDlg::SaveSettings() {
    m_profile.WriteInt(kSection, kValueKey, MulToInt(m_dValue, kStoredParts));
    m_profile.WriteInt(kSection, kDirectionKey, m_nDirection);
    m_profile.WriteInt(kSection, kJoinKey, m_nJoin);
    m_profile.WriteInt(kSection, kMiterKey, MulToInt(m_dMiterLimit, kStoredParts));
}

void COffsetDlg::OnInitDialog() {
    LoadSettings();
    const std::string strValue =
        m_nUnit == 1 ? FormatWithUserSeparator(TruncateToStep(MmToInch(m_dValue, 10000), 1000), 3)
                     : FormatWithUserSeparator(m_dValue, 2);
    m_pValue->setText(QString::fromStdString(strValue));
    // Replaces the "mm" the constructor put there with the text for the current unit.
    m_pUnit->setText(QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId)));
    (m_nDirection != -1 ? m_pOutside : m_pInside)->setChecked(true);
    (m_nJoin == kJoinBevel ? m_pBevel : m_nJoin == kJoinRound ? m_pRound : m_pMiter)->setChecked(true);
    // The miter limit is shown without conversion, since it does not depend on the unit.
    m_pMiterLimit->setText(QString::fromStdString(FormatWithUserSeparator(m_dMiterLimit, 2)));
}

void COffsetDlg::OnJoinMethod(int nId) {
    m_nJoin = nId == IDC_ROUND ? kJoinRound : nId == IDC_BEVEL ? kJoinBevel : kJoinMiter;
}

// Zero is accepted; strZero is only the text of the lower bound in the message. After the message
// is closed the focus goes to the refused field, so the user can correct it at once.
std::optional<double> COffsetDlg::ReadNonNegative(QLineEdit& field, const std::string& strZero) {
    bool bError = false;
    const double dValue = ParseNumberText(field.text().toStdString(), &bError);
    if (!bError && dValue >= 0.0)
        return dValue;
    m_prompter.MessageBoxIdArgs(kHigherThanId, {strZero}, PromptButtons::ok, PromptIcon::exclamation);
    FocusField(field);
    return std::nullopt;
}

// A refusal of either field returns before any member or profile value is changed, and the dialog
// stays open. The offset is checked first, so with two bad fields only that one is reported.
void COffsetDlg::accept() {
    std::optional<double> value =
        ReadNonNegative(*m_pValue, FormatWithUserSeparator(0.0, m_nUnit == 1 ? 2 : 3));
    if (!value)
        return;
    if (m_nUnit == 1)
        *value = InchToMm(*value, 100000);
    const std::optional<double> limit = ReadNonNegative(*m_pMiterLimit, FormatWithUserSeparator(0.0, 2));
    if (!limit)
        return;
    // The cap applies after the inch conversion, so it limits millimetres in both units. A larger
    // entry is reduced without a message.
    m_dValue = std::min(*value, kMaxValue);
    m_dMiterLimit = *limit;
    SaveSettings();
    QDialog::accept();
}

// The picture is drawn on the dialog itself, beneath the empty place holder. pos() is relative to
// the parent widget, so the place holder must stay a direct child of the dialog; inside a group
// box the picture would land in the wrong spot.
void COffsetDlg::paintEvent(QPaintEvent* pEvent) {
    CInitDialog::paintEvent(pEvent);
    QPainter painter(this);
    painter.drawImage(m_pPicturePlace->pos(), m_miterPicture);
}
