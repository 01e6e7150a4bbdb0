/*
 * Edits rotation, media feed, tiling and cut lines in the caller's records, shaped by the plotter
 * model and by whether registration marks are in use, both fixed at construction. If m_pProfile
 * and m_pMediaFiles are used, they have to be set before OnInitDialog, which loads the controls
 * and decides whether the cut-line button works. After that, clicks change the record first and
 * the Update methods copy it back to the controls under m_bGuard. Tile edits are checked silently
 * as they are typed, while the feed length waits for ValidateFeed. Cut lines are edited on a copy
 * in a separate dialog.
 */
#include "dialogs/OutPageCuttingDlg.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/CutLineDlg.h"
#include "dialogs/DashLineDlg.h"
#include "output/CutLineSettings.h"
#include "output/OutputSettings.h"
#include "output/PlotterModels.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

constexpr int kMaxFieldChars = 10;
constexpr int32_t kMaxFeedLength = 1600000;
// 50 mm in 1/100 mm: the least tile side the check accepts, and the mark below which a stored side
// counts as not set.
constexpr int32_t kMinTileSide = 5000;
// The names of the four rotations have consecutive ids in the order of kRotations, so 180 degrees
// is string 1010.
constexpr uint32_t kFirstRotationNameId = 1008;
constexpr int32_t kRotations[] = {0, 90, 180, 270};

// The longest tile across and along the feed, upright.
struct CTileLimits {
    int32_t nAcross;
    int32_t nAlong;
};

// The limits are in 1/100 mm, so a small cutter takes tiles up to 210 mm by 1 m. ValidateTiling
// swaps the two for landscape.
CTileLimits TileLimits(int nModel) {
    if (IsSmallCutterModel(nModel))
        return {21000, 100000};
    if (Is500SeriesModel(nModel))
        return {121300, 1600000};
    return {152400, 1600000};
}

QLineEdit* NumberEdit(QWidget* pParent, int nId) {
    auto* pEdit = WithControlId(new QLineEdit(pParent), nId);
    pEdit->setMaxLength(kMaxFieldChars);
    return pEdit;
}

// Shown and enabled together.
void ShowControl(QWidget& control, bool bShow) {
    control.setVisible(bShow);
    control.setEnabled(bShow);
}

} // namespace

COutPageCuttingDlg::COutPageCuttingDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings,
                                       CCutLineSettings& cutLines, int nUnit, int nModel, bool bUseRegMarks)
    : COutPage(tab, prompter, settings, nUnit), m_cutLines(cutLines), m_nModel(nModel),
      m_bUseRegMarks(bUseRegMarks), m_pRotation(WithControlId(new QComboBox(this), IDC_ROTATE)),
      m_pFeedGroup(WithControlId(new QGroupBox(this), IDC_FEED_GROUP)),
      m_pFeed(WithControlId(new QCheckBox(QStringLiteral("&Feed Media"), this), IDC_FEED)),
      m_pFeedStart(
          WithControlId(new QRadioButton(QStringLiteral("From the &Start Point"), this), IDC_FEED_START)),
      m_pFeedEnd(WithControlId(new QRadioButton(QStringLiteral("From the E&nd Point"), this), IDC_FEED_END)),
      m_pFeedLength(NumberEdit(this, IDC_FEED_LENGTH)),
      m_pEject(WithControlId(new QCheckBox(QStringLiteral("Eject &Media"), this), IDC_EJECT)),
      m_pOverrun(WithControlId(new QCheckBox(QStringLiteral("Preve&nt Overruns"), this), IDC_OVERRUN)),
      m_pTiling(WithControlId(new QCheckBox(QStringLiteral("&Tiling"), this), IDC_TILING)),
      m_pTileWidth(NumberEdit(this, IDC_TILE_WIDTH)), m_pTileLength(NumberEdit(this, IDC_TILE_LENGTH)),
      m_pOverlap(NumberEdit(this, IDC_OVERLAP)),
      m_pCutLines(
          WithControlId(new QPushButton(QStringLiteral("&Cutline Settings..."), this), IDC_CUT_LINES)) {
    SetControlId(*this, kDialogId);
    // The radios choose among themselves only; the page's other check boxes are no radios.
    m_pFeedStart->setAutoExclusive(false);
    // Without exclusion a click on the radio that is already on switches it off, so SetFeedFrom
    // sets both again after a click.
    m_pFeedEnd->setAutoExclusive(false);
    auto* pGrid = new QGridLayout(this);
    const auto label = [this](const char* pszText, int nId, QWidget* pBuddy) {
        auto* pLabel = WithControlId(new QLabel(QString::fromLatin1(pszText), this), nId);
        pLabel->setBuddy(pBuddy);
        return pLabel;
    };
    pGrid->addWidget(label("&Rotate:", IDC_ROTATE_LABEL, m_pRotation), 0, 0);
    pGrid->addWidget(m_pRotation, 0, 1, 1, 3);
    // The group frames the feed controls, which are its siblings as in the dialog template.
    pGrid->addWidget(m_pFeedGroup, 1, 0, 4, 5);
    pGrid->addWidget(m_pFeed, 1, 0);
    pGrid->addWidget(m_pEject, 1, 2, 1, 2);
    pGrid->addWidget(m_pFeedStart, 2, 0, 1, 2);
    pGrid->addWidget(m_pFeedEnd, 2, 2, 1, 2);
    pGrid->addWidget(m_pOverrun, 3, 0, 1, 2);
    pGrid->addWidget(label("Feed &Length:", IDC_FEED_LABEL, m_pFeedLength), 4, 0);
    pGrid->addWidget(m_pFeedLength, 4, 1);
    pGrid->addWidget(WithControlId(new QLabel(this), IDC_FEED_UNIT), 4, 2);
    pGrid->addWidget(WithControlId(new QGroupBox(this), 4671), 5, 0, 3, 5);
    pGrid->addWidget(m_pTiling, 5, 0);
    pGrid->addWidget(label("Medi&a Size:", 4673, m_pTileWidth), 6, 0);
    pGrid->addWidget(m_pTileWidth, 6, 1);
    pGrid->addWidget(WithControlId(new QLabel(QStringLiteral("x"), this), 4675), 6, 2);
    pGrid->addWidget(m_pTileLength, 6, 3);
    pGrid->addWidget(WithControlId(new QLabel(this), IDC_TILE_UNIT), 6, 4);
    pGrid->addWidget(label("Ov&erlap:", 4678, m_pOverlap), 7, 0);
    pGrid->addWidget(m_pOverlap, 7, 1);
    pGrid->addWidget(WithControlId(new QLabel(this), IDC_OVERLAP_UNIT), 7, 2);
    pGrid->addWidget(WithControlId(new QPushButton(this), IDC_HIDDEN), 8, 0);
    pGrid->addWidget(m_pCutLines, 8, 3, 1, 2);

    connect(m_pRotation, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        if (!m_bGuard)
            m_settings.m_nOutputRotation = m_bUseRegMarks ? 0 : m_pRotation->itemData(nIndex).toInt();
    });
    connect(m_pFeed, &QCheckBox::clicked, this, [this] {
        if (m_bGuard)
            return;
        m_settings.m_bFeedMedia = !m_settings.m_bFeedMedia;
        UpdateFeedControls(false);
    });
    connect(m_pFeedStart, &QRadioButton::clicked, this, [this] { SetFeedFrom(0); });
    connect(m_pFeedEnd, &QRadioButton::clicked, this, [this] { SetFeedFrom(1); });
    connect(m_pEject, &QCheckBox::clicked, this, [this] {
        if (!m_bGuard)
            m_settings.m_bEjectMedia = !m_settings.m_bEjectMedia;
    });
    connect(m_pOverrun, &QCheckBox::clicked, this, [this] {
        if (!m_bGuard)
            m_settings.m_bPreventOverrun = !m_settings.m_bPreventOverrun;
    });
    connect(m_pTiling, &QCheckBox::clicked, this, [this] {
        if (m_bGuard)
            return;
        m_settings.m_bTiling = m_bUseRegMarks ? 0 : !m_settings.m_bTiling;
        UpdateTilingControls(false);
        // ValidateTiling skips the fields while tiling is off, so switching it on has to read them
        // into the record here.
        ValidateTiling(false);
        update();
    });
    for (QLineEdit* pEdit : {m_pTileWidth, m_pTileLength, m_pOverlap})
        connect(pEdit, &QLineEdit::textChanged, this, [this] {
            if (!m_bGuard)
                ValidateTiling(false);
        });
    connect(m_pCutLines, &QPushButton::clicked, this, [this] { OnCutlineSettings(); });
}

void COutPageCuttingDlg::OnInitDialog() {
    FillRotationList();
    UpdateFeedControls(true);
    UpdateTilingControls(true);
    // The dashed-line dialog needs no media data; the other one is built from both pointers, so
    // for its models the button stays off unless both are set.
    m_pCutLines->setEnabled(UsesDashedCutLines() || (m_pProfile && m_pMediaFiles));
}

void COutPageCuttingDlg::FillRotationList() {
    // Clearing and filling the list move its current index, which would otherwise overwrite the
    // stored rotation before it is looked up below.
    const CRaisedFlag guard(m_bGuard);
    m_pRotation->clear();
    const bool bRotations = !m_bUseRegMarks;
    FindControl(*this, IDC_ROTATE_LABEL)->setEnabled(bRotations);
    m_pRotation->setEnabled(bRotations);
    if (!bRotations)
        return;
    for (size_t i = 0; i < std::size(kRotations); ++i)
        m_pRotation->addItem(QString::fromStdString(LoadString(kFirstRotationNameId + uint32_t(i))),
                             kRotations[i]);
    m_pRotation->setCurrentIndex(std::max(0, m_pRotation->findData(m_settings.m_nOutputRotation)));
    // An angle outside the table, say 45, is not found and selects row 0; writing the choice back
    // makes the record 0 as well, matching the screen.
    m_settings.m_nOutputRotation = m_pRotation->currentData().toInt();
}

// With bReload the length is loaded and the controls the model does not use are hidden. A click on
// the feed box passes false, so the length text the user typed stays as it is.
void COutPageCuttingDlg::UpdateFeedControls(bool bReload) {
    const CRaisedFlag guard(m_bGuard);
    QWidget& label = *FindControl(*this, IDC_FEED_LABEL);
    QWidget& unit = *FindControl(*this, IDC_FEED_UNIT);
    if (IsSmallCutterModel(m_nModel)) {
        m_pEject->setChecked(m_settings.m_bEjectMedia != 0);
        if (GetSettingsContext().IsJapaneseInterface()) {
            m_pOverrun->setChecked(m_settings.m_bPreventOverrun != 0);
        } else {
            // Outside the Japanese interface the box is not offered, so the record is set to on
            // here whatever it held.
            m_settings.m_bPreventOverrun = 1;
            ShowControl(*m_pOverrun, false);
        }
        if (bReload) {
            ShowControl(*m_pFeed, false);
            m_pFeedGroup->hide();
            m_pEject->hide();
            ShowControl(*m_pFeedStart, false);
            ShowControl(*m_pFeedEnd, false);
            m_pFeedEnd->setText(QString());
            for (QWidget* pControl : {&label, static_cast<QWidget*>(m_pFeedLength), &unit})
                ShowControl(*pControl, false);
        }
        return;
    }
    const bool bFeed = m_settings.m_bFeedMedia != 0;
    m_pFeed->setChecked(bFeed);
    m_pFeedStart->setChecked(m_settings.m_nFeedFrom == 0);
    m_pFeedEnd->setChecked(m_settings.m_nFeedFrom == 1);
    if (bReload)
        m_pFeedLength->setText(QString::fromStdString(FormatOutLength(m_settings.m_nFeedLength, m_nUnit)));
    for (QWidget* pControl : {static_cast<QWidget*>(m_pFeedStart), static_cast<QWidget*>(m_pFeedEnd), &label,
                              static_cast<QWidget*>(m_pFeedLength), &unit})
        pControl->setEnabled(bFeed);
    static_cast<QLabel&>(unit).setText(UnitText());
    if (bReload) {
        ShowControl(*m_pEject, false);
        ShowControl(*m_pOverrun, false);
        m_pOverrun->setText(QString());
    }
}

void COutPageCuttingDlg::SetFeedFrom(int32_t nFrom) {
    if (m_bGuard)
        return;
    m_settings.m_nFeedFrom = nFrom;
    const CRaisedFlag guard(m_bGuard);
    m_pFeedStart->setChecked(nFrom == 0);
    m_pFeedEnd->setChecked(nFrom == 1);
}

void COutPageCuttingDlg::UpdateTilingControls(bool bReload) {
    const CRaisedFlag guard(m_bGuard);
    if (bReload) {
        if (m_bUseRegMarks)
            m_settings.m_bTiling = 0;
        m_pTiling->setEnabled(!m_bUseRegMarks);
        // A stored side under 50 mm is replaced on screen by the paper side: 0 with paper 210 mm
        // wide gives 21000, shown as 210.00 in millimetres. Only the field changes here; the
        // record gets the value when ValidateTiling reads it.
        const auto side = [this](int32_t nTile, double dPaperMm) {
            const int32_t nShown = nTile >= kMinTileSide ? nTile : int32_t(std::lround(dPaperMm * 100.0));
            return QString::fromStdString(FormatOutLength(nShown, m_nUnit, OutLength::tile));
        };
        m_pTileWidth->setText(side(m_settings.m_nTileWidth, m_settings.GetOrientedPaperWidth()));
        m_pTileLength->setText(side(m_settings.m_nTileHeight, m_settings.GetOrientedPaperHeight()));
        m_pOverlap->setText(QString::fromStdString(FormatOverlap(m_settings.m_nOverlap, m_nUnit)));
    }
    m_pTiling->setChecked(m_settings.m_bTiling != 0);
    // The ids from 4673 to IDC_OVERLAP_UNIT are consecutive and belong to the tile and overlap
    // controls, so each must exist for this loop. The tiling box, 4672, lies outside it and is not
    // disabled when tiling is off.
    for (int nId = 4673; nId <= IDC_OVERLAP_UNIT; ++nId)
        FindControl(*this, nId)->setEnabled(m_settings.m_bTiling != 0);
    FindControl<QLabel>(*this, IDC_TILE_UNIT)->setText(UnitText());
    FindControl<QLabel>(*this, IDC_OVERLAP_UNIT)->setText(UnitText());
    ShowControl(*FindControl(*this, IDC_HIDDEN), false);
}

bool COutPageCuttingDlg::ValidateFeed(bool bReport) {
    // On small cutters the feed controls are hidden, so they must not refuse anything. A feed that
    // is off passes for a like reason: its field is disabled.
    if (IsSmallCutterModel(m_nModel) || !m_settings.m_bFeedMedia)
        return true;
    return Accept(ReadOutLength(TextOf(*m_pFeedLength), m_nUnit, 0, kMaxFeedLength, m_settings.m_nFeedLength),
                  *m_pFeedLength, bReport);
}

bool COutPageCuttingDlg::ValidateTiling(bool bReport) {
    if (!m_settings.m_bTiling)
        return true;
    const CTileLimits limits = TileLimits(m_nModel);
    const bool bLandscape = m_settings.m_bLandscape != 0;
    // Each row pairs a field with its limit and with a reference to the stored side, so an
    // accepted read goes straight into the record. In landscape the limits change places: for a
    // small cutter the width may reach 1000 mm and the length 210 mm.
    const struct {
        QLineEdit* pEdit;
        int32_t nMax;
        int32_t& nStored;
    } sides[] = {{m_pTileWidth, bLandscape ? limits.nAlong : limits.nAcross, m_settings.m_nTileWidth},
                 {m_pTileLength, bLandscape ? limits.nAcross : limits.nAlong, m_settings.m_nTileHeight}};
    bool bValid = true;
    for (const auto& side : sides) {
        if (Accept(ReadOutLength(TextOf(*side.pEdit), m_nUnit, kMinTileSide, side.nMax, side.nStored,
                                 OutLength::tile),
                   *side.pEdit, bReport))
            continue;
        // A reporting check shows one message and stops. A silent one goes on, so that the other
        // side and the overlap are still stored when they are good.
        if (bReport)
            return false;
        bValid = false;
    }
    // The overlap is measured against the stored tile sides, so it comes after the loop that
    // updates them. It stands left of bValid so that it is read even when a side was refused.
    return Accept(ReadOverlap(TextOf(*m_pOverlap), m_nUnit, m_settings.m_nTileWidth, m_settings.m_nTileHeight,
                              m_settings.m_nOverlap),
                  *m_pOverlap, bReport) &&
           bValid;
}

bool COutPageCuttingDlg::ValidateAll(bool bReport) {
    return ValidateFeed(bReport) && ValidateTiling(bReport);
}

// Decides both which cut-line dialog opens and whether the button can do without the media data.
bool COutPageCuttingDlg::UsesDashedCutLines() const {
    return IsSmallCutterModel(m_nModel) || Is500SeriesModel(m_nModel);
}

void COutPageCuttingDlg::OnCutlineSettings() {
    if (UsesDashedCutLines()) {
        // The dialog works on its own copy of the cut lines; the record changes only on Accepted,
        // so Cancel drops the edits.
        CDashLineDlg dialog(window(), m_prompter);
        dialog.m_settings.Assign(m_cutLines);
        dialog.m_nUnit = m_nUnit;
        if (dialog.exec() == QDialog::Accepted)
            m_cutLines.Assign(dialog.m_settings);
    } else if (m_pProfile && m_pMediaFiles) {
        CCutLineDlg dialog(window(), m_prompter, *m_pProfile, *m_pMediaFiles);
        dialog.m_settings.Assign(m_cutLines);
        if (dialog.exec() == QDialog::Accepted)
            m_cutLines.Assign(dialog.m_settings);
    }
}
