#pragma once
// Specify User Size: the names and sizes of the sixteen user paper sizes. The caller copies its
// sizes in, sets the selection, unit, model and carrier sheet, and takes the sizes back after OK.

#include "output/PaperSize.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

class CUserPaperDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2002;
    static constexpr int IDC_NAME = 3602;
    static constexpr int IDC_WIDTH = 3604;
    static constexpr int IDC_WIDTH_UNIT = 3605;
    static constexpr int IDC_LENGTH = 3607;
    static constexpr int IDC_LENGTH_UNIT = 3608;
    static constexpr int kSizeCount = 16;

    CUserPaperDlg(QWidget* pParent, CPrompter& prompter);

    std::array<CPaperSize, kSizeCount> m_sizes;
    int m_nSel = 0;
    int m_nUnit = 0;
    int m_nModel = -1;
    bool m_bCarrier = false;

    // The entry shown.
    int GetCurrent() const { return m_nCur; }
    // The user chose another entry in the name list.
    void OnSelchangeName(int nIndex);
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void CommitEditedName();
    // The shown entry's width and length, checked and stored.
    bool ValidateSize();
    bool ValidateLength(QLineEdit& field, int nMax, int32_t& nStored);
    void ShowEntry(int nIndex);
    // The offending entry comes up with the message.
    void RefuseEntry(int nIndex, uint32_t nMessageId, const std::string& strArgument);

    CPrompter& m_prompter;
    int m_nCur = 0;
    bool m_bNameEdited = false;
    QComboBox* m_pName;
    QLineEdit* m_pWidth;
    QLineEdit* m_pLength;
    QLabel* m_pWidthUnit;
    QLabel* m_pLengthUnit;
};
