#pragma once
// Offset: the distance, direction and corner join of Offset Shapes, kept from one run to the next
// in the profile's "Option" section and written there only by a successful OK.

#include "platform/ProfileStore.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <QImage>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;

class COffsetDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2406;
    static constexpr int IDC_VALUE = 7900;
    static constexpr int IDC_OUTSIDE = 7901;
    static constexpr int IDC_INSIDE = 7902;
    static constexpr int IDC_MITER = 7903;
    static constexpr int IDC_ROUND = 7904;
    static constexpr int IDC_BEVEL = 7905;
    static constexpr int IDC_MITER_LIMIT = 7906;
    static constexpr int IDC_UNIT = 7908;
    static constexpr int IDC_MITER_ICON = 7912;
    static constexpr int IDC_ROUND_ICON = 7913;
    static constexpr int IDC_BEVEL_ICON = 7914;
    static constexpr int IDC_MITER_PICTURE = 7915;
    static constexpr int kJoinMiter = 0;
    static constexpr int kJoinBevel = 1;
    static constexpr int kJoinRound = 2;

    COffsetDlg(QWidget* pParent, CPrompter& prompter, CProfileStore& profile);

    // The four profile values; a direction or join the dialog cannot show reads as its default.
    void LoadSettings();
    void SaveSettings();

    int m_nUnit = 0;       // 0 millimetres, 1 inches
    double m_dValue = 0.0; // millimetres
    int m_nDirection = 1;  // +1 outside, -1 inside
    int m_nJoin = kJoinMiter;
    double m_dMiterLimit = 2.0;

    void accept() override;

protected:
    void OnInitDialog() override;
    // The miter picture at its place holder, white left see-through.
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void OnJoinMethod(int nId);
    // The typed number, or nothing (and the message shown) when it is no number or negative.
    std::optional<double> ReadNonNegative(QLineEdit& field, const std::string& strZero);

    CPrompter& m_prompter;
    CProfileStore& m_profile;
    QLineEdit* m_pValue;
    QLineEdit* m_pMiterLimit;
    QLabel* m_pUnit;
    QRadioButton* m_pOutside;
    QRadioButton* m_pInside;
    QRadioButton* m_pMiter;
    QRadioButton* m_pRound;
    QRadioButton* m_pBevel;
    QWidget* m_pPicturePlace;
    QImage m_miterPicture; // white already see-through
};
