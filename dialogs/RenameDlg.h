#pragma once
// Rename: a new name for a file of a folder, with a question before a name whose file exists. A name
// that would reach outside the folder is refused in the dialog; F1 opens the help at the control.

#include "platform/Prompter.h"

#include <QDialog>
#include <filesystem>
#include <string>

class QLineEdit;
class QPushButton;

class CRenameDlg : public QDialog {
public:
    static constexpr int kDialogId = 2204;
    static constexpr int IDC_PROMPT = 6200;
    static constexpr int IDC_NAME = 6201;

    CRenameDlg(QWidget* pParent, CPrompter& prompter);

    std::string m_strName;
    std::filesystem::path m_strFolder;
    std::string m_strExtension;
    bool m_bNoExistCheck = true;

    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    CPrompter& m_prompter;
    QLineEdit* m_pEdit;
    QPushButton* m_pOK;
};
