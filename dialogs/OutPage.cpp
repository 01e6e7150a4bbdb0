/*
 * Gives the settings pages one way to refuse a field: a silent check just passes the verdict back,
 * while a reporting one also brings the user to the field that failed.
 */
#include "dialogs/OutPage.h"

#include "common/StringTable.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/PageTabCtrl.h"

#include <QComboBox>
#include <QLineEdit>

COutPage::COutPage(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings, int nUnit)
    : QWidget(tab.parentWidget()), m_tab(tab), m_prompter(prompter), m_settings(settings), m_nUnit(nUnit) {}

bool COutPage::Accept(const COutFieldCheck& check, QWidget& field, bool bReport) {
    if (check.m_bValid || !bReport)
        return check.m_bValid;
    // The page comes to the front before the message and the focus, because a field on a hidden
    // tab cannot take the focus.
    m_tab.SelectPage(m_tab.FindPage(this));
    ShowFieldMessage(m_prompter, check);
    if (auto* pCombo = qobject_cast<QComboBox*>(&field); pCombo && pCombo->lineEdit())
        FocusField(*pCombo->lineEdit());
    else if (auto* pEdit = qobject_cast<QLineEdit*>(&field))
        FocusField(*pEdit);
    else
        field.setFocus();
    return false;
}

std::string COutPage::TextOf(const QLineEdit& field) {
    return field.text().toStdString();
}

QString COutPage::UnitText() const {
    return QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId));
}
