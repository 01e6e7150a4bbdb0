/*
 * Lets the user edit two dash lengths and the solid or dashed kind of each colour row, all in the
 * dialog's own settings copy. The edits write to that copy while the user types, through
 * CheckLength without a message; accept runs the same check again with messages and stays open on
 * a failure. The row list works directly on the copy's colour rows and gets its cell texts through
 * a callback. Settings and unit must be set before the dialog is initialised, since OnInitDialog
 * fills the fields from them.
 */
#include "dialogs/DashLineDlg.h"

#include "common/StringTable.h"
#include "dialogs/ColumnWidth.h"
#include "dialogs/DashLengthText.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/EditListCtrl.h"
#include "platform/qt/ControlId.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <tuple>

namespace {

constexpr uint32_t kColorId = 1106;
constexpr uint32_t kCutlineId = 1101;
constexpr uint32_t kLineKindIds[] = {1102, 1103};
constexpr int kMaxLengthChars = 8;

} // namespace

CDashLineDlg::CDashLineDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_pSegment(WithControlId(new QLineEdit(this), IDC_SEGMENT)),
      m_pSpacing(WithControlId(new QLineEdit(this), IDC_SPACING)), m_rows(*this, IDC_LIST, IDC_SPIN) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Cutline Settings"));
    auto* pPattern = WithControlId(new QGroupBox(QStringLiteral("Dashed Line Pattern Settings"), this), 5620);
    auto* pPatternGrid = new QGridLayout(pPattern);
    int nRow = 0;
    // Both rows are built alike from a label, its edit and an empty unit label, which OnInitDialog
    // finds by id and fills once the unit is known.
    for (auto [pszLabel, pEdit, nUnitId] : {std::tuple{"&Cut Segment:", m_pSegment, IDC_SEGMENT_UNIT},
                                            std::tuple{"&Spacing:", m_pSpacing, IDC_SPACING_UNIT}}) {
        auto* pLabel = new QLabel(QString::fromLatin1(pszLabel), pPattern);
        pLabel->setBuddy(pEdit);
        pEdit->setMaxLength(kMaxLengthChars);
        pPatternGrid->addWidget(pLabel, nRow, 0);
        pPatternGrid->addWidget(pEdit, nRow, 1);
        pPatternGrid->addWidget(WithControlId(new QLabel(pPattern), nUnitId), nRow++, 2);
    }
    auto* pSelection = WithControlId(new QGroupBox(QStringLiteral("Cutline Selection"), this), 5627);
    auto* pSelectionLayout = new QHBoxLayout(pSelection);
    pSelectionLayout->addWidget(&m_rows.List(), 1);
    pSelectionLayout->setSpacing(2);
    pSelectionLayout->addWidget(&m_rows.Spin());
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pPattern, 0, 0);
    pGrid->addWidget(pSelection, 1, 0);
    pGrid->addWidget(pButtons, 0, 1, 2, 1, Qt::AlignTop);
    resize(640, 360);

    CEditListCtrl& list = m_rows.List();
    list.setColumnCount(2);
    list.setHorizontalHeaderLabels(
        {QString::fromStdString(LoadString(kColorId)), QString::fromStdString(LoadString(kCutlineId))});
    list.SetChoiceRows(2);
    // The order of the choices is the stored kind: the first text stands for 0, the second for 1.
    for (const uint32_t nId : kLineKindIds)
        list.ChoiceRow(1) << QString::fromStdString(LoadString(nId));
    list.m_isReadOnly = [](int nColumn) { return nColumn != 1; };
    // A text that is not among the choices has index -1 and so is stored as 0, the same kind to
    // which the display maps values other than 1.
    list.m_onEndEdit = [this](int nRow, int nColumn, const QString& strText) {
        if (nColumn == 1 && size_t(nRow) < m_settings.m_colorRows.size())
            m_settings.m_colorRows[size_t(nRow)].m_nLineKind =
                int(m_rows.List().ChoiceRow(1).indexOf(strText)) == 1;
    };
    m_rows.m_cellsOf = [this](const CCutLine& row) {
        return QStringList{m_rows.List().ChoiceRow(1).value(row.m_nLineKind == 1 ? 1 : 0)};
    };

    connect(pButtons, &QDialogButtonBox::accepted, this, &CDashLineDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDashLineDlg::reject);
    // A half-typed or out-of-range text leaves the last readable length in the settings.
    connect(m_pSegment, &QLineEdit::textChanged, this,
            [this] { CheckLength(*m_pSegment, m_settings.m_dDashLength, false); });
    connect(m_pSpacing, &QLineEdit::textChanged, this,
            [this] { CheckLength(*m_pSpacing, m_settings.m_dDashSpacing, false); });
}

void CDashLineDlg::OnInitDialog() {
    // Each setText fires textChanged, which writes the shown text back as a length: 10 mm shows as
    // 0.39 inch and would read back as 9.906. The exact values are therefore kept here and
    // restored after both fields are filled.
    const double dLength = m_settings.m_dDashLength;
    const double dSpacing = m_settings.m_dDashSpacing;
    m_pSegment->setText(QString::fromStdString(FormatDashLength(dLength, m_nUnit)));
    m_pSpacing->setText(QString::fromStdString(FormatDashLength(dSpacing, m_nUnit)));
    // Showing a length must not change it: inches round.
    m_settings.m_dDashLength = dLength;
    m_settings.m_dDashSpacing = dSpacing;
    const QString strUnit = QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId));
    for (const int nId : {IDC_SEGMENT_UNIT, IDC_SPACING_UNIT})
        FindControl<QLabel>(*this, nId)->setText(strUnit);
    SetColumnWidthAtLeastTitle(m_rows.List(), 0, 140);
    // The second column asks for what the first one's 140 pixels leave, but at least 100.
    SetColumnWidthAtLeastTitle(m_rows.List(), 1, std::max(100, m_rows.List().viewport()->width() - 140));
    m_rows.Show(m_settings.m_colorRows, true);
}

bool CDashLineDlg::CheckLength(QLineEdit& field, double& dValue, bool bReport) {
    const std::string strText = field.text().toStdString();
    if (const std::optional<double> dRead = ParseDashLength(strText, m_nUnit)) {
        dValue = *dRead;
        return true;
    }
    if (!bReport)
        return false;
    // An empty field gets the plain invalid-value message; other unreadable texts and values
    // outside the limits get the range in the current unit.
    if (strText.empty())
        m_prompter.MessageBoxId(kInvalidValueId, PromptButtons::ok, PromptIcon::exclamation);
    else
        m_prompter.MessageBoxIdArgs(m_nUnit == 1 ? kRangeInchId : kRangeMmId,
                                    {FormatDashLimit(false, m_nUnit), FormatDashLimit(true, m_nUnit)},
                                    PromptButtons::ok, PromptIcon::exclamation);
    FocusField(field);
    return false;
}

void CDashLineDlg::accept() {
    // The segment is checked first, and a failure there skips the spacing, so one attempt brings
    // up at most one message.
    if (!CheckLength(*m_pSegment, m_settings.m_dDashLength, true) ||
        !CheckLength(*m_pSpacing, m_settings.m_dDashSpacing, true))
        return;
    QDialog::accept();
}
