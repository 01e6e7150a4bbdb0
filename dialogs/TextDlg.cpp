// The Text Settings dialog's controls and its opening: the lists, the size rows, the angle, the
// styles, the text and the sample.
#include "dialogs/TextDlg.h"

#include "common/RaisedFlag.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"
#include "dialogs/TextPreview.h"
#include "dialogs/TextSizeBox.h"
#include "model/TextFontCache.h"
#include "platform/FontScripts.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kTitleId = 733;
constexpr uint32_t kCutTitleId = 735;
constexpr uint32_t kJapaneseSampleId = 1200;
constexpr uint32_t kSampleId = 1201;
constexpr uint32_t kDoubleByteFaceId = 1202;
constexpr uint32_t kVerticalFaceId = 1203;
constexpr uint32_t kDefaultFaceId = 1204;
constexpr int kJapaneseLanguageId = 1041;
constexpr int32_t kJapaneseCharSet = 128;
constexpr double kPointsPerMm = 72 * 0.03937007874015748;
// The preview box in dialog units.
constexpr int kPreviewWidthUnits = 175;
constexpr int kPreviewHeightUnits = 30;

QString Text(uint32_t nId) {
    return QString::fromStdString(LoadString(nId));
}

// The parent owns the new widget, so nothing here deletes it.
template <class TWidget> TWidget* Make(QWidget* pParent, int nId) {
    return WithControlId(new TWidget(pParent), nId);
}

QLabel* MakeLabel(QWidget* pParent, int nId, const char* pszText) {
    return WithControlId(new QLabel(QString::fromUtf8(pszText), pParent), nId);
}

QCheckBox* MakeBox(QWidget* pParent, int nId, const char* pszText) {
    return WithControlId(new QCheckBox(QString::fromUtf8(pszText), pParent), nId);
}

QComboBox* MakeSizeBox(QWidget* pParent, int nId, int nMaxChars) {
    auto* pBox = Make<QComboBox>(pParent, nId);
    pBox->setEditable(true);
    // Without this policy, pressing Enter would add the typed size to the list.
    pBox->setInsertPolicy(QComboBox::NoInsert);
    pBox->lineEdit()->setMaxLength(nMaxChars);
    return pBox;
}

void Show(std::initializer_list<QWidget*> widgets, bool bShow) {
    for (QWidget* pWidget : widgets)
        pWidget->setVisible(bShow);
}

void Enable(std::initializer_list<QWidget*> widgets, bool bEnable) {
    for (QWidget* pWidget : widgets)
        pWidget->setEnabled(bEnable);
}

// Turns bytes of the character set into UTF-8. If the set has no code page, the bytes pass through
// unchanged.
std::string Decoded(std::string_view bytes, int32_t nCharSet) {
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(nCharSet);
    return codePage ? codePage->ToUtf8(bytes) : std::string(bytes);
}

} // namespace

// Builds and connects the controls but shows no values yet; those come in OnInitDialog, after the
// caller has filled the members. Whether sizes are in points is fixed here from the settings
// context.
CTextDlg::CTextDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_bPointsMode(IsLetterMode(GetSettingsContext())),
      m_pFace(Make<QComboBox>(this, IDC_FACE)), m_pCharSet(Make<QComboBox>(this, IDC_CHARSET)),
      m_pVertical(MakeBox(this, IDC_VERTICAL, "&Vertical Font")),
      m_pPreviewBox(Make<QLabel>(this, IDC_PREVIEW)),
      m_pSizeLabel(MakeLabel(this, IDC_SIZE_LABEL, "Font Si&ze:")), m_pSize(MakeSizeBox(this, IDC_SIZE, 8)),
      m_pPoints(MakeLabel(this, IDC_POINTS, "pt")),
      m_pWidthLabel(MakeLabel(this, IDC_WIDTH_LABEL, "&Width:")), m_pWidth(MakeSizeBox(this, IDC_WIDTH, 6)),
      m_pWidthUnit(MakeLabel(this, IDC_WIDTH_UNIT, "mm")),
      m_pHeightLabel(MakeLabel(this, IDC_HEIGHT_LABEL, "&Height:")),
      m_pHeight(MakeSizeBox(this, IDC_HEIGHT, 6)), m_pHeightUnit(MakeLabel(this, IDC_HEIGHT_UNIT, "mm")),
      m_pHoldRatio(MakeBox(this, IDC_HOLD_RATIO, "Hold aspect &ratio")),
      m_pXMirror(MakeBox(this, IDC_X_MIRROR, "&X mirror")),
      m_pYMirror(MakeBox(this, IDC_Y_MIRROR, "&Y mirror")),
      m_pAngleLabel(MakeLabel(this, IDC_ANGLE_LABEL, "&Angle:")), m_pAngle(Make<QLineEdit>(this, IDC_ANGLE)),
      m_pMouseAngle(MakeBox(this, IDC_MOUSE_ANGLE, "Use &Mouse to Set Angle")),
      m_pSpacing(Make<QLineEdit>(this, IDC_SPACE)), m_pItalic(MakeBox(this, IDC_ITALIC, "&Italic")),
      m_pBold(MakeBox(this, IDC_BOLD, "&Bold")), m_pUnderline(MakeBox(this, IDC_UNDERLINE, "&Underline")),
      m_pOutline(MakeBox(this, IDC_OUTLINE, "&Outline")), m_pText(Make<QLineEdit>(this, IDC_TEXT)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(Text(kTitleId));
    m_pAngle->setMaxLength(10);
    m_pSpacing->setMaxLength(8);
    m_pText->setMaxLength(256);
    m_pPreviewBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QFontMetrics metrics(font());
    // A horizontal dialog unit is a quarter of the average character width and a vertical one an
    // eighth of the character height. With a font 6 wide and 16 high the box is 262 by 60 pixels,
    // plus the frame on both sides. Multiplying before dividing keeps the fractions from being
    // lost early.
    m_pPreviewBox->setFixedSize(kPreviewWidthUnits * metrics.averageCharWidth() / 4 +
                                    2 * m_pPreviewBox->frameWidth(),
                                kPreviewHeightUnits * metrics.height() / 8 + 2 * m_pPreviewBox->frameWidth());

    auto* pFontLabel = MakeLabel(this, IDC_FONT_LABEL, "&Font:");
    pFontLabel->setBuddy(m_pFace);
    auto* pCharSetLabel = MakeLabel(this, IDC_CHARSET_LABEL, "&Character Set:");
    pCharSetLabel->setBuddy(m_pCharSet);
    m_pSizeLabel->setBuddy(m_pSize);
    m_pWidthLabel->setBuddy(m_pWidth);
    m_pHeightLabel->setBuddy(m_pHeight);
    m_pAngleLabel->setBuddy(m_pAngle);
    auto* pSpaceLabel = MakeLabel(this, IDC_SPACE_LABEL, "&Space:");
    pSpaceLabel->setBuddy(m_pSpacing);

    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    m_pOK = pButtons->button(QDialogButtonBox::Ok);
    SetControlId(*m_pOK, IDOK);
    SetControlId(*pButtons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CTextDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CTextDlg::reject);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pFontLabel, 0, 0);
    pGrid->addWidget(m_pFace, 0, 1, 1, 3);
    pGrid->addWidget(pCharSetLabel, 1, 0);
    pGrid->addWidget(m_pCharSet, 1, 1, 1, 2);
    pGrid->addWidget(m_pVertical, 1, 3);
    pGrid->addWidget(m_pPreviewBox, 2, 0, 1, 4, Qt::AlignCenter);
    // The font size and the width share a row: one of them is shown.
    pGrid->addWidget(m_pSizeLabel, 3, 0);
    pGrid->addWidget(m_pSize, 3, 1);
    pGrid->addWidget(m_pPoints, 3, 2);
    pGrid->addWidget(m_pWidthLabel, 3, 0);
    pGrid->addWidget(m_pWidth, 3, 1);
    pGrid->addWidget(m_pWidthUnit, 3, 2);
    pGrid->addWidget(m_pHoldRatio, 3, 3);
    pGrid->addWidget(m_pHeightLabel, 4, 0);
    pGrid->addWidget(m_pHeight, 4, 1);
    pGrid->addWidget(m_pHeightUnit, 4, 2);
    pGrid->addWidget(m_pXMirror, 4, 3);
    pGrid->addWidget(m_pAngleLabel, 5, 0);
    pGrid->addWidget(m_pAngle, 5, 1);
    pGrid->addWidget(m_pMouseAngle, 5, 2);
    pGrid->addWidget(m_pYMirror, 5, 3);
    pGrid->addWidget(pSpaceLabel, 6, 0);
    pGrid->addWidget(m_pSpacing, 6, 1);
    pGrid->addWidget(MakeLabel(this, IDC_PERCENT, "%"), 6, 2);
    auto* pStyles = new QHBoxLayout;
    for (QCheckBox* pBox : {m_pItalic, m_pBold, m_pUnderline, m_pOutline})
        pStyles->addWidget(pBox);
    pGrid->addLayout(pStyles, 7, 0, 1, 4);
    pGrid->addWidget(m_pText, 8, 0, 1, 4);
    pGrid->addWidget(pButtons, 0, 4, 9, 1, Qt::AlignTop);

    // Index and text signals are also sent when code fills the controls, so the handlers run
    // through Notify, which drops them at such times.
    connect(m_pFace, &QComboBox::currentIndexChanged, this, [this] { Notify([this] { OnFaceChosen(); }); });
    connect(m_pCharSet, &QComboBox::currentIndexChanged, this,
            [this] { Notify([this] { OnCharSetChosen(); }); });
    // clicked is sent for the user's action and not by setChecked, so the code can set the check
    // boxes without starting their handlers.
    connect(m_pVertical, &QCheckBox::clicked, this, [this] { Notify([this] { OnVertical(); }); });
    // The inner lambda may capture the text by reference, because Notify runs it before the slot
    // returns.
    connect(m_pSize, &QComboBox::editTextChanged, this,
            [this](const QString& text) { Notify([&] { OnSizeEdited(text); }); });
    connect(m_pHeight, &QComboBox::editTextChanged, this,
            [this](const QString& text) { Notify([&] { OnHeightEdited(text); }); });
    connect(m_pWidth, &QComboBox::editTextChanged, this,
            [this](const QString& text) { Notify([&] { OnWidthEdited(text); }); });
    connect(m_pHoldRatio, &QCheckBox::clicked, this, [this] { Notify([this] { OnHoldRatio(); }); });
    for (QCheckBox* pMirror : {m_pXMirror, m_pYMirror})
        connect(pMirror, &QCheckBox::clicked, this, [this] { Notify([this] { OnMirror(); }); });
    connect(m_pAngle, &QLineEdit::textChanged, this,
            [this](const QString& text) { Notify([&] { OnAngleEdited(text); }); });
    connect(m_pMouseAngle, &QCheckBox::clicked, this, [this] { Notify([this] { OnMouseAngle(); }); });
    connect(m_pSpacing, &QLineEdit::textChanged, this, [this] { Notify([this] { DrawPreview(); }); });
    for (auto [pBox, field] :
         {std::pair{m_pItalic, fdItalic}, std::pair{m_pBold, fdBold}, std::pair{m_pUnderline, fdUnderline}}) {
        // An ordinary copy, because structured bindings can't be captured by a lambda before
        // C++20. The slot holds it by value, as it outlives the loop.
        const Field styleField = field;
        connect(pBox, &QCheckBox::clicked, this,
                [this, styleField] { Notify([&] { OnStyle(styleField); }); });
    }
    connect(m_pOutline, &QCheckBox::clicked, this, [this] { Notify([this] { OnOutline(); }); });
    connect(m_pText, &QLineEdit::textChanged, this,
            [this](const QString& text) { Notify([&] { OnTextEdited(text); }); });
}

// Runs the handler unless the dialog itself is changing the controls. Without this, filling a list
// would look like a choice by the user and overwrite the members being shown.
template <class Handler> void CTextDlg::Notify(Handler handler) {
    if (m_bSettingControls)
        return;
    handler();
}

bool CTextDlg::IsVerticalChecked() const {
    return m_pVertical->isChecked();
}

// The name must match exactly, including case. The pointer refers into m_faces and is valid only
// until that list is filled again; the result is null if the face is not listed.
const CFontFace* CTextDlg::FaceNamed(const std::string& strName) const {
    const auto it = std::find_if(m_faces.begin(), m_faces.end(),
                                 [&](const CFontFace& face) { return face.m_strName == strName; });
    return it != m_faces.end() ? &*it : nullptr;
}

// Takes the caller's values into the controls. A value flagged in m_undetermined shows as an empty
// field or an unchecked box instead of its stored value. The flag raised here covers the whole
// opening, so the change signals of the controls do not reach their handlers.
void CTextDlg::OnInitDialog() {
    const CRaisedFlag settingControls(m_bSettingControls);
    setWindowTitle(Text(m_bCutMode ? kCutTitleId : kTitleId));

    // A negative size means a mirrored text. The signs are read before fabs removes them: a width
    // of -20 becomes 20 mm with X mirror checked.
    const bool bXMirror = m_dWidth < 0;
    const bool bYMirror = m_dHeight < 0;
    m_dWidthMm = std::fabs(m_dWidth);
    m_dHeightMm = std::fabs(m_dHeight);
    // The point size follows the height alone; the width does not enter it.
    m_dPoints = m_dHeightMm * kPointsPerMm;
    // A text without width takes its height for the ratio rather than an endless one.
    const double dRatio = m_dHeightMm / m_dWidthMm;
    // A height of 10 and a width of 20 give 0.5. A zero height also falls back to 1.0, so the
    // ratio is never zero or infinite when a size is later derived from it.
    m_dSizeRatio = m_dWidthMm != 0.0 && std::isfinite(dRatio) && dRatio != 0.0 ? dRatio : 1.0;

    // The list and the lookups compare names in UTF-8, so the face name is decoded first.
    m_strFace = Decoded(m_strFaceName, m_nCharSet);
    // A face name with '@' is a vertical face. The box must be set before FillFaceList, which
    // picks the faces to list by it.
    m_pVertical->setChecked(IsDoubleByteMode() && !m_undetermined[fdVertical] &&
                            m_strFace.find('@') != std::string::npos);
    m_pVertical->setEnabled(IsDoubleByteMode());
    m_pVertical->setVisible(IsDoubleByteMode());
    m_faces = CTextFontCache::Instance().ListFaces();
    // The order matters: the face list settles m_strFace, the character sets come from that face
    // and settle m_nCharSet, and the aspect is looked up from both.
    FillFaceList();
    FillCharSetList();
    RefreshAspect();

    FillSizeRows();
    m_pHoldRatio->setChecked(false);
    m_pXMirror->setChecked(bXMirror && !m_undetermined[fdWidth]);
    m_pYMirror->setChecked(bYMirror && !m_undetermined[fdHeight]);

    // Kept apart from the field's text, so the angle survives while the field is blanked for the
    // mouse.
    m_dTypedAngle = m_dAngle;
    if (!m_bMouseAngleAllowed) {
        // Cleared before the box is set from it, so that ShowAngle finds the box unchecked and
        // leaves the angle field usable.
        m_bUseMouseAngle = false;
        m_pMouseAngle->setEnabled(false);
        m_pMouseAngle->setVisible(false);
    }
    m_pMouseAngle->setChecked(m_bUseMouseAngle);
    // Reads the mouse box, so it follows the setChecked above.
    ShowAngle();
    m_pSpacing->setText(m_undetermined[fdSpacing] ? QString() : QString::number(m_nSpacing));

    m_pItalic->setChecked(m_bItalic && !m_undetermined[fdItalic]);
    m_pBold->setChecked(m_bBold && !m_undetermined[fdBold]);
    m_pUnderline->setChecked(m_bUnderline && !m_undetermined[fdUnderline]);
    m_pOutline->setChecked(m_bOutline && !m_undetermined[fdOutline]);
    // Must follow the four boxes above, because it reads Outline and may override Bold and
    // Underline.
    ApplyStyleRules();

    if (m_bShowText) {
        m_pText->setText(QString::fromStdString(Decoded(m_strText, m_nCharSet)));
        // Selected and focused, so that typing replaces the old text at once.
        m_pText->selectAll();
        m_pText->setFocus();
    } else {
        m_pText->setEnabled(false);
        m_pText->setVisible(false);
    }
    // Set directly, since the text handler is held back during opening. A dialog without the text
    // field does not need a text for OK.
    m_pOK->setEnabled(!m_bShowText || !m_pText->text().isEmpty());

    // DrawPreview does nothing while this image is null, so it is created only now that the values
    // it draws from are in place.
    m_preview = QImage(m_pPreviewBox->contentsRect().size(), QImage::Format_RGB32);
    DrawPreview();
}

// Lists either the vertical faces or the others, never both, and selects the one in m_strFace. If
// that is missing, it tries the default face of the mode, then the first entry. The final choice
// goes back into m_strFace.
void CTextDlg::FillFaceList() {
    const CRaisedFlag settingControls(m_bSettingControls);
    m_pFace->clear();
    // An undetermined vertical setting lists the vertical faces, although its box is unchecked.
    const bool bVerticalFaces = IsVerticalChecked() || m_undetermined[fdVertical];
    for (const CFontFace& face : m_faces)
        if ((face.m_strName.find('@') != std::string::npos) == bVerticalFaces)
            m_pFace->addItem(QString::fromStdString(face.m_strName));
    // -1 selects nothing; it stays so for an undetermined face and for an empty list.
    int nIndex = -1;
    if (!m_undetermined[fdFaceName]) {
        nIndex =
            m_strFace.empty() ? -1 : m_pFace->findText(QString::fromStdString(m_strFace), Qt::MatchExactly);
        if (nIndex < 0) {
            // Single-byte mode has one default face; double-byte mode has one for each
            // orientation, because the other orientation's face is not in the list.
            const uint32_t nDefaultId = !IsDoubleByteMode() ? kDefaultFaceId
                                        : bVerticalFaces    ? kVerticalFaceId
                                                            : kDoubleByteFaceId;
            nIndex = m_pFace->findText(Text(nDefaultId), Qt::MatchExactly);
            if (nIndex < 0 && m_pFace->count() > 0)
                nIndex = 0;
        }
    }
    m_pFace->setCurrentIndex(nIndex);
    // The member follows the selection, so the character sets and the aspect are those of the face
    // on display. With no selection it keeps its earlier name.
    if (nIndex >= 0)
        m_strFace = m_pFace->itemText(nIndex).toStdString();
    // A list with fewer than two entries offers no choice.
    m_pFace->setEnabled(m_pFace->count() >= 2);
}

// Needs m_strFace to be settled. A set the face names twice is added once: 0, 128, 0 gives two
// entries. A face that is not found leaves the list empty and disabled.
void CTextDlg::FillCharSetList() {
    const CRaisedFlag settingControls(m_bSettingControls);
    m_pCharSet->clear();
    if (const CFontFace* pFace = FaceNamed(m_strFace))
        for (const int32_t nCharSet : pFace->m_charSets)
            if (m_pCharSet->findData(nCharSet) < 0)
                m_pCharSet->addItem(QString::fromStdString(ScriptName(nCharSet)), nCharSet);
    SelectCharSet();
    m_pCharSet->setEnabled(m_pCharSet->count() >= 2);
}

// Selects m_nCharSet if the face has it. Otherwise it tries the interface language's set, then set
// 0, then the first entry, and stores the result. For example, with 128 wanted, a face offering 0
// and 204 and an interface set of 204, entry 0 is selected first, differs from 128, and gives way
// to 204.
void CTextDlg::SelectCharSet() {
    const CRaisedFlag settingControls(m_bSettingControls);
    if (!m_undetermined[fdCharSet]) {
        const int nIndex = m_pCharSet->findData(m_nCharSet);
        // The first entry is only provisional when the wanted set is missing; the comparison below
        // then replaces it. An empty list keeps -1.
        m_pCharSet->setCurrentIndex(nIndex >= 0 || m_pCharSet->count() == 0 ? nIndex : 0);
    } else {
        m_pCharSet->setCurrentIndex(-1);
    }
    const int32_t nScreen = InterfaceCharSet(GetSettingsContext().m_nLanguageId);
    // With nothing selected, the interface's set stands in for the comparison.
    const int32_t nSet = m_pCharSet->currentIndex() >= 0 ? m_pCharSet->currentData().toInt() : nScreen;
    if (nSet != m_nCharSet) {
        int nIndex = m_pCharSet->findData(nScreen);
        if (nIndex < 0)
            nIndex = m_pCharSet->findData(0);
        if (nIndex < 0 && m_pCharSet->count() > 0)
            nIndex = 0;
        m_pCharSet->setCurrentIndex(nIndex);
    }
    // An empty list leaves the earlier character set in place.
    if (m_pCharSet->currentIndex() >= 0)
        m_nCharSet = m_pCharSet->currentData().toInt();
}

// The face's aspect counts only if the face has the current character set; otherwise it is 1.0. It
// must be refreshed after either of them changes, because the preview derives its character width
// from it.
void CTextDlg::RefreshAspect() {
    const CFontFace* pFace = FaceNamed(m_strFace);
    const bool bMatch = pFace && std::find(pFace->m_charSets.begin(), pFace->m_charSets.end(), m_nCharSet) !=
                                     pFace->m_charSets.end();
    m_dAspect = bMatch ? pFace->m_dAspect : 1.0;
}

// Points mode shows the font size in the row that otherwise holds the width; only the visible one
// of the two is filled. The height row is filled in both modes, in millimetres or inches.
void CTextDlg::FillSizeRows() {
    const CRaisedFlag settingControls(m_bSettingControls);
    const SizeUnit unit = LengthUnit(m_nUnit);
    Show({m_pWidthLabel, m_pWidth, m_pWidthUnit}, !m_bPointsMode);
    Show({m_pSizeLabel, m_pSize, m_pPoints}, m_bPointsMode);
    // One point size stands for width and height together, so it counts as determined only if both
    // are.
    if (m_bPointsMode)
        FillSizeBox(*m_pSize, m_dPoints, SizeUnit::point,
                    !m_undetermined[fdWidth] && !m_undetermined[fdHeight]);
    else
        FillSizeBox(*m_pWidth, m_dWidthMm, unit, !m_undetermined[fdWidth]);
    FillSizeBox(*m_pHeight, m_dHeightMm, unit, !m_undetermined[fdHeight]);
    const QString unitText = Text(m_nUnit == 1 ? kInchId : kMmId);
    m_pWidthUnit->setText(unitText);
    m_pHeightUnit->setText(unitText);
}

// While the mouse sets the angle, the field is empty and disabled. Unchecking the box and calling
// this again brings back m_dTypedAngle with two decimals. The raised flag keeps the emptied text
// from being taken as a typed angle.
void CTextDlg::ShowAngle() {
    const CRaisedFlag settingControls(m_bSettingControls);
    const bool bMouse = m_pMouseAngle->isChecked();
    Enable({m_pAngleLabel, m_pAngle}, !bMouse);
    m_pAngle->setText(bMouse || m_undetermined[fdAngle]
                          ? QString()
                          : QString::fromStdString(FormatWithUserSeparator(m_dTypedAngle, 2)));
}

// Outline excludes Bold and Underline, and cut mode forces Outline on. Run it again after a change
// to Outline so the boxes agree.
void CTextDlg::ApplyStyleRules() {
    const CRaisedFlag settingControls(m_bSettingControls);
    if (m_bCutMode) {
        m_pBold->setChecked(false);
        m_pUnderline->setChecked(false);
        m_pOutline->setChecked(true);
        Enable({m_pBold, m_pUnderline, m_pOutline}, false);
        Show({m_pBold, m_pUnderline, m_pOutline}, false);
        // The forced values are definite, so they no longer count as undetermined.
        m_undetermined[fdBold] = m_undetermined[fdUnderline] = m_undetermined[fdOutline] = false;
        return;
    }
    // An undetermined Outline does not count as on, so Bold and Underline stay available.
    const bool bOutlineOn = m_pOutline->isChecked() && !m_undetermined[fdOutline];
    if (bOutlineOn) {
        m_pBold->setChecked(false);
        m_pUnderline->setChecked(false);
        m_undetermined[fdBold] = m_undetermined[fdUnderline] = false;
    }
    // Turning Outline off makes the two boxes available again but does not bring back their
    // earlier checks.
    Enable({m_pBold, m_pUnderline}, !bOutlineOn);
}

// Draws a fixed sample from the string table, not the user's text, in the chosen face and styles.
// It reads the current boxes along with m_strFace, m_nCharSet and m_dAspect, so those must be up
// to date before the call.
void CTextDlg::DrawPreview() {
    if (m_preview.isNull())
        return;
    CTextFontCache& cache = CTextFontCache::Instance();
    const std::shared_ptr<const CCodePage> codePage = cache.GetCodePage(m_nCharSet);
    std::shared_ptr<const CTrueTypeFont> font;
    std::string strSample;
    // If the face, orientation or character set is undetermined, there is no single font to show;
    // the font then stays null and the sample empty.
    const bool bDetermined =
        !m_undetermined[fdFaceName] && !m_undetermined[fdVertical] && !m_undetermined[fdCharSet];
    if (bDetermined && codePage) {
        CLogicalFont lf;
        // Seven eighths of the image height, with the division cut first: 60 pixels give 7 * 7 =
        // 49.
        lf.m_nHeight = 7 * (m_preview.height() / 8);
        // At least 1, because a width of 0 in a logical font asks for the default width instead of
        // the aspect. A height of 49 with an aspect of 0.45 gives 22.
        lf.m_nWidth = std::max(1, static_cast<int32_t>(lf.m_nHeight * m_dAspect));
        lf.m_nWeight = m_pBold->isChecked() ? 700 : 400;
        lf.m_bItalic = m_pItalic->isChecked();
        lf.m_nCharSet = m_nCharSet;
        // The logical font takes its name in the character set's bytes, the reverse of the
        // decoding on opening. A name the code page can't express is passed on in UTF-8.
        lf.m_strFaceName = codePage->FromUtf8(m_strFace).value_or(m_strFace);
        font = cache.GetFont(lf);
        // The Japanese sample needs both a Japanese interface and the Japanese character set.
        const bool bJapanese =
            GetSettingsContext().m_nLanguageId == kJapaneseLanguageId && m_nCharSet == kJapaneseCharSet;
        // A sample the code page can't express falls back to plain Latin letters.
        strSample =
            codePage->FromUtf8(LoadString(bJapanese ? kJapaneseSampleId : kSampleId)).value_or("ABCabc");
    }
    // Without a code page the sample can't be encoded or drawn, so the box is cleared to white and
    // shows nothing left over from the previous choice.
    if (codePage)
        DrawTextPreview(m_preview, font.get(), *codePage, strSample, m_pOutline->isChecked(),
                        m_pUnderline->isChecked());
    else
        m_preview.fill(Qt::white);
    m_pPreviewBox->setPixmap(QPixmap::fromImage(m_preview));
}
