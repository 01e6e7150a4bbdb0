/*
 * Lets the user choose a cutting medium for each pass of each colour, and a default medium. The
 * rows live in m_settings: FillMedia brings them into line with the condition files on disk and
 * shows them, and edits in the list or the default box go straight back into them. OnInitDialog
 * sets up the columns before the first FillMedia, and the media list dialog leads to another.
 * LoadPlacement and SavePlacement keep the column widths in the profile.
 */
#include "dialogs/CutLineDlg.h"

#include "common/StringTable.h"
#include "dialogs/ColumnWidth.h"
#include "dialogs/EditListCtrl.h"
#include "dialogs/MediaListDlg.h"
#include "output/ConditionFile.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr uint32_t kLayerId = 1105;
constexpr uint32_t kColorId = 1106;
constexpr uint32_t kUseDefaultId = 1110;
constexpr uint32_t kPassTitleIds[] = {1122, 1123, 1124, 1125, 1126};
constexpr int kByColor = 2;
// A single blank, not an empty string, marks a pass without a medium; it is also an entry in the
// choice lists.
const std::string kNoPass = " ";

// These texts have a meaning of their own in the lists, so the media list dialog is given them as
// names a medium may not take.
std::vector<std::string> ReservedNames() {
    return {LoadString(kUseDefaultId), LoadString(1111)};
}

} // namespace

CCutLineDlg::CCutLineDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile, CMediaFiles& files)
    : CSizedDialog(kDialogId, pParent, prompter, profile),
      m_runMediaList([](CMediaListDlg& dialog) { dialog.exec(); }), m_files(files),
      m_pMethod(WithControlId(new QComboBox(this), IDC_METHOD)),
      m_pDefault(WithControlId(new QComboBox(this), IDC_DEFAULT)), m_rows(*this, IDC_LIST, IDC_SPIN) {
    m_strSection = "CutSpecify";
    setWindowTitle(QStringLiteral("Cutline Settings"));
    auto* pMethodLabel = WithControlId(new QLabel(QStringLiteral("&Cut Method:"), this), 5601);
    auto* pDefaultLabel =
        WithControlId(new QLabel(QStringLiteral("&Default Settings:"), this), IDC_DEFAULT_LABEL);
    pMethodLabel->setBuddy(m_pMethod);
    pDefaultLabel->setBuddy(m_pDefault);
    auto* pEditMedia =
        WithControlId(new QPushButton(QStringLiteral("&Edit Media List..."), this), IDC_EDIT_MEDIA);
    auto* pGroup = WithControlId(new QGroupBox(QStringLiteral("Media Selection List"), this), 5605);
    auto* pGroupLayout = new QHBoxLayout(pGroup);
    pGroupLayout->addWidget(&m_rows.List(), 1);
    pGroupLayout->setSpacing(2);
    pGroupLayout->addWidget(&m_rows.Spin());
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pMethodLabel, 0, 0);
    pGrid->addWidget(m_pMethod, 0, 1);
    pGrid->addWidget(pDefaultLabel, 1, 0);
    pGrid->addWidget(m_pDefault, 1, 1);
    pGrid->addWidget(pGroup, 2, 0, 1, 2);
    pGrid->setRowStretch(2, 1);
    pGrid->setColumnStretch(1, 1);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pButtons);
    pRight->addWidget(pEditMedia);
    pRight->addStretch();
    pGrid->addLayout(pRight, 0, 2, 3, 1);
    resize(700, 400);

    // Supplies the cells after the colour column: condition 0 goes to column 1, and so on.
    m_rows.m_cellsOf = [](const CCutLine& row) {
        QStringList cells;
        for (const std::string& strName : row.m_conditions)
            cells << QString::fromStdString(strName);
        return cells;
    };
    // Column 0 shows the colour, which is not edited here.
    m_rows.List().m_isReadOnly = [](int nColumn) { return nColumn == 0; };
    // Takes the edit back into the row: column 1 is pass 0. The bounds keep a row or column
    // outside the settings from being written.
    m_rows.List().m_onEndEdit = [this](int nRow, int nColumn, const QString& strText) {
        if (size_t(nRow) < m_settings.m_colorRows.size() && nColumn >= 1 && nColumn <= kPasses)
            m_settings.m_colorRows[size_t(nRow)].m_conditions[size_t(nColumn - 1)] = strText.toStdString();
    };
    connect(pButtons, &QDialogButtonBox::accepted, this, &CCutLineDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CCutLineDlg::reject);
    connect(pEditMedia, &QPushButton::clicked, this, &CCutLineDlg::OnEditMediaList);
    // activated comes only from a choice by the user, so clearing and refilling the box in
    // FillMedia does not overwrite the stored default.
    connect(m_pDefault, &QComboBox::activated, this,
            [this] { m_settings.m_strDefaultCondition = m_pDefault->currentText().toStdString(); });
    // The method box shows the fixed choice and cannot be changed.
    pMethodLabel->setEnabled(false);
    m_pMethod->setEnabled(false);
}

CCutLineDlg::~CCutLineDlg() = default;

void CCutLineDlg::OnInitDialog() {
    CSizedDialog::OnInitDialog();
    // Cutting by layer is not offered: the dialog edits the colour rows.
    m_settings.m_nCutMode = kByColor;
    m_pMethod->addItem(QString::fromStdString(LoadString(kLayerId)), 1);
    m_pMethod->addItem(QString::fromStdString(LoadString(kColorId)), kByColor);
    m_pMethod->setCurrentIndex(1);
    CEditListCtrl& list = m_rows.List();
    // The columns must exist before titles and widths are set: one for the colour and one for each
    // pass.
    list.setColumnCount(kPasses + 1);
    QStringList titles{QString::fromStdString(LoadString(kColorId))};
    for (const uint32_t nId : kPassTitleIds)
        titles << QString::fromStdString(LoadString(nId));
    list.setHorizontalHeaderLabels(titles);
    // Column 0 has a width member of its own; pass column i uses m_columnWidths[i], so entry 0 of
    // the array is not used here.
    for (int i = 0; i <= kPasses; ++i)
        SetColumnWidthAtLeastTitle(list, i, i == 0 ? m_nColorColumnWidth : m_columnWidths[size_t(i)]);
    FillMedia();
}

// Rereads the media and repairs whatever in the settings no longer matches them, so it can run
// again at any time after the columns are set up.
void CCutLineDlg::FillMedia() {
    const std::vector<std::string> media =
        CConditionFile::ListConditionFiles(CConditionFile::GetSettingsFolder(), ReservedNames());
    m_pDefault->clear();
    for (const std::string& strName : media)
        m_pDefault->addItem(QString::fromStdString(strName));
    const auto it = std::find(media.begin(), media.end(), m_settings.m_strDefaultCondition);
    // A default that is no longer on disk falls back to the first medium; without media nothing is
    // selected.
    m_pDefault->setCurrentIndex(media.empty() ? -1 : int(it == media.end() ? 0 : it - media.begin()));
    // Stores what the box now shows, so that settings and display agree after a fallback.
    m_settings.m_strDefaultCondition = media.empty() ? kNoPass : m_pDefault->currentText().toStdString();
    // With one medium or none there is nothing to choose.
    const bool bChoice = media.size() > 1;
    m_pDefault->setEnabled(bChoice);
    FindControl(*this, IDC_DEFAULT_LABEL)->setEnabled(bChoice);

    CEditListCtrl& list = m_rows.List();
    // One more than the passes, so that the index of a choice list is its column number; list 0,
    // for the colour, stays empty.
    list.SetChoiceRows(kPasses + 1);
    list.ChoiceRow(1) << QString::fromStdString(LoadString(kUseDefaultId));
    for (const std::string& strName : media)
        list.ChoiceRow(1) << QString::fromStdString(strName);
    // Only the later passes may be left out: they get the blank in front, while the first pass
    // starts with the "use default" text.
    for (int nColumn = 2; nColumn <= kPasses; ++nColumn)
        list.ChoiceRow(nColumn) = QStringList{QString::fromStdString(kNoPass)} + list.ChoiceRow(1);
    for (CCutLine& row : m_settings.m_colorRows) {
        // Brings each row to exactly kPasses names, padding with the blank and dropping extra
        // ones; the loop below relies on it.
        row.m_conditions.resize(kPasses, kNoPass);
        for (int nPass = 0; nPass < kPasses; ++nPass) {
            const QStringList& choices = list.ChoiceRow(nPass + 1);
            std::string& strName = row.m_conditions[size_t(nPass)];
            // A name that is not offered becomes the first choice. If a medium used in passes 1
            // and 2 is deleted, pass 1 turns to the default text and pass 2 to the blank. The
            // first pass gets the default text for a blank as well.
            if (!choices.contains(QString::fromStdString(strName)))
                strName = choices.front().toStdString();
        }
    }
    m_rows.Show(m_settings.m_colorRows, true);
}

void CCutLineDlg::OnEditMediaList() {
    CMediaListDlg media(this, m_prompter, m_profile, m_files, CMediaListDlg::editMode, ReservedNames(),
                        m_strSection + "\\MediaList");
    m_runMediaList(media);
    // Runs however the media dialog was closed, since its result is not looked at here.
    FillMedia();
}

// Each current width serves as the default, so an entry missing from the profile leaves it
// unchanged.
void CCutLineDlg::LoadPlacement() {
    for (size_t i = 0; i < m_columnWidths.size(); ++i)
        m_columnWidths[i] = m_profile.GetInt(ProfileScope::user, m_strSection, "Column" + std::to_string(i),
                                             m_columnWidths[i]);
    m_nLayerColumnWidth =
        m_profile.GetInt(ProfileScope::user, m_strSection, "ColumnLayer", m_nLayerColumnWidth);
    m_nColorColumnWidth =
        m_profile.GetInt(ProfileScope::user, m_strSection, "ColumnColor", m_nColorColumnWidth);
    CSizedDialog::LoadPlacement();
}

void CCutLineDlg::SavePlacement() {
    CSizedDialog::SavePlacement();
    const CEditListCtrl& list = m_rows.List();
    // Before OnInitDialog the list has no columns, so this loop writes nothing and the colour
    // width below is the one already held.
    for (int i = 0; i < list.columnCount(); ++i)
        m_profile.WriteInt(m_strSection, "Column" + std::to_string(i), list.columnWidth(i));
    // No column shows the layer width; it is written back as it was loaded.
    m_profile.WriteInt(m_strSection, "ColumnLayer", m_nLayerColumnWidth);
    m_profile.WriteInt(m_strSection, "ColumnColor",
                       list.columnCount() > 0 ? list.columnWidth(0) : m_nColorColumnWidth);
}

// A help request has no effect in this dialog.
void CCutLineDlg::OnContextHelp(int) {}
