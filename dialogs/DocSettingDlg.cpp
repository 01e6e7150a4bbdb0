/*
 * Edits a document's paper, orientation, registration marks and carrier sheet directly in the
 * dialog's members. The paper list joins three groups in a fixed order: the table's papers for the
 * model, the user sizes and at times the document's own size. A row number means the same entry in
 * the combo box and in EntryAt. A change of paper first updates m_paper; the carrier box, the
 * margin box and the size fields are then worked out from it. Several members change as the user
 * clicks, before OK, so their values count only once the dialog is accepted.
 */
#include "dialogs/DocSettingDlg.h"

#include "common/DecimalSeparator.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/DocDialogPictures.h"
#include "dialogs/SeparatorText.h"
#include "dialogs/UserPaperDlg.h"
#include "output/PaperSizeList.h"
#include "output/PaperTable.h"
#include "output/PlotterModels.h"
#include "platform/qt/ControlId.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

constexpr int kMaxSizeChars = 16;
constexpr uint32_t kCarrierAreaId = 1171;
constexpr uint32_t kMarginMmId = 1218;
constexpr uint32_t kMarginInchId = 1219;

bool IsOneOf(int nModel, std::initializer_list<int> models) {
    return std::find(models.begin(), models.end(), nModel) != models.end();
}

// The models whose carrier sheet is a choice that can take the list over.
bool IsCarrierChoiceModel(int nModel) {
    return IsOneOf(nModel, {101, 102, 202});
}

// The models that have a carrier sheet at all.
bool HasCarrierSheet(int nModel) {
    return (nModel >= 101 && nModel <= 106) || IsOneOf(nModel, {202, 204, 205});
}

QLabel* IconLabel(QWidget* pParent, const QImage& icon, int nId) {
    auto* pLabel = WithControlId(new QLabel(pParent), nId);
    pLabel->setPixmap(QPixmap::fromImage(WithoutWhite(icon)));
    return pLabel;
}

} // namespace

CDocSettingDlg::CDocSettingDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_pPaper(WithControlId(new QComboBox(this), IDC_PAPER)),
      m_pValidArea(WithControlId(new QLabel(QStringLiteral("&Valid Area:"), this), IDC_VALID_AREA)),
      m_pAcross(WithControlId(new QLineEdit(this), IDC_ACROSS)),
      m_pDown(WithControlId(new QLineEdit(this), IDC_DOWN)),
      m_pUnit(WithControlId(new QLabel(this), IDC_UNIT)),
      m_pUserSize(
          WithControlId(new QPushButton(QStringLiteral("&Specify User Size..."), this), IDC_USER_SIZE)),
      m_pPortrait(WithControlId(new QRadioButton(QStringLiteral("&Portrait"), this), IDC_PORTRAIT)),
      m_pLandscape(WithControlId(new QRadioButton(QStringLiteral("&Landscape"), this), IDC_LANDSCAPE)),
      m_pRegMarks(
          WithControlId(new QCheckBox(QStringLiteral("Use &Registration Marks"), this), IDC_REG_MARKS)),
      m_pCarrier(WithControlId(new QCheckBox(QStringLiteral("&Use Carrier Sheet"), this), IDC_CARRIER)),
      m_pMarginExpansion(
          WithControlId(new QCheckBox(QStringLiteral("Margin Expansion"), this), IDC_MARGIN_EXPANSION)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Document Settings"));
    for (QLineEdit* pSide : {m_pAcross, m_pDown}) {
        pSide->setAlignment(Qt::AlignRight);
        pSide->setMaxLength(kMaxSizeChars);
        pSide->setEnabled(false);
    }
    // The expansion is not offered; its flag passes through.
    m_pMarginExpansion->setEnabled(false);
    m_pMarginExpansion->hide();
    auto* pPaperLabel = new QLabel(QStringLiteral("&Document Size:"), this);
    pPaperLabel->setBuddy(m_pPaper);

    auto* pOrientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* pOrientationGrid = new QGridLayout(pOrientation);
    pOrientationGrid->addWidget(IconLabel(pOrientation, OrientationIcon(false), IDC_PORTRAIT_ICON), 0, 0);
    pOrientationGrid->addWidget(m_pPortrait, 0, 1);
    pOrientationGrid->addWidget(IconLabel(pOrientation, OrientationIcon(true), IDC_LANDSCAPE_ICON), 1, 0);
    pOrientationGrid->addWidget(m_pLandscape, 1, 1);
    m_pPortrait->setParent(pOrientation);
    m_pLandscape->setParent(pOrientation);
    auto* pOrientations = new QButtonGroup(this);
    pOrientations->addButton(m_pPortrait);
    pOrientations->addButton(m_pLandscape);

    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pPaperLabel, 0, 0);
    pGrid->addWidget(m_pPaper, 0, 1, 1, 4);
    m_pValidArea->setBuddy(m_pAcross);
    pGrid->addWidget(m_pValidArea, 1, 0);
    pGrid->addWidget(m_pAcross, 1, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("x"), this), 1, 2);
    pGrid->addWidget(m_pDown, 1, 3);
    pGrid->addWidget(m_pUnit, 1, 4);
    pGrid->addWidget(m_pUserSize, 2, 1, 1, 4);
    pGrid->addWidget(pOrientation, 3, 0, 1, 5);
    pGrid->addWidget(m_pRegMarks, 4, 0, 1, 5);
    pGrid->addWidget(m_pCarrier, 5, 0, 1, 5);
    pGrid->addWidget(m_pMarginExpansion, 6, 0, 1, 5);
    pGrid->addWidget(pButtons, 0, 5, 7, 1, Qt::AlignTop);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CDocSettingDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDocSettingDlg::reject);
    // These signals fire for the user's own actions and not for setCurrentIndex or setChecked, so
    // filling the list or setting a box from code does not run the handlers.
    connect(m_pPaper, &QComboBox::activated, this, [this] { OnPaperChange(); });
    connect(m_pUserSize, &QPushButton::clicked, this, [this] { OnSpecifyUserSize(); });
    connect(m_pRegMarks, &QCheckBox::clicked, this, [this] { UpdateMarginExpansion(); });
    connect(m_pMarginExpansion, &QCheckBox::clicked, this,
            [this] { m_bMarginExpansion = m_pMarginExpansion->isChecked() ? 1 : 0; });
    connect(m_pCarrier, &QCheckBox::clicked, this, [this] { OnCarrierSheet(); });
    connect(m_pPortrait, &QRadioButton::clicked, this, [this] { OnOrientation(IDC_PORTRAIT); });
    connect(m_pLandscape, &QRadioButton::clicked, this, [this] { OnOrientation(IDC_LANDSCAPE); });
}

// The list depends on the model and on the carrier flag, so it must be rebuilt when the flag
// changes, and the row numbers of the user sizes shift with its length.
void CDocSettingDlg::BuildListedPapers() {
    m_listed.clear();
    const CPaperTable table;
    for (int i = 0; i < table.GetCount(); ++i) {
        if (!table.IsListed(i, m_nPlotterModel, m_bCarrierSheet == 1))
            continue;
        CPaperSize size;
        size.m_nId = table.GetNameId(i);
        size.m_strName = LoadString(uint32_t(size.m_nId));
        size.m_nWidth = table.GetWidth(i);
        size.m_nHeight = table.GetHeight(i);
        m_listed.push_back(size);
    }
}

int CDocSettingDlg::EntryCount() const {
    return int(m_listed.size()) + kUserSizeCount + (m_bOwnSizeListed ? 1 : 0);
}

// nIndex must not be negative. With 6 listed papers, rows 0 to 5 come from m_listed, row 6 is the
// first user size, and a row past the user sizes gives the own size, whether or not it is listed.
CPaperSize CDocSettingDlg::EntryAt(int nIndex) const {
    const int nListed = int(m_listed.size());
    if (nIndex < nListed)
        return m_listed[size_t(nIndex)];
    if (nIndex >= nListed + kUserSizeCount)
        return m_ownSize;
    CPaperSize size = m_userSizes[size_t(nIndex - nListed)];
    // A user size without a name of its own goes by its id's text.
    if (size.m_strName.empty())
        size.m_strName = LoadString(uint32_t(size.m_nId));
    return size;
}

// A new document is matched by paper id, an existing one by name. The last match wins, so a user
// size with the same name as a listed paper is preferred. The own size is left out, and -1 means
// no match.
int CDocSettingDlg::MatchingEntry() const {
    int nFound = -1;
    for (int i = 0; i < int(m_listed.size()) + kUserSizeCount; ++i) {
        const CPaperSize entry = EntryAt(i);
        if (m_bNewDocument ? entry.m_nId == m_nPaperId : entry.m_strName == m_paper.m_strName)
            nFound = i;
    }
    return nFound;
}

// Compares the stored hundredths of a millimetre exactly and takes the first match. The sides are
// not swapped, so 21000 by 29700 does not match 29700 by 21000.
int CDocSettingDlg::EntryOfSameSize() const {
    for (int i = 0; i < int(m_listed.size()) + kUserSizeCount; ++i) {
        const CPaperSize entry = EntryAt(i);
        if (entry.m_nWidth == m_paper.m_nWidth && entry.m_nHeight == m_paper.m_nHeight)
            return i;
    }
    return -1;
}

int CDocSettingDlg::CarrierRow() const {
    int nRow = -1;
    for (int i = 0; i < int(m_listed.size()); ++i)
        if (m_listed[size_t(i)].m_nId == CPaperTable::kCarrierSheetNameId)
            nRow = i;
    return nRow;
}

bool CDocSettingDlg::IsCarrierForced() const {
    return IsCarrierChoiceModel(m_nPlotterModel) && m_bCarrierSheet != 0;
}

// Sets m_paper from the members alone, without reading or filling a control, so it does not need
// the dialog to be shown. An id that no entry has falls back to row 0, and m_nPaperId stays as it
// was even when the carrier row takes over.
void CDocSettingDlg::SelectCurrentPaper() {
    BuildListedPapers();
    int nSelected = 0;
    for (int i = 0; i < EntryCount(); ++i)
        if (EntryAt(i).m_nId == m_nPaperId)
            nSelected = i;
    // The carrier sheet takes the page over, as the dialog's list shows it.
    if (IsCarrierForced() && CarrierRow() >= 0)
        nSelected = CarrierRow();
    m_paper = EntryAt(nSelected);
}

// Refills the combo box and picks a row. The initial call looks for the document's paper; a later
// call keeps the row number that is current, so a caller that wants another row must set it first.
// m_listed must already be built, because row numbers are counted from its length.
void CDocSettingDlg::FillPaperList(bool bInitial) {
    int nKept = 0;
    if (!bInitial) {
        // Read before the list is cleared below, which would lose both the row and its id. No
        // selection, -1, counts as row 0.
        nKept = std::max(0, m_pPaper->currentIndex());
        m_nPaperId = m_pPaper->itemData(nKept).toInt();
    }
    int nSelected = m_bNewDocument ? 0 : -1;
    if (const int nMatch = MatchingEntry(); nMatch >= 0)
        nSelected = nMatch;
    if (!bInitial) {
        nSelected = nKept;
    } else if (nSelected < 0) {
        nSelected = EntryOfSameSize();
        // A size that no entry has stays the document's own, after the user sizes, rather than
        // taking the place of one of them.
        if (nSelected < 0) {
            m_bOwnSizeListed = true;
            m_ownSize = m_paper;
            nSelected = int(m_listed.size()) + kUserSizeCount;
        }
    }
    const bool bForced = IsCarrierForced();
    if (bForced && CarrierRow() >= 0)
        nSelected = CarrierRow();
    m_pPaper->clear();
    for (int i = 0; i < EntryCount(); ++i) {
        const CPaperSize entry = EntryAt(i);
        m_pPaper->addItem(QString::fromStdString(entry.m_strName), entry.m_nId);
    }
    // A kept row may lie past the end of a list that has become shorter: row 12 of 10 entries
    // becomes row 9.
    SelectEntry(std::min(nSelected, EntryCount() - 1));
    m_pPaper->setEnabled(!bForced);
}

void CDocSettingDlg::SelectEntry(int nIndex) {
    m_pPaper->setCurrentIndex(nIndex);
    m_paper = EntryAt(nIndex);
}

void CDocSettingDlg::ShowPaperSize() {
    m_pValidArea->setEnabled(false);
    m_pValidArea->hide();
    // Sizes are stored in hundredths of a millimetre: 21000 is 210 mm.
    const auto side = [this](int32_t nHundredths) {
        const double dMm = nHundredths / 100.0;
        return QString::fromStdString(FormatWithUserSeparator(m_nUnit == 1 ? MmToInch(dMm, 10000) : dMm, 2));
    };
    // Only the display is turned; m_paper keeps its sides. A paper of 21000 by 29700 in landscape
    // shows 297 across and 210 down.
    const bool bLandscape = m_nOrientation != 0;
    m_pAcross->setText(side(bLandscape ? m_paper.m_nHeight : m_paper.m_nWidth));
    m_pDown->setText(side(bLandscape ? m_paper.m_nWidth : m_paper.m_nHeight));
    m_pAcross->setEnabled(false);
    m_pDown->setEnabled(false);
    m_pUnit->setText(QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId)));
}

// Works from m_paper, which must be current. A carrier-only model is fixed to on; otherwise a
// paper that fits leaves the box to the user, and one that does not fit locks it off.
void CDocSettingDlg::UpdateCarrierSheet() {
    if (IsCarrierOnlyModel(m_nPlotterModel)) {
        m_bCarrierSheet = 1;
        m_pCarrier->setChecked(true);
        m_pCarrier->setEnabled(false);
        return;
    }
    if (CPaperSizeList().FitsCarrierSheet(m_paper.m_nWidth, m_paper.m_nHeight)) {
        m_pCarrier->setEnabled(true);
        m_pCarrier->setChecked(m_bCarrierSheet == 1);
        return;
    }
    m_pCarrier->setEnabled(false);
    m_pCarrier->setChecked(false);
    if (HasCarrierSheet(m_nPlotterModel))
        m_bCarrierSheet = 0;
}

// Reads the registration box and m_paper, so both must be current. When the conditions fail the
// box shows unchecked, but m_bMarginExpansion keeps its value.
void CDocSettingDlg::UpdateMarginExpansion() {
    const bool bOffered =
        m_pRegMarks->isChecked() && CPaperSizeList().ExceedsA3(m_paper.m_nWidth, m_paper.m_nHeight);
    m_pMarginExpansion->setEnabled(bOffered);
    m_pMarginExpansion->setChecked(bOffered && m_bMarginExpansion == 1);
}

void CDocSettingDlg::OnInitDialog() {
    // The papers come first, because FillPaperList counts its rows from them, and it in turn sets
    // the m_paper that the calls after it measure.
    BuildListedPapers();
    FillPaperList(true);
    ShowPaperSize();
    m_nOrientationRadio = m_nOrientation != 0 ? 1 : 0;
    (m_nOrientationRadio == 1 ? m_pLandscape : m_pPortrait)->setChecked(true);
    UpdateCarrierSheet();
    std::string strMargin = LoadString(m_nUnit == 1 ? kMarginInchId : kMarginMmId);
    if (m_nUnit == 1)
        std::replace_if(
            strMargin.begin(), strMargin.end(), [](char c) { return c == '.' || c == ','; },
            GetDecimalSeparator());
    m_pMarginExpansion->setText(QString::fromStdString(strMargin));
    m_pRegMarks->setChecked(m_bRegMarks != 0);
    UpdateMarginExpansion();
    // Comes after UpdateCarrierSheet, which may have cleared the flag.
    if (IsCarrierChoiceModel(m_nPlotterModel))
        m_pUserSize->setEnabled(m_bCarrierSheet == 0);
}

void CDocSettingDlg::OnPaperChange() {
    const int nIndex = std::max(0, m_pPaper->currentIndex());
    m_nPaperId = m_pPaper->itemData(nIndex).toInt();
    m_paper = EntryAt(nIndex);
    UpdateCarrierSheet();
    UpdateMarginExpansion();
    ShowPaperSize();
}

void CDocSettingDlg::OnOrientation(int nId) {
    const int nRadio = nId == IDC_LANDSCAPE ? 1 : 0;
    // A click on the button that is already chosen changes nothing; a stored orientation other
    // than 0 or 1 therefore stays as it is until the other button is picked.
    if (m_nOrientationRadio == nRadio)
        return;
    m_nOrientationRadio = m_nOrientation = nRadio;
    ShowPaperSize();
}

void CDocSettingDlg::OnCarrierSheet() {
    m_bCarrierSheet = m_pCarrier->isChecked() ? 1 : 0;
    if (!IsCarrierChoiceModel(m_nPlotterModel))
        return;
    // The carrier sheet's row enters or leaves the list: switched on it is chosen and the list
    // locked, switched off the first size is.
    BuildListedPapers();
    m_pPaper->setCurrentIndex(0);
    FillPaperList(m_bCarrierSheet == 1);
    ShowPaperSize();
    m_pUserSize->setEnabled(m_bCarrierSheet == 0);
}

void CDocSettingDlg::OnSpecifyUserSize() {
    const int nListed = int(m_listed.size());
    const int nUser = m_pPaper->currentIndex() - nListed;
    CUserPaperDlg dialog(this, m_prompter);
    // The dialog works on copies, so cancelling leaves the user sizes unchanged.
    std::copy(m_userSizes.begin(), m_userSizes.end(), dialog.m_sizes.begin());
    // Rows from the table give a negative number and the document's own size gives kUserSizeCount;
    // both open the dialog on the first user size. With 6 listed papers, row 8 gives user size 2,
    // counted from 0.
    dialog.m_nSel = nUser >= 0 && nUser < kUserSizeCount ? nUser : 0;
    dialog.m_nUnit = m_nUnit;
    dialog.m_nModel = m_nPlotterModel;
    dialog.m_bCarrier = m_bCarrierSheet != 0;
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::copy(dialog.m_sizes.begin(), dialog.m_sizes.end(), m_userSizes.begin());
    // The chosen row must be current before the refill, because FillPaperList(false) keeps the
    // current row. The refill then shows changed names and loads the new size into m_paper.
    m_pPaper->setCurrentIndex(nListed + dialog.m_nSel);
    FillPaperList(false);
    ShowPaperSize();
    UpdateCarrierSheet();
    UpdateMarginExpansion();
    repaint();
}

void CDocSettingDlg::accept() {
    // The message only informs: the dialog still closes, with the carrier flag set.
    if (HasCarrierSheet(m_nPlotterModel) && m_bCarrierSheet == 1 &&
        !CPaperSizeList().FitsCarrierSheet(m_paper.m_nWidth, m_paper.m_nHeight))
        m_prompter.MessageBoxId(kCarrierAreaId, PromptButtons::ok, PromptIcon::none);
    m_bRegMarks = m_pRegMarks->isChecked() ? 1 : 0;
    QDialog::accept();
}
