#pragma once
// The program's own open-file dialog (Qt's, not the desktop's, so that it looks and behaves the same
// everywhere and tests can drive it): a fixed size, the program's filter texts, and F1 help on the
// control with the focus.

#include <QFileDialog>
#include <string_view>

class CPrompter;

class CHelpFileDialog : public QFileDialog {
public:
    // The filter in the program's form "Label|patterns|...||".
    CHelpFileDialog(QWidget* pParent, const QString& strTitle, const QString& strFolder,
                    std::string_view filter, CPrompter& prompter);

    // The filters by their place in the list, as the profile remembers them; an index outside the
    // list leaves the dialog's choice.
    void SelectFilterIndex(int nIndex);
    int SelectedFilterIndex() const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    CPrompter& m_prompter;
};
