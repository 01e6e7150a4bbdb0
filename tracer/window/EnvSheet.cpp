/*
 * Puts one settings page into a tabbed dialog and lets OK through only when that page accepts its
 * entries. The buttons carry the ids IDOK and IDCANCEL and reach accept and reject through the
 * button box's role signals.
 */
#include "tracer/window/EnvSheet.h"

#include "platform/PromptStyle.h"
#include "platform/qt/ControlId.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mark {

CEnvSheet::CEnvSheet(CPrompter& prompter, QWidget* pParent) : CInitDialog(pParent) {
    setWindowTitle(QStringLiteral("Einstellungen"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pTabs = new QTabWidget(this);
    // Qt's parent chain owns the page, so m_pPage must not be deleted by hand.
    m_pPage = new CEnvEtcPage(prompter, pTabs);
    pTabs->addTab(m_pPage, QStringLiteral("Setup"));
    pLayout->addWidget(pTabs);
    auto* pButtons = new QDialogButtonBox(this);
    SetControlId(*pButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), IDOK);
    SetControlId(*pButtons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole), IDCANCEL);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CEnvSheet::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CEnvSheet::reject);
    pLayout->addWidget(pButtons);
}

void CEnvSheet::accept() {
    if (m_pPage->OnKillActive())
        CInitDialog::accept();
}

} // namespace mark
