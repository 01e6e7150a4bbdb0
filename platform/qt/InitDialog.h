#pragma once
// The dialogs' base: the caller sets the members after construction, and the dialog takes them into
// its controls once, when it is first shown.

#include <QDialog>

class CInitDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    virtual void OnInitDialog() {}

    void showEvent(QShowEvent* pEvent) override {
        if (!m_bInitialised) {
            m_bInitialised = true;
            OnInitDialog();
        }
        QDialog::showEvent(pEvent);
    }

private:
    bool m_bInitialised = false;
};
