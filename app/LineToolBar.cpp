/*
 * Shows the line attributes of the selection in three controls of a tool bar. SetLine fills and
 * enables them from the values it is given, and ClearControls puts them back to the state without
 * a selection, which is also how the constructor leaves them.
 */
#include "app/LineToolBar.h"

#include "app/ToolBarPictures.h"
#include "common/StringTable.h"
#include "dialogs/ColorButton.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/LineStyleButton.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/LineWidthText.h"

#include <QFontDatabase>
#include <QLineEdit>

namespace {

constexpr int kFieldHeight = 26;

} // namespace

CLineToolBar::CLineToolBar(CMdiFrame& frame)
    : CFrameToolBar(frame, kBarId, 672), m_pStyle(new CLineStyleButton(this)), m_pWidth(new QLineEdit(this)),
      m_pColor(new CColorButton(this)) {
    m_pStyle->setFixedSize(4 * kToolButtonSize, kFieldHeight);
    m_pWidth->setFixedSize(4 * kToolButtonSize, kFieldHeight);
    m_pWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWidth->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The field only displays the width; nothing can be typed into it.
    m_pWidth->setReadOnly(true);
    m_pColor->setFixedSize(kToolButtonSize, kToolButtonSize);
    AddPlaceholder(m_pStyle, ID_LINE_TYPE);
    addSeparator();
    AddPlaceholder(m_pWidth, ID_LINE_WIDTH);
    addSeparator();
    AddPlaceholder(m_pColor, ID_LINE_COLOR);
    addSeparator();
    AddCommandButton(40820);
    ClearControls();
}

void CLineToolBar::SetLine(int nType, int nWidth, uint32_t crColor, int nUnit) {
    m_pStyle->SetStyle(nType);
    m_pStyle->setEnabled(true);
    // Style 0 is the one that shows a width, with the unit's text after the number: the inch text
    // for unit 1, the millimetre text for any other value.
    if (nType == 0) {
        m_pWidth->setText(QString::fromStdString(FormatLineWidth(nWidth, nUnit) + ' ' +
                                                 LoadString(nUnit == 1 ? kInchId : kMmId)));
        m_pWidth->setEnabled(true);
    } else {
        m_pWidth->clear();
    }
    m_pColor->SetFill(nType == kNoLineStyle ? CColorButton::kindNone : CColorButton::kindSolid, crColor);
    m_pColor->setEnabled(true);
}

// The style and the colour keep their last values while disabled; the width text is emptied.
void CLineToolBar::ClearControls() {
    m_pStyle->setEnabled(false);
    m_pWidth->clear();
    m_pWidth->setEnabled(false);
    m_pColor->setEnabled(false);
}
