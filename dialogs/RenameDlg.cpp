/*
 * Asks for a new file name and closes with OK only once the name is usable and any overwrite is
 * confirmed. The caller sets the name, folder, extension and check flag before the dialog is
 * shown; showEvent loads the name into the edit and accept copies it back. Since m_bNoExistCheck
 * starts as true, the overwrite question appears only after the caller clears it.
 */
#include "dialogs/RenameDlg.h"

#include "dialogs/ContextHelp.h"
#include "dialogs/MediaFileLookup.h"
#include "dialogs/MediaName.h"
#include "platform/qt/ControlId.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kOverwriteId = 1638;
constexpr int kMaxNameChars = 255;

} // namespace

CRenameDlg::CRenameDlg(QWidget* pParent, CPrompter& prompter)
    : QDialog(pParent), m_prompter(prompter), m_pEdit(WithControlId(new QLineEdit(this), IDC_NAME)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Rename"));
    m_pEdit->setMaxLength(kMaxNameChars);
    auto* pLabel = WithControlId(new QLabel(QStringLiteral("&Enter a New Name:"), this), IDC_PROMPT);
    pLabel->setBuddy(m_pEdit);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOK = pButtons->button(QDialogButtonBox::Ok);
    SetControlId(*m_pOK, IDOK);
    SetControlId(*pButtons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CRenameDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CRenameDlg::reject);
    // An empty name can't be confirmed, since OK is off while the edit is empty.
    connect(m_pEdit, &QLineEdit::textChanged, this,
            [this](const QString& strText) { m_pOK->setEnabled(!strText.isEmpty()); });
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pEdit);
    pLayout->addWidget(pButtons);
}

void CRenameDlg::showEvent(QShowEvent* pEvent) {
    // Loaded here and not in the constructor, because the caller fills m_strName after
    // construction.
    m_pEdit->setText(QString::fromStdString(m_strName));
    // Needed besides the textChanged handler: setting an empty text on an empty edit changes
    // nothing and sends no signal, which would leave OK enabled.
    m_pOK->setEnabled(!m_pEdit->text().isEmpty());
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    QDialog::showEvent(pEvent);
}

void CRenameDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (!OnContextHelpKey(*pEvent, *this, m_prompter))
        QDialog::keyPressEvent(pEvent);
}

void CRenameDlg::accept() {
    // The member takes the typed text before the checks, so it also changes when the name is then
    // refused; it is a result only after the dialog was accepted.
    m_strName = m_pEdit->text().toStdString();
    // The name becomes a file of the folder, never one elsewhere.
    if (!IsUsableMediaName(m_strName)) {
        m_prompter.MessageBoxId(kUnusableCharactersId, PromptButtons::ok, PromptIcon::exclamation);
        return;
    }
    // Media names match without regard to case, so "FELT" overwrites "felt.zcf".
    if (!m_bNoExistCheck && FindFileNoCase(m_strFolder, m_strName + m_strExtension) &&
        m_prompter.MessageBoxIdArgs(kOverwriteId, {m_strName}, PromptButtons::yesNo,
                                    PromptIcon::exclamation) != IDYES)
        return;
    QDialog::accept();
}
