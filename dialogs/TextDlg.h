#pragma once
// Text Settings: the face, script, vertical form, size, mirroring, angle, letter spacing, styles
// and, when asked, the text itself of print or cut text, with a sample of the face.

#include "platform/FontFace.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <QImage>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CTextDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2008;
    static constexpr int IDC_FONT_LABEL = 4400;
    static constexpr int IDC_FACE = 4401;
    static constexpr int IDC_CHARSET_LABEL = 4402;
    static constexpr int IDC_CHARSET = 4403;
    static constexpr int IDC_VERTICAL = 4404;
    static constexpr int IDC_WIDTH_LABEL = 4405;
    static constexpr int IDC_WIDTH = 4406;
    static constexpr int IDC_WIDTH_UNIT = 4407;
    static constexpr int IDC_HEIGHT_LABEL = 4408;
    static constexpr int IDC_HEIGHT = 4409;
    static constexpr int IDC_HEIGHT_UNIT = 4410;
    static constexpr int IDC_ANGLE_LABEL = 4411;
    static constexpr int IDC_ANGLE = 4412;
    static constexpr int IDC_MOUSE_ANGLE = 4413;
    static constexpr int IDC_ITALIC = 4414;
    static constexpr int IDC_BOLD = 4415;
    static constexpr int IDC_UNDERLINE = 4416;
    static constexpr int IDC_OUTLINE = 4417;
    static constexpr int IDC_TEXT = 4418;
    static constexpr int IDC_PREVIEW = 4419;
    static constexpr int IDC_SPACE_LABEL = 4420;
    static constexpr int IDC_SPACE = 4421;
    static constexpr int IDC_PERCENT = 4422;
    static constexpr int IDC_SIZE_LABEL = 4423;
    static constexpr int IDC_SIZE = 4424;
    static constexpr int IDC_POINTS = 4425;
    static constexpr int IDC_HOLD_RATIO = 4426;
    static constexpr int IDC_X_MIRROR = 4427;
    static constexpr int IDC_Y_MIRROR = 4428;

    // The attributes that can differ among several texts, one undetermined flag each.
    enum Field {
        fdFaceName,
        fdVertical,
        fdCharSet,
        fdWidth,
        fdHeight,
        fdAngle,
        fdSpacing,
        fdItalic,
        fdBold,
        fdUnderline,
        fdOutline,
        fdCount
    };

    // Points mode follows the plotter model and the installation (IsLetterMode).
    CTextDlg(QWidget* pParent, CPrompter& prompter);

    // What the caller sets before the dialog runs, and takes back after OK.
    std::string m_strFaceName; // bytes of the character set's code page; "@" in front: vertical
    int32_t m_nCharSet = 0;
    double m_dWidth = 20.0;  // mm; negative mirrors in X
    double m_dHeight = 20.0; // mm; negative mirrors in Y
    double m_dAngle = 0.0;   // degrees, 0 to below 360
    int32_t m_nSpacing = 0;  // percent, -50 to 400
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bOutline = false;
    std::string m_strText; // bytes of the character set's code page
    bool m_bCutMode = false;
    bool m_bShowText = false;
    bool m_bMouseAngleAllowed = false;
    bool m_bUseMouseAngle = false;
    int m_nUnit = 0; // 0 millimetres, 1 inches
    // Attributes on which several texts differ: shown empty and given back as they came unless
    // the user sets them; OK returns the flags as they then stand.
    std::bitset<fdCount> m_undetermined;
    // The interface's texts are single-byte; otherwise print text offers the vertical form.
    bool m_bSingleByteText = true;

    bool IsPointsMode() const { return m_bPointsMode; }
    // The sample as the preview box shows it.
    const QImage& PreviewImage() const { return m_preview; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    bool IsDoubleByteMode() const { return !m_bCutMode && !m_bSingleByteText; }
    bool IsVerticalChecked() const;
    // Opening steps and their repeats.
    void FillFaceList();
    void FillCharSetList();
    // The list shows the stored set, or the screen's (else the Western) set when the face lacks it.
    void SelectCharSet();
    void RefreshAspect();
    void FillSizeRows();
    void ShowAngle();
    void ApplyStyleRules();
    void DrawPreview();
    const CFontFace* FaceNamed(const std::string& strName) const;

    // Notifications.
    void OnFaceChosen();
    void OnCharSetChosen();
    void OnVertical();
    void OnSizeEdited(const QString& text);
    void OnHeightEdited(const QString& text);
    void OnWidthEdited(const QString& text);
    void OnHoldRatio();
    void OnMirror();
    void OnAngleEdited(const QString& text);
    void OnMouseAngle();
    void OnSpacingEdited(const QString& text);
    void OnStyle(Field field);
    void OnOutline();
    void OnTextEdited(const QString& text);
    // A handler runs only for the user's changes, not while the dialog sets its controls.
    template <class Handler> void Notify(Handler handler);

    // OK's reads; each failure shows its message, focuses the field and gives none.
    bool FailAt(QLineEdit& field, uint32_t nMessageId, std::initializer_list<std::string> args);
    std::optional<std::string> EncodedText();
    std::optional<double> ReadLengthBox(QComboBox& box, Field field, double dCurrent);
    bool ReadSizeBox();
    bool ReadAngle();
    bool ReadSpacing();

    CPrompter& m_prompter;
    bool m_bPointsMode = false;
    bool m_bSettingControls = false;
    std::vector<CFontFace> m_faces;
    std::string m_strFace;     // UTF-8
    double m_dAspect = 1.0;    // of the face in the set
    double m_dSizeRatio = 1.0; // height ÷ width as the dialog opened
    // The sizes as edited: millimetres without their signs, and the font size.
    double m_dWidthMm = 0.0;
    double m_dHeightMm = 0.0;
    double m_dPoints = 0.0;
    bool m_bSizeSource = false; // the height comes from the font size
    double m_dTypedAngle = 0.0; // the angle field's last number, shown again after the mouse
    QImage m_preview;

    QComboBox* m_pFace;
    QComboBox* m_pCharSet;
    QCheckBox* m_pVertical;
    QLabel* m_pPreviewBox;
    QLabel* m_pSizeLabel;
    QComboBox* m_pSize;
    QLabel* m_pPoints;
    QLabel* m_pWidthLabel;
    QComboBox* m_pWidth;
    QLabel* m_pWidthUnit;
    QLabel* m_pHeightLabel;
    QComboBox* m_pHeight;
    QLabel* m_pHeightUnit;
    QCheckBox* m_pHoldRatio;
    QCheckBox* m_pXMirror;
    QCheckBox* m_pYMirror;
    QLabel* m_pAngleLabel;
    QLineEdit* m_pAngle;
    QCheckBox* m_pMouseAngle;
    QLineEdit* m_pSpacing;
    QCheckBox* m_pItalic;
    QCheckBox* m_pBold;
    QCheckBox* m_pUnderline;
    QCheckBox* m_pOutline;
    QLineEdit* m_pText;
    QPushButton* m_pOK;
};
