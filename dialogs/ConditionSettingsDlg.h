#pragma once
// Condition Settings: a medium's name with its condition number, speed, force and quality. The
// caller sets the name, condition, reserved names and longest name, and reads them after OK.

#include "output/CutCondition.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

class CConditionSettingsDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2202;
    static constexpr int IDC_NAME = 5801;
    static constexpr int IDC_NUMBER = 5803;
    static constexpr int IDC_SPEED = 5805;
    static constexpr int IDC_UNIT = 5806;
    static constexpr int IDC_FORCE = 5808;
    static constexpr int IDC_QUALITY = 5810;

    CConditionSettingsDlg(QWidget* pParent, CPrompter& prompter);

    std::string m_strName;
    CCutCondition m_condition;
    std::vector<std::string> m_reservedNames;
    int m_nMaxNameLength = 256;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    // The name's own rules after the exchange; false with the name refused.
    bool CheckName(const std::string& strName);

    CPrompter& m_prompter;
    QLineEdit* m_pName;
    QComboBox* m_pNumber;
    QLineEdit* m_pSpeed;
    QLineEdit* m_pForce;
    QComboBox* m_pQuality;
};
