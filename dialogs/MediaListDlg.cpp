/*
 * Runs the media list in two modes of one class. In edit mode it creates, copies, modifies and
 * deletes condition files in the settings folder; in add mode it lists the default settings folder
 * and copies the selected media into the settings folder. Each action works on the file through
 * m_files first and touches the table only after success, so rows follow the disk. Load opens a
 * second instance in add mode and then refills the first one's list.
 */
#include "dialogs/MediaListDlg.h"

#include "common/StringTable.h"
#include "dialogs/ColumnWidth.h"
#include "dialogs/ConditionSettingsDlg.h"
#include "dialogs/MediaFiles.h"
#include "dialogs/RenameDlg.h"
#include "output/ConditionFile.h"
#include "platform/NoCase.h"
#include "platform/qt/ControlId.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The order must match the cells in ShowRow: name, number, speed, force, quality.
constexpr uint32_t kColumnTitleIds[] = {1112, 1113, 1114, 1115, 1116};
constexpr uint32_t kAddCaptionId = 1117;
constexpr uint32_t kNewMediumId = 1118;
constexpr uint32_t kAlreadyExistsAskId = 1632;
constexpr uint32_t kAddFailedId = 1633;
constexpr uint32_t kNoFolderId = 1634;
constexpr uint32_t kSameNameId = 1635;
constexpr uint32_t kSaveFailedId = 1636;
constexpr uint32_t kDeleteFailedId = 1637;

// Any result other than Accepted counts as a cancel and ends the caller's retry loop.
template <typename TDialog> bool RunModally(TDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CMediaListDlg::CMediaListDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile,
                             CMediaFiles& files, Mode mode, std::vector<std::string> reservedNames,
                             std::string strSection)
    : CSizedDialog(kDialogId, pParent, prompter, profile),
      m_runConditionDialog(RunModally<CConditionSettingsDlg>), m_runRenameDialog(RunModally<CRenameDlg>),
      m_runAddDialog([](CMediaListDlg& dialog) { dialog.exec(); }), m_files(files), m_mode(mode),
      m_reservedNames(std::move(reservedNames)),
      m_folder(mode == addMode ? CConditionFile::GetDefSettingsFolder()
                               : CConditionFile::GetSettingsFolder()),
      m_pList(WithControlId(new QTableWidget(this), IDC_LIST)) {
    m_strSection = std::move(strSection);
    setWindowTitle(mode == addMode ? QString::fromStdString(LoadString(kAddCaptionId))
                                   : QStringLiteral("Edit Media List"));
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSortingEnabled(false);
    m_pList->setShowGrid(true);
    m_pList->verticalHeader()->hide();

    auto* pButtons = new QVBoxLayout;
    const std::vector<std::pair<int, QString>> buttons =
        mode == addMode
            ? std::vector<std::pair<int, QString>>{{IDC_ADD, QStringLiteral("&Add")},
                                                   {IDCANCEL, QStringLiteral("Cl&ose")}}
            : std::vector<std::pair<int, QString>>{
                  {IDC_CLOSE, QStringLiteral("Cl&ose")},   {IDC_NEW, QStringLiteral("&New...")},
                  {IDC_COPY, QStringLiteral("&Copy...")},  {IDC_MODIFY, QStringLiteral("&Modify...")},
                  {IDC_DELETE, QStringLiteral("&Delete")}, {IDC_LOAD, QStringLiteral("&Load...")}};
    for (const auto& [nId, strText] : buttons)
        pButtons->addWidget(AddButton(nId, strText));
    pButtons->addStretch();
    // The list grows with the dialog; the buttons keep to its right edge.
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pButtons);
    resize(670, 300);

    connect(m_pList, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_pList, &QTableWidget::cellDoubleClicked, this,
            [this] { m_mode == addMode ? OnAdd() : OnModify(); });
    // Filling comes last because it ends in UpdateButtons, which looks up the buttons created
    // above.
    FillList();
}

CMediaListDlg::~CMediaListDlg() = default;

QPushButton* CMediaListDlg::AddButton(int nId, const QString& strText) {
    auto* pButton = WithControlId(new QPushButton(strText, this), nId);
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in the list would
    // trigger one of them.
    pButton->setAutoDefault(false);
    connect(pButton, &QPushButton::clicked, this, [this, nId] {
        switch (nId) {
        case IDC_CLOSE:
            // Ends with its own result code, so the caller of exec can tell this button from a
            // rejected dialog.
            done(IDC_CLOSE);
            break;
        case IDCANCEL:
            reject();
            break;
        case IDC_NEW:
            OnNew();
            break;
        case IDC_COPY:
            OnCopy();
            break;
        case IDC_MODIFY:
            OnModify();
            break;
        case IDC_DELETE:
            OnDelete();
            break;
        case IDC_LOAD:
            OnLoad();
            break;
        case IDC_ADD:
            OnAdd();
            break;
        }
    });
    return pButton;
}

// Each stored width falls back to the present value when the profile has none, under keys
// "Column0", "Column1" and so on. The values are also kept in m_columnWidths because FillList
// applies them again on each refill.
void CMediaListDlg::LoadPlacement() {
    CSizedDialog::LoadPlacement();
    for (size_t i = 0; i < m_columnWidths.size(); ++i)
        m_columnWidths[i] = m_profile.GetInt(ProfileScope::user, m_strSection, "Column" + std::to_string(i),
                                             m_columnWidths[i]);
    for (int i = 0; i < m_pList->columnCount(); ++i)
        SetColumnWidthAtLeastTitle(*m_pList, i, m_columnWidths[size_t(i)]);
}

void CMediaListDlg::SavePlacement() {
    CSizedDialog::SavePlacement();
    // Takes the widths from the table itself, so columns dragged by the user are what gets stored.
    for (int i = 0; i < m_pList->columnCount(); ++i)
        m_profile.WriteInt(m_strSection, "Column" + std::to_string(i), m_pList->columnWidth(i));
}

void CMediaListDlg::OnContextHelp(int) {}

void CMediaListDlg::FillList() {
    // Clearing also removes the header items, which is why the titles are set again on every fill.
    m_pList->clear();
    m_pList->setRowCount(0);
    m_pList->setColumnCount(int(std::size(kColumnTitleIds)));
    QStringList titles;
    for (const uint32_t nId : kColumnTitleIds)
        titles << QString::fromStdString(LoadString(nId));
    m_pList->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < m_pList->columnCount(); ++i)
        m_pList->setColumnWidth(i, m_columnWidths[size_t(i)]);
    // The limit depends on the folder's path, so it is renewed with the list; the condition
    // dialogs receive it later.
    m_nMaxNameLength = CConditionFile::GetMaxNameLength(m_folder);
    for (const std::string& strName : CConditionFile::ListConditionFiles(m_folder, m_reservedNames)) {
        CCutCondition condition;
        CConditionFile(strName).ReadCondition(condition, m_folder);
        m_pList->insertRow(m_pList->rowCount());
        ShowRow(m_pList->rowCount() - 1, strName, condition);
    }
    // Called explicitly, since a refill that leaves the selection empty need not emit a selection
    // change.
    UpdateButtons();
}

// Serves new and existing rows alike: setItem takes ownership of the new cell and deletes the one
// it replaces. The row itself must already exist.
void CMediaListDlg::ShowRow(int nRow, const std::string& strName, const CCutCondition& condition) {
    const QString cells[] = {QString::fromStdString(strName), QString::number(condition.m_nNumber),
                             QString::number(condition.m_nSpeed), QString::number(condition.m_nForce),
                             QString::number(condition.m_nQuality)};
    for (int nColumn = 0; nColumn < int(std::size(cells)); ++nColumn) {
        auto* pItem = new QTableWidgetItem(cells[nColumn]);
        pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pList->setItem(nRow, nColumn, pItem);
    }
}

std::vector<int> CMediaListDlg::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order. OnDelete depends on ascending rows for its walk from
    // the end, and OnAdd copies in list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The text in column 0 is the only link from a row to its file, so it must stay the plain medium
// name.
std::string CMediaListDlg::RowName(int nRow) const {
    return m_pList->item(nRow, 0)->text().toStdString();
}

void CMediaListDlg::UpdateButtons() {
    const size_t nSelected = SelectedRows().size();
    const auto enable = [this](int nId, bool bOn) {
        // Each mode creates only some of these buttons; the null check lets one routine serve
        // both.
        if (auto* pButton = FindControl<QPushButton>(*this, nId))
            pButton->setEnabled(bOn);
    };
    enable(IDC_COPY, nSelected == 1);
    enable(IDC_MODIFY, nSelected == 1);
    enable(IDC_DELETE, nSelected > 0);
    enable(IDC_ADD, nSelected > 0);
}

void CMediaListDlg::Report(uint32_t nId, const std::string& strName) {
    m_prompter.MessageBoxIdArgs(nId, {strName}, PromptButtons::ok, PromptIcon::exclamation);
}

// Creates the folder on demand just before something is written there, and tells the user on
// failure, so callers simply stop.
bool CMediaListDlg::EnsureSettingsFolder() {
    if (m_files.CreateFolder(CConditionFile::GetSettingsFolder()))
        return true;
    m_prompter.MessageBoxId(kNoFolderId, PromptButtons::ok, PromptIcon::exclamation);
    return false;
}

// Shared by New and Copy, which differ only in the starting name and values. The same dialog
// object is shown again after a failure, so the user's entries survive: a "continue" reopens it
// for another try, a "break" gives up or finishes.
void CMediaListDlg::CreateMedium(const std::string& strName, const CCutCondition& condition) {
    CConditionSettingsDlg dialog(this, m_prompter);
    dialog.m_strName = strName;
    dialog.m_condition = condition;
    dialog.m_reservedNames = m_reservedNames;
    dialog.m_nMaxNameLength = m_nMaxNameLength;
    while (m_runConditionDialog(dialog)) {
        if (!EnsureSettingsFolder())
            break;
        // This must precede the write, which goes into an existing medium's file if one is found
        // and would replace its settings.
        if (m_files.Exists(m_folder, dialog.m_strName)) {
            m_prompter.MessageBoxId(kSameNameId, PromptButtons::ok, PromptIcon::exclamation);
            continue;
        }
        if (!m_files.Write(m_folder, dialog.m_strName, dialog.m_condition)) {
            Report(kSaveFailedId, dialog.m_strName);
            continue;
        }
        const int nRow = m_pList->rowCount();
        m_pList->insertRow(nRow);
        ShowRow(nRow, dialog.m_strName, dialog.m_condition);
        // The selection is cleared first so that the new row ends up as the only one selected,
        // ready for Copy or Modify.
        m_pList->clearSelection();
        m_pList->selectRow(nRow);
        m_pList->scrollToItem(m_pList->item(nRow, 0));
        break;
    }
    m_pList->setFocus();
}

void CMediaListDlg::OnNew() {
    CreateMedium(LoadString(kNewMediumId), CCutCondition());
}

void CMediaListDlg::OnCopy() {
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    CCutCondition condition;
    // The values come from the file rather than from the row's text. The dialog starts with the
    // original's name, so accepting it unchanged brings the same-name message and another round.
    CConditionFile(RowName(rows[0])).ReadCondition(condition, m_folder);
    CreateMedium(RowName(rows[0]), condition);
}

void CMediaListDlg::OnModify() {
    const std::vector<int> rows = SelectedRows();
    // A double click arrives here without passing the Modify button, so its enabled state cannot
    // guarantee a single row.
    if (rows.size() != 1)
        return;
    const std::string strOld = RowName(rows[0]);
    CConditionSettingsDlg dialog(this, m_prompter);
    dialog.m_strName = strOld;
    CConditionFile(strOld).ReadCondition(dialog.m_condition, m_folder);
    dialog.m_reservedNames = m_reservedNames;
    dialog.m_nMaxNameLength = m_nMaxNameLength;
    while (m_runConditionDialog(dialog)) {
        if (!EnsureSettingsFolder())
            break;
        // The settings are saved under the old name first; a following rename then carries them
        // along to the new one.
        if (!m_files.Write(m_folder, strOld, dialog.m_condition)) {
            Report(kSaveFailedId, dialog.m_strName);
            continue;
        }
        // A change of letter case alone renames no file.
        if (!EqualsNoCase(strOld, dialog.m_strName)) {
            // Renaming can replace an existing file on some platforms, so a taken name is refused
            // beforehand.
            if (m_files.Exists(m_folder, dialog.m_strName)) {
                m_prompter.MessageBoxId(kSameNameId, PromptButtons::ok, PromptIcon::exclamation);
                continue;
            }
            if (!m_files.Rename(m_folder, strOld, dialog.m_strName)) {
                Report(kSaveFailedId, dialog.m_strName);
                continue;
            }
        }
        ShowRow(rows[0], dialog.m_strName, dialog.m_condition);
        break;
    }
    m_pList->setFocus();
}

void CMediaListDlg::OnDelete() {
    const std::vector<int> rows = SelectedRows();
    // From the last row up, so that a removed row moves none still to do.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string strName = RowName(*it);
        if (m_files.Remove(m_folder, strName)) {
            m_pList->removeRow(*it);
            continue;
        }
        Report(kDeleteFailedId, strName);
        // A row that could not be deleted stays in the list but loses its selection, so nothing is
        // selected after the loop and the buttons that need a selection go grey.
        for (int nColumn = 0; nColumn < m_pList->columnCount(); ++nColumn)
            m_pList->item(*it, nColumn)->setSelected(false);
    }
    UpdateButtons();
    if (auto* pClose = FindControl<QPushButton>(*this, IDC_CLOSE)) {
        // Delete has just been disabled and cannot keep the focus; Close takes it and becomes the
        // default for Enter.
        pClose->setFocus();
        pClose->setDefault(true);
    }
}

void CMediaListDlg::OnLoad() {
    // The second dialog shares prompter, profile and file access, but its own profile section
    // keeps its column widths apart from this list's.
    CMediaListDlg add(this, m_prompter, m_profile, m_files, addMode, m_reservedNames,
                      m_strSection + "\\MediaRead");
    add.m_runConditionDialog = m_runConditionDialog;
    add.m_runRenameDialog = m_runRenameDialog;
    add.m_runAddDialog = m_runAddDialog;
    m_runAddDialog(add);
    // Refilled however the add dialog ended, because some media may have been copied before the
    // user cancelled.
    FillList();
    m_pList->setFocus();
}

// Copies the selected media one by one and stops at the first that is cancelled or fails, leaving
// the dialog open. With three selected and the second cancelled, the first stays copied and the
// third is not tried.
void CMediaListDlg::OnAdd() {
    for (const int nRow : SelectedRows()) {
        if (!CopyFactoryMedium(RowName(nRow))) {
            m_pList->setFocus();
            return;
        }
    }
    done(IDC_ADD);
}

// Returns true only when the medium was copied. If the name is taken, Yes keeps it and replaces
// the existing file, No asks for another name, and Cancel returns false, which also ends OnAdd's
// loop.
bool CMediaListDlg::CopyFactoryMedium(const std::string& strName) {
    if (!EnsureSettingsFolder())
        return false;
    const std::filesystem::path settings = CConditionFile::GetSettingsFolder();
    std::string strTarget = strName;
    if (m_files.Exists(settings, strName)) {
        const int nAnswer = m_prompter.MessageBoxIdArgs(kAlreadyExistsAskId, {strName},
                                                        PromptButtons::yesNoCancel, PromptIcon::exclamation);
        if (nAnswer == IDCANCEL)
            return false;
        if (nAnswer == IDNO) {
            CRenameDlg rename(this, m_prompter);
            rename.m_strName = strName;
            rename.m_strFolder = settings;
            rename.m_strExtension = std::string(CConditionFile::kExtension);
            rename.m_bNoExistCheck = false;
            if (!m_runRenameDialog(rename))
                return false;
            // Only the target's name changes; the source is still read under its name in this
            // list's folder.
            strTarget = rename.m_strName;
        }
    }
    if (m_files.Copy(m_folder, strName, settings, strTarget))
        return true;
    Report(kAddFailedId, strName);
    return false;
}
