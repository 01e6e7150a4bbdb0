/*
 * Builds a fixed-size bar of two buttons and hands their clicks to the owner's handler as command
 * ids. AddButton ties the id to the button, and the enabling methods find it again by that id, so
 * no button pointers are kept.
 */
#include "dialogs/BrowseBar.h"

#include "platform/qt/ControlId.h"

#include <QPushButton>

namespace {

// The bar's layout in dialog units, 2 pixels each across and down.
constexpr int kUnit = 2;

} // namespace

CBrowseBar::CBrowseBar(QWidget* pParent, std::function<void(uint32_t)> onCommand)
    : QWidget(pParent), m_onCommand(std::move(onCommand)) {
    SetControlId(*this, kBarId);
    setFixedSize(124 * kUnit, 22 * kUnit);
    AddButton(ID_BROWSE_OPEN, QStringLiteral("Open"), 4, 56);
    AddButton(ID_BROWSE_CANCEL, QStringLiteral("Cancel"), 64, 54);
}

QPushButton* CBrowseBar::AddButton(uint32_t nID, const QString& strText, int x, int nWidth) {
    auto* pButton = new QPushButton(strText, this);
    SetControlId(*pButton, int(nID));
    // Open, at x 4 and width 56, gets pixels 8, 8 with size 112 by 28.
    pButton->setGeometry(x * kUnit, 4 * kUnit, nWidth * kUnit, 14 * kUnit);
    connect(pButton, &QPushButton::clicked, this, [this, nID] {
        // Calling an empty std::function would throw.
        if (m_onCommand)
            m_onCommand(nID);
    });
    return pButton;
}

void CBrowseBar::EnableOpen(bool bEnable) {
    if (auto* pButton = FindControl<QPushButton>(*this, int(ID_BROWSE_OPEN)))
        pButton->setEnabled(bEnable);
}

void CBrowseBar::EnableCancel(bool bEnable) {
    if (auto* pButton = FindControl<QPushButton>(*this, int(ID_BROWSE_CANCEL)))
        pButton->setEnabled(bEnable);
}
