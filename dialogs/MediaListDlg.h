#pragma once
// Edit Media List: the user's media (the condition files of the settings folder) created, copied,
// modified and deleted at once on the files; in its add mode it lists the factory media and copies
// the chosen ones into the settings folder.

#include "dialogs/SizedDialog.h"
#include "output/CutCondition.h"
#include "platform/ProfileStore.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CConditionSettingsDlg;
class CMediaFiles;
class CRenameDlg;
class QPushButton;
class QTableWidget;

class CMediaListDlg : public CSizedDialog {
public:
    static constexpr int kDialogId = 2203;
    static constexpr int IDC_LIST = 6000;
    static constexpr int IDC_CLOSE = 6001;
    static constexpr int IDC_ADD = 6002;
    static constexpr int IDC_NEW = 6003;
    static constexpr int IDC_COPY = 6004;
    static constexpr int IDC_MODIFY = 6005;
    static constexpr int IDC_DELETE = 6006;
    static constexpr int IDC_LOAD = 6007;
    enum Mode { editMode = 0, addMode = 1 };

    CMediaListDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile, CMediaFiles& files,
                  Mode mode, std::vector<std::string> reservedNames, std::string strSection);
    ~CMediaListDlg() override;

    // How the dialogs it opens run: modally by default; tests drive them in place.
    std::function<bool(CConditionSettingsDlg&)> m_runConditionDialog;
    std::function<bool(CRenameDlg&)> m_runRenameDialog;
    std::function<void(CMediaListDlg&)> m_runAddDialog;

    QTableWidget& List() const { return *m_pList; }
    void FillList();
    void OnNew();
    void OnCopy();
    void OnModify();
    void OnDelete();
    void OnLoad();
    void OnAdd();

    void LoadPlacement() override;
    void SavePlacement() override;

protected:
    void OnContextHelp(int nControlId) override;

private:
    QPushButton* AddButton(int nId, const QString& strText);
    void UpdateButtons();
    std::vector<int> SelectedRows() const;
    std::string RowName(int nRow) const;
    void ShowRow(int nRow, const std::string& strName, const CCutCondition& condition);
    bool EnsureSettingsFolder();
    // New and Copy: the dialog until a new medium's file is made or the user cancels.
    void CreateMedium(const std::string& strName, const CCutCondition& condition);
    bool CopyFactoryMedium(const std::string& strName);
    void Report(uint32_t nId, const std::string& strName);

    CMediaFiles& m_files;
    Mode m_mode;
    std::vector<std::string> m_reservedNames;
    std::filesystem::path m_folder;
    int m_nMaxNameLength = 256;
    std::array<int, 5> m_columnWidths{150, 60, 50, 50, 50};
    QTableWidget* m_pList;
};
