#pragma once
// The dialog that asks for a folder's name, at most 25 characters.

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

class CFolderNameDialog : public QDialog {
public:
    explicit CFolderNameDialog(QWidget* pParent);

    // Shows the dialog with the text; the name entered when Save closed it, else nothing.
    std::optional<std::string> Ask(const std::string& strText);

private:
    QLineEdit* m_pEdit;
};
