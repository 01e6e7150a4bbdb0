/*
 * Builds a small modal dialog with one text field and reuses it for each question. Ask fills the
 * field, runs the dialog and returns the text if it was accepted.
 */
#include "library-viewer/window/FolderNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFolderNameDialog::CFolderNameDialog(QWidget* pParent) : QDialog(pParent), m_pEdit(new QLineEdit(this)) {
    setObjectName("frmFolderName");
    setWindowTitle("Folder Name");
    setFixedSize(221, 100);
    auto* pLabel = new QLabel("Enter or edit the folder name:", this);
    m_pEdit->setObjectName("edtFolderName");
    // The limit also applies to text that Ask puts into the field.
    m_pEdit->setMaxLength(25);
    pLabel->setBuddy(m_pEdit);
    auto* pSave = new QPushButton("Save", this);
    pSave->setObjectName("btnFolderNameSave");
    pSave->setToolTip("Save this folder name");
    // Enter in the field then works like Save.
    pSave->setDefault(true);
    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("btnFolderNameCancel");
    connect(pSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(pSave);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pEdit);
    pLayout->addLayout(pButtons);
}

std::optional<std::string> CFolderNameDialog::Ask(const std::string& strText) {
    m_pEdit->setText(QString::fromStdString(strText));
    // With the old text selected, typing replaces it at once.
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The text can be empty, which is not the same as the nullopt of a cancelled dialog; the
    // caller decides what an empty name means.
    return m_pEdit->text().toStdString();
}
