/*
 * Shows one colour with its values and lets the user change it or switch the fill off. The owner
 * sets the public members and calls OnInitDialog; after that the Modify button and the check box
 * write straight into those members, so there is no separate step that applies the edits.
 */
#include "dialogs/SolidColorPage.h"

#include "dialogs/ColorButton.h"
#include "dialogs/ColorValueRows.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr CColorValueIds kColorValueIds{CSolidColorPage::IDC_RED, CSolidColorPage::IDC_GREEN,
                                        CSolidColorPage::IDC_BLUE};

} // namespace

CSolidColorPage::CSolidColorPage(QWidget* pParent)
    : QWidget(pParent), m_pSwatch(new CColorButton(this)),
      m_pNoFill(new QCheckBox(QStringLiteral("&No Fill"), this)) {
    SetControlId(*this, kPageId);
    SetControlId(*m_pSwatch, IDC_SWATCH);
    SetControlId(*m_pNoFill, IDC_NO_FILL);
    m_pSwatch->setMinimumSize(40, 40);
    auto* pModify = new QPushButton(QStringLiteral("&Modify..."), this);
    SetControlId(*pModify, IDC_MODIFY);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(m_pSwatch, 0, 0, 3, 1);
    m_colorControls = AddColorValueRows(*pGrid, *this, kColorValueIds);
    // The No Fill box stays out of this list, since disabling it with the rest would leave no way
    // to turn the fill back on.
    m_colorControls.insert(m_colorControls.end(), {m_pSwatch, pModify});
    pGrid->addWidget(pModify, 3, 0, 1, 3);
    pGrid->addWidget(m_pNoFill, 4, 0, 1, 3);

    connect(pModify, &QPushButton::clicked, this, [this] {
        if (ChooseColor(this, m_crColor, m_customColors))
            ShowColor();
    });
    connect(m_pNoFill, &QCheckBox::toggled, this, [this](bool bChecked) {
        m_nFillSwitch = bChecked ? 0 : 1;
        UpdateEnabledStates();
    });
}

void CSolidColorPage::OnInitDialog() {
    m_pNoFill->setChecked(m_nFillSwitch == 0);
    ShowColor();
    // Called explicitly because toggled is sent only when the check state changes, so a box that
    // was already right would not trigger the update.
    UpdateEnabledStates();
}

void CSolidColorPage::ShowColor() {
    m_pSwatch->SetFill(CColorButton::kindSolid, m_crColor);
    ShowColorValues(*this, kColorValueIds, m_crColor);
}

void CSolidColorPage::UpdateEnabledStates() {
    for (QWidget* pControl : m_colorControls)
        pControl->setEnabled(!m_pNoFill->isChecked());
}
