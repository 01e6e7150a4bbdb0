#pragma once
// The base of the dialogs the user may resize: the placement is kept in a profile section named by
// the derived dialog, restored when the dialog opens (never below its designed size, always on the
// screen) and written whenever it closes. F1 on a control opens the help page at the control's id.

#include "platform/ProfileStore.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <string>

class CSizedDialog : public CInitDialog {
public:
    static constexpr int kUnset = -9999;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMaximized = 3;

    CSizedDialog(int nResourceId, QWidget* pParent, CPrompter& prompter, CProfileStore& profile);

    virtual void LoadPlacement();
    virtual void SavePlacement();
    // The rectangle to open at; false while any of the five values is unset.
    virtual bool GetPlacement(QRect& placement) const;

    const QSize& GetDesignedSize() const { return m_designed; }
    void done(int nResult) override;

protected:
    // Set by the derived dialog before the dialog opens.
    std::string m_strSection;
    int m_nLeft = kUnset;
    int m_nTop = kUnset;
    int m_nRight = kUnset;
    int m_nBottom = kUnset;
    int m_nShowCmd = kUnset;

    // Help for the control of the id; 0 when the focus is on no control with an id.
    virtual void OnContextHelp(int nControlId);

    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* pEvent) override;

    CPrompter& m_prompter;
    CProfileStore& m_profile;

private:
    QSize m_designed;
};
