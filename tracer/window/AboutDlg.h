#pragma once
// The About box "Über Lintora": the program's picture, its name and version, and OK.

#include <QDialog>

namespace mark {

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);
};

} // namespace mark
