/*
 * Wraps the position page in a dialog and passes it the two moments it needs: OnInitDialog has it
 * show its values, and accept has it check and store them. The caller fills PositionPage() before
 * the sheet is initialised.
 */
#include "dialogs/PropertiesSheet.h"

#include "common/StringTable.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

CPropertiesSheet::CPropertiesSheet(uint32_t nCaptionId, QWidget* pParent, CPrompter& prompter, int nFirstPage)
    : CInitDialog(pParent), m_pTabs(new QTabWidget(this)),
      m_pPosition(new CPropertiesPositionPage(m_pTabs, prompter)), m_nFirstPage(nFirstPage) {
    setWindowTitle(QString::fromStdString(LoadString(nCaptionId)));
    m_pTabs->addTab(m_pPosition, m_pPosition->windowTitle());
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CPropertiesSheet::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CPropertiesSheet::reject);
}

void CPropertiesSheet::OnInitDialog() {
    // The constructor has added a tab, so the upper bound is at least 0; a first page of 3 with
    // one tab becomes 0.
    m_pTabs->setCurrentIndex(std::clamp(m_nFirstPage, 0, m_pTabs->count() - 1));
    m_pPosition->OnSetActive();
}

void CPropertiesSheet::accept() {
    if (m_pPosition->OnKillActive())
        QDialog::accept();
}
