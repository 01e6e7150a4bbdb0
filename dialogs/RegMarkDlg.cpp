/*
 * Edits registration mark settings beside a preview attached to the same m_marks that the controls
 * change. m_marks, m_context and m_nModel must be set first; OnInitDialog then completes the
 * layout, fills the lists for the model's class and writes the lengths. From there the handlers
 * change m_marks directly or have CheckField read one field, so edits take effect in the preview
 * at once and not only at OK. accept runs the fields through CheckField once more and decides
 * whether the dialog closes.
 */
#include "dialogs/RegMarkDlg.h"

#include "common/DecimalSeparator.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/LayoutPreviewCtrl.h"
#include "dialogs/SeparatorText.h"
#include "output/PaperSizeList.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <span>

namespace {

// One entry of the mode or mark list: its text, the value it stands for and the models that offer
// it.
struct CChoiceRow {
    uint32_t m_nTextId;
    int m_nValue;
    int m_nClasses; // bits of the model classes that offer the row
};

// Single bits, so that a row can name several classes; ModelClass returns exactly one of them.
constexpr int kClass1 = 1;
constexpr int kClass2 = 2;
constexpr int kClass4 = 4;
// The handlers for both lists store the row index as the value, so row order matters: classes 1
// and 4 get the values 0, 1 (and 2) at the same indexes. Class 2 gets only value 1, at index 0,
// but UpdateEnabling disables a list with one entry, so the user cannot pick it. A new row must
// keep this match.
constexpr CChoiceRow kModeRows[] = {
    {1040, 0, kClass1 | kClass4}, {1041, 1, kClass1 | kClass2 | kClass4}, {1042, 2, kClass4}};
constexpr CChoiceRow kPatternRows[] = {{1043, 0, kClass1 | kClass4}, {1044, 1, kClass1 | kClass2 | kClass4}};
constexpr uint32_t kExpansionMmId = 1218;
constexpr uint32_t kExpansionInchId = 1219;

bool IsSmallCutter(int nModel) {
    return (nModel >= 101 && nModel <= 106) || (nModel >= 201 && nModel <= 205);
}

// A model that fits no listed range falls into class 1.
int ModelClass(int nModel) {
    if (IsSmallCutter(nModel))
        return kClass2;
    if (nModel == 2 || (nModel >= 501 && nModel <= 503))
        return kClass4;
    return kClass1;
}

// The ranges are those of IsSmallCutter without 201.
bool ShowsDirectionSwitch(int nModel) {
    return (nModel >= 101 && nModel <= 106) || (nModel >= 202 && nModel <= 205);
}

// Writes back through nValue: a value the class does not offer is replaced by the first row's.
// Mode 2 on a class 1 model becomes 0, and mode 0 on a class 2 model becomes 1. Both tables hold
// at least one row for each class, so the list does not stay empty.
void FillChoices(QComboBox& list, std::span<const CChoiceRow> rows, int nClass, int32_t& nValue) {
    list.clear();
    for (const CChoiceRow& row : rows)
        if (row.m_nClasses & nClass)
            list.addItem(QString::fromStdString(LoadString(row.m_nTextId)), row.m_nValue);
    const int nRow = list.findData(nValue);
    list.setCurrentIndex(nRow < 0 ? 0 : nRow);
    nValue = list.currentData().toInt();
}

// Lengths are kept in millimetres and converted only for display: 12.7 mm reads 0.50 in inches.
QString LengthText(double dMm, int nUnit) {
    return QString::fromStdString(nUnit == 1 ? FormatWithUserSeparator(dMm / 25.4, 2)
                                             : FormatWithUserSeparator(dMm, 1));
}

} // namespace

CRegMarkDlg::CRegMarkDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter),
      m_pUse(WithControlId(new QCheckBox(QStringLiteral("&Use Registration Marks"), this), IDC_USE)),
      m_pMode(WithControlId(new QComboBox(this), IDC_MODE)),
      m_pPattern(WithControlId(new QComboBox(this), IDC_PATTERN)),
      m_pSize(WithControlId(new QComboBox(this), IDC_SIZE)),
      m_pWidth(WithControlId(new QComboBox(this), IDC_WIDTH)),
      m_pOriginX(WithControlId(new QLineEdit(this), IDC_ORIGIN_X)),
      m_pOriginY(WithControlId(new QLineEdit(this), IDC_ORIGIN_Y)),
      m_pDistance12(WithControlId(new QLineEdit(this), IDC_DISTANCE12)),
      m_pDistance13(WithControlId(new QLineEdit(this), IDC_DISTANCE13)),
      m_pExpansion(WithControlId(new QCheckBox(QStringLiteral("Margin Expansion"), this), IDC_EXPANSION)),
      m_pDirection(WithControlId(new QCheckBox(QStringLiteral("&Print the media loading direction"), this),
                                 IDC_DIRECTION)),
      m_pPreview(WithControlId(new CLayoutPreviewCtrl(this), IDC_PREVIEW)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Registration Ziru Settings"));
    m_pSize->setEditable(true);
    m_pSize->setInsertPolicy(QComboBox::NoInsert);
    m_pSize->lineEdit()->setMaxLength(10);
    m_pOriginX->setMaxLength(8);
    m_pOriginY->setMaxLength(8);
    m_pDistance12->setMaxLength(10);
    m_pDistance13->setMaxLength(10);
    m_pExpansion->hide();
    m_pExpansion->setEnabled(false);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(m_pUse, 0, 0, 1, 4);
    int nRow = 1;
    // Adds a caption, its fields in successive columns and, unless nUnitId is 0, an empty unit
    // label that OnInitDialog fills in. The caption's shortcut leads to the first field.
    const auto addRow = [&](int nLabelId, const char* pszLabel, std::initializer_list<QWidget*> fields,
                            int nUnitId) {
        auto* pLabel = WithControlId(new QLabel(QString::fromUtf8(pszLabel), this), nLabelId);
        pLabel->setBuddy(*fields.begin());
        pGrid->addWidget(pLabel, nRow, 0);
        int nColumn = 1;
        for (QWidget* pField : fields)
            pGrid->addWidget(pField, nRow, nColumn++);
        if (nUnitId)
            pGrid->addWidget(WithControlId(new QLabel(this), nUnitId), nRow, nColumn);
        ++nRow;
    };
    addRow(5002, "&Mode:", {m_pMode}, 0);
    addRow(5004, "M&ark:", {m_pPattern}, 0);
    addRow(5006, "&Size:", {m_pSize}, 5008);
    addRow(5009, "&Width:", {m_pWidth}, 5011);
    addRow(5012,
           "&Origin:", {m_pOriginX, WithControlId(new QLabel(QStringLiteral("x"), this), 5014), m_pOriginY},
           5016);
    addRow(5017, "&Distance (1-2)", {m_pDistance12}, 5019);
    addRow(5020, "D&istance (1-3)", {m_pDistance13}, 5022);
    auto* pFit = WithControlId(new QPushButton(QStringLiteral("&Fit to Document"), this), IDC_FIT);
    pGrid->addWidget(pFit, nRow++, 1);
    pGrid->addWidget(m_pDirection, nRow++, 0, 1, 4);
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    m_pPreview->setMinimumSize(226, 305);
    pGrid->addWidget(new QLabel(QStringLiteral("Layout"), this), 0, 4);
    pGrid->addWidget(m_pPreview, 1, 4, nRow - 1, 1);
    pGrid->addWidget(pButtons, 0, 5, nRow, 1, Qt::AlignTop);

    // The order counts: the connections below reach size and width as entries 0 and 1 and the line
    // edits from 2 on, and accept reports the first bad field in this order. Width has no edit, so
    // CheckField reads its combo box instead.
    m_fields = {{RegMarkField::size, m_pSize, m_pSize->lineEdit()},
                {RegMarkField::width, m_pWidth, nullptr},
                {RegMarkField::originX, m_pOriginX, m_pOriginX},
                {RegMarkField::originY, m_pOriginY, m_pOriginY},
                {RegMarkField::distance12, m_pDistance12, m_pDistance12},
                {RegMarkField::distance13, m_pDistance13, m_pDistance13}};
    // textEdited fires for typing but not for setText, so ShowLengths can rewrite these fields
    // without its rounded text being parsed back. The silent check avoids a message while a number
    // is half typed.
    for (size_t i = 2; i < m_fields.size(); ++i)
        connect(m_fields[i].m_pEdit, &QLineEdit::textEdited, this,
                [this, i] { CheckField(m_fields[i], false); });
    connect(m_pSize, &QComboBox::activated, this, [this] { CheckField(m_fields[0], false); });
    connect(m_pWidth, &QComboBox::activated, this, [this] { CheckField(m_fields[1], false); });
    connect(m_pUse, &QCheckBox::clicked, this, [this](bool bChecked) {
        m_marks.m_bUseRegMarks = bChecked ? 1 : 0;
        UpdateEnabling();
    });
    connect(m_pMode, &QComboBox::activated, this, [this](int nIndex) {
        m_marks.m_nCountMode = nIndex;
        UpdateEnabling();
    });
    connect(m_pPattern, &QComboBox::activated, this, [this](int nIndex) { OnPatternChange(nIndex); });
    // The fields do not follow m_marks by themselves, so ShowLengths has to write the new
    // distances out.
    connect(pFit, &QPushButton::clicked, this, [this] {
        ComputeDistances(m_marks, m_context, m_context.GetXExtent(), m_context.GetYExtent());
        ShowLengths();
    });
    connect(m_pExpansion, &QCheckBox::clicked, this, [this](bool bChecked) {
        // A new margin rule: the marks are laid out afresh.
        m_marks.m_bMarginExpansion = bChecked ? 1 : 0;
        m_marks.m_dMarkSize = 0;
        SetDefaultLayout(m_marks, m_context);
        ComputeDistances(m_marks, m_context, m_context.GetXExtent(), m_context.GetYExtent());
        FillChoiceLists();
        ShowLengths();
        UpdateEnabling();
    });
    connect(m_pDirection, &QCheckBox::clicked, this, [this](bool bChecked) { m_bPrintDirection = bChecked; });
    connect(pButtons, &QDialogButtonBox::accepted, this, &CRegMarkDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CRegMarkDlg::reject);
}

// The order matters: the default layout comes before the lists and fields that display m_marks,
// and the lists come before UpdateEnabling, which counts their rows.
void CRegMarkDlg::OnInitDialog() {
    m_pUse->setChecked(m_marks.m_bUseRegMarks != 0);
    SetDefaultLayout(m_marks, m_context);
    FillChoiceLists();
    ShowLengths();
    const QString strUnit = QString::fromStdString(LoadString(m_context.nUnit == 1 ? kInchId : kMmId));
    for (const int nId : {5008, 5011, 5016, 5019, 5022})
        FindControl<QLabel>(*this, nId)->setText(strUnit);
    m_pExpansion->setText(
        QString::fromStdString(LoadString(m_context.nUnit == 1 ? kExpansionInchId : kExpansionMmId))
            .replace(QLatin1Char('.'), QLatin1Char(GetDecimalSeparator())));
    if (ShowsDirectionSwitch(m_nModel)) {
        m_pDirection->setChecked(m_bPrintDirection);
    } else {
        // Clears the box only: setChecked sends no clicked, so m_bPrintDirection keeps its value
        // for a model without the switch.
        m_pDirection->setChecked(false);
        m_pDirection->setEnabled(false);
        m_pDirection->hide();
        m_pDirection->setText(QString());
    }
    m_pPreview->Attach(m_marks);
    const bool bLandscape = m_context.bLandscape;
    // The frame is an A4 sheet in millimetres, turned for landscape.
    m_pPreview->SetFrame(bLandscape ? 297.0 : 210.0, bLandscape ? 210.0 : 297.0, m_context.GetXExtent(),
                         m_context.GetYExtent());
    UpdateEnabling();
}

// The mode and pattern in m_marks may change here, as FillChoices replaces values the model does
// not offer.
void CRegMarkDlg::FillChoiceLists() {
    const int nClass = ModelClass(m_nModel);
    FillChoices(*m_pMode, kModeRows, nClass, m_marks.m_nCountMode);
    FillChoices(*m_pPattern, kPatternRows, nClass, m_marks.m_nPattern);
    std::vector<double> sizes;
    // Inch sizes run from 5.08 to 19.05 mm, which reads as 0.20 to 0.75 in steps of 0.05;
    // millimetre sizes run from 5 to 20 in whole steps.
    if (m_context.nUnit == 1)
        for (int n = 4; n <= 15; ++n)
            sizes.push_back(n * 1.27);
    else
        for (int n = 5; n <= 20; ++n)
            sizes.push_back(n);
    FillLengthList(*m_pSize, sizes, m_marks.m_dMarkSize, false);
    FillLengthList(*m_pWidth, {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, m_marks.m_dLineWidth, true);
}

// Expects the values in ascending order, because duplicates are sought only in the last row and
// the first larger value marks where dCurrent belongs. Matching goes by the shown text, not by the
// exact number.
void CRegMarkDlg::FillLengthList(QComboBox& list, const std::vector<double>& values, double dCurrent,
                                 bool bInsertCurrent) {
    list.clear();
    const QString strCurrent = LengthText(dCurrent, m_context.nUnit);
    int nSelected = -1;
    int nFirstLarger = -1;
    for (const double dValue : values) {
        const QString strText = LengthText(dValue, m_context.nUnit);
        // Different values can share one text: 0.9 and 1.0 mm are about 0.035 and 0.039 inch and
        // look alike with two decimals. The row keeps the first of them.
        if (list.count() > 0 && list.itemText(list.count() - 1) == strText)
            continue;
        if (strText == strCurrent)
            nSelected = list.count();
        if (nFirstLarger < 0 && dValue >= dCurrent)
            nFirstLarger = list.count();
        list.addItem(strText, dValue);
    }
    // A line width missing from the list gets its own row in sequence: 0.2 mm goes in front of
    // 0.3, and 1.5 mm after 1.0. The size list gains no row and selects the next larger entry, 8.0
    // for 7.4, or the last one when the size exceeds them all.
    if (nSelected < 0 && bInsertCurrent) {
        nSelected = nFirstLarger < 0 ? list.count() : nFirstLarger;
        list.insertItem(nSelected, strCurrent, dCurrent);
    } else if (nSelected < 0) {
        nSelected = nFirstLarger < 0 ? list.count() - 1 : nFirstLarger;
    }
    list.setCurrentIndex(nSelected);
}

void CRegMarkDlg::ShowLengths() {
    m_pOriginX->setText(LengthText(m_marks.m_dOriginX, m_context.nUnit));
    m_pOriginY->setText(LengthText(m_marks.m_dOriginY, m_context.nUnit));
    m_pDistance12->setText(LengthText(m_marks.m_dDistance12, m_context.nUnit));
    m_pDistance13->setText(LengthText(m_marks.m_dDistance13, m_context.nUnit));
    m_pPreview->update();
}

// Has to run after a change to the use switch, the mode or the contents of the lists, since the
// enabled state is derived from all three.
void CRegMarkDlg::UpdateEnabling() {
    const bool bUse = m_marks.m_bUseRegMarks != 0;
    const auto enable = [this](std::initializer_list<int> ids, bool bOn) {
        for (const int nId : ids)
            if (QWidget* pControl = FindControl(*this, nId))
                pControl->setEnabled(bOn);
    };
    // A list with a single entry offers no choice and stays disabled, as the mode list does for
    // small cutters.
    enable({5002, IDC_MODE}, bUse && m_pMode->count() >= 2);
    enable({5004, IDC_PATTERN}, bUse && m_pPattern->count() >= 2);
    enable({5006, IDC_SIZE, 5008}, bUse);
    enable({5009, IDC_WIDTH, 5011}, bUse && !IsSmallCutter(m_nModel));
    enable({5012, IDC_ORIGIN_X, 5014, IDC_ORIGIN_Y, 5016, 5017, IDC_DISTANCE12, 5019, IDC_FIT}, bUse);
    enable({5020, IDC_DISTANCE13, 5022}, bUse && m_marks.m_nCountMode != CRegMarkSettings::twoMarks);
    const bool bExpansion = bUse && CPaperSizeList().ExceedsA3(m_context.nPaperWidth, m_context.nPaperHeight);
    m_pExpansion->setEnabled(bExpansion);
    m_pExpansion->setChecked(bExpansion && m_marks.m_bMarginExpansion != 0);
    m_pPreview->update();
}

CRegMarkFieldContext CRegMarkDlg::FieldContext() const {
    // The values are matched by position, so their order must follow the members of
    // CRegMarkFieldContext.
    return {m_context.nUnit,        m_nModel,
            m_context.bLandscape,   m_context.bCarrierSheet,
            m_context.GetXExtent(), m_context.GetYExtent()};
}

// Checks one field's text against m_marks and the current context. With bReport false it stays
// silent and only returns the result, as during typing; with true it also shows the message and
// moves the focus to the control to correct.
bool CRegMarkDlg::CheckField(const CFieldControl& field, bool bReport) {
    const QString strText =
        field.m_pEdit ? field.m_pEdit->text() : static_cast<QComboBox*>(field.m_pControl)->currentText();
    const CRegMarkFieldCheck check =
        CheckRegMarkField(field.m_field, strText.toStdString(), m_marks, FieldContext());
    if (check.m_bValid)
        m_pPreview->update();
    if (check.m_bValid || !bReport)
        return check.m_bValid;
    // The message takes no, one or two arguments; the last branch reads two, so a check that fills
    // in more has the rest ignored.
    if (check.m_args.empty())
        m_prompter.MessageBoxId(check.m_nMessageId, PromptButtons::ok, PromptIcon::exclamation);
    else if (check.m_args.size() == 1)
        m_prompter.MessageBoxIdArgs(check.m_nMessageId, {check.m_args[0]}, PromptButtons::ok,
                                    PromptIcon::exclamation);
    else
        m_prompter.MessageBoxIdArgs(check.m_nMessageId, {check.m_args[0], check.m_args[1]}, PromptButtons::ok,
                                    PromptIcon::exclamation);
    // A document too small for the marks is the use switch's matter.
    if (check.m_nMessageId == 1682)
        m_pUse->setFocus();
    else if (field.m_pEdit)
        FocusField(*field.m_pEdit);
    else
        field.m_pControl->setFocus();
    return false;
}

// Receives the row index, which equals the pattern value wherever the list can be used. Choosing
// the current pattern again must do nothing, or the marks would shift a second time.
void CRegMarkDlg::OnPatternChange(int nPattern) {
    if (nPattern == m_marks.m_nPattern)
        return;
    // With a mark size of 10, an origin of 20 and a distance of 150, turning the legs inward gives
    // an origin of 10 and a distance of 170; both outer ends move out by one mark size. Switching
    // back subtracts the same amounts and restores 20 and 150.
    const double dShift =
        nPattern == CRegMarkSettings::legsInward ? m_marks.m_dMarkSize : -m_marks.m_dMarkSize;
    m_marks.m_nPattern = nPattern;
    m_marks.m_dOriginX -= dShift;
    m_marks.m_dOriginY -= dShift;
    m_marks.m_dDistance12 += 2 * dShift;
    m_marks.m_dDistance13 += 2 * dShift;
    ShowLengths();
}

void CRegMarkDlg::accept() {
    // With marks in use, the first field that fails is reported and the dialog stays open. Later
    // fields are not checked, so the user sees one message at a time.
    if (m_marks.m_bUseRegMarks) {
        for (const CFieldControl& field : m_fields)
            if (!CheckField(field, true))
                return;
    } else {
        // With marks off, the fields are still read, but a bad one neither shows a message nor
        // keeps the dialog open. ResetIfTooSmall comes last so that it works on the settings as
        // the fields leave them.
        for (const CFieldControl& field : m_fields)
            CheckField(field, false);
        ResetIfTooSmall(m_marks);
    }
    QDialog::accept();
}
