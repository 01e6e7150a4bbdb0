/*
 * Wraps the fill page in a tab widget and remembers the active tab. The owner sets the page's data
 * through FillPage() before opening, because OnInitDialog passes the call on to the page.
 */
#include "dialogs/SolidSetPropSheet.h"

#include "common/StringTable.h"
#include "dialogs/GradationPage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CSolidSetPropSheet::CSolidSetPropSheet(uint32_t nCaptionId, QWidget* pParent, int nFirstPage)
    : CInitDialog(pParent), m_pTabs(new QTabWidget(this)), m_pFillPage(new CGradationPage),
      m_nActivePage(nFirstPage) {
    setWindowTitle(QString::fromStdString(LoadString(nCaptionId)));
    // The page is created without a parent; adding it makes the tab widget its owner.
    m_pTabs->addTab(m_pFillPage, QStringLiteral("Fill"));
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);
}

void CSolidSetPropSheet::OnInitDialog() {
    m_pFillPage->OnInitDialog();
    // An index past the last tab opens the first one.
    m_pTabs->setCurrentIndex(m_nActivePage < m_pTabs->count() ? m_nActivePage : 0);
}

void CSolidSetPropSheet::done(int nResult) {
    m_nActivePage = m_pTabs->currentIndex();
    QDialog::done(nResult);
}
