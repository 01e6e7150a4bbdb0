/*
 * Lets the user edit brush sizes, undo depth, default resolution, width unit and two default
 * folders. The public values are the exchange with the caller: OnInitDialog copies them into the
 * controls, and OnKillActive checks the controls and copies them back. The four brushes share one
 * pair of edits, so OnBrushClicked stores the size on show before it shows another. Folder choices
 * go into their edits first and reach the values with the rest.
 */
#include "tracer/window/EnvEtcPage.h"

#include "platform/Prompter.h"
#include "platform/qt/ControlId.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/SpinButton.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace mark {

namespace {

// The limits are spelled out in the text, so a change to kBrushMin or kBrushMax needs a change
// here as well.
constexpr const char* kBrushMessage = "Pinselgröße muss zwischen 4 und 64 liegen.";

QLineEdit* Edit(int nId, int nMaxLength, QWidget* pParent) {
    auto* pEdit = WithControlId(new QLineEdit(pParent), nId);
    // A length of 0 leaves Qt's own limit in place, which the folder edits need for long paths.
    if (nMaxLength > 0)
        pEdit->setMaxLength(nMaxLength);
    return pEdit;
}

// A label whose mnemonic moves the focus to its control.
QLabel* Label(const char* pszText, QWidget* pBuddy, QWidget* pParent) {
    auto* pLabel = new QLabel(QString::fromUtf8(pszText), pParent);
    pLabel->setBuddy(pBuddy);
    return pLabel;
}

// An edit with its spin button beside it.
QHBoxLayout* EditWithSpin(QLineEdit* pEdit, int nSpinId, int nMin, int nMax, QWidget* pParent) {
    // The row is made without a parent; it gets its owner when the caller adds it to a grid with
    // addLayout.
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pEdit);
    pRow->addWidget(WithControlId(new CSpinButton(*pEdit, nMin, nMax, pParent), nSpinId));
    return pRow;
}

} // namespace

CEnvEtcPage::CEnvEtcPage(CPrompter& prompter, QWidget* pParent) : QWidget(pParent), m_prompter(prompter) {
    setObjectName(QString::number(IDD_ENV_ETC));
    auto* pLayout = new QGridLayout(this);

    auto* pBrushGroup = new QGroupBox(QStringLiteral("Pinselgröße"), this);
    auto* pBrushLayout = new QGridLayout(pBrushGroup);
    // Brushes and units each have a button group of their own, so choosing a unit does not clear
    // the chosen brush.
    auto* pBrushButtons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_pBrushRadios[i] =
            WithControlId(new QRadioButton(QStringLiteral("Pinsel &%1").arg(i + 1), pBrushGroup), 1013 + i);
        pBrushButtons->addButton(m_pBrushRadios[i], i);
        pBrushLayout->addWidget(m_pBrushRadios[i], i, 0);
        // Connected to clicked, which setChecked does not emit. OnInitDialog can therefore check a
        // radio button without OnBrushClicked reading edits that are not filled yet.
        connect(m_pBrushRadios[i], &QRadioButton::clicked, this, [this, i] { OnBrushClicked(i); });
    }
    m_pBrushX = Edit(1017, 2, pBrushGroup);
    m_pBrushY = Edit(1019, 2, pBrushGroup);
    pBrushLayout->addWidget(Label("&Horizontal", m_pBrushX, pBrushGroup), 0, 1);
    pBrushLayout->addLayout(EditWithSpin(m_pBrushX, 1018, kBrushMin, kBrushMax, pBrushGroup), 0, 2);
    pBrushLayout->addWidget(Label("&Vertikal", m_pBrushY, pBrushGroup), 1, 1);
    pBrushLayout->addLayout(EditWithSpin(m_pBrushY, 1020, kBrushMin, kBrushMax, pBrushGroup), 1, 2);
    pBrushLayout->addWidget(new QLabel(QStringLiteral("Pixel"), pBrushGroup), 0, 3);
    pLayout->addWidget(pBrushGroup, 0, 0, 1, 3);

    m_pUndo = Edit(1011, 2, this);
    pLayout->addWidget(Label("&Anzahl der UNDO-Operationen", m_pUndo, this), 1, 0);
    pLayout->addLayout(EditWithSpin(m_pUndo, 1012, 1, kUndoMax, this), 1, 1);

    m_pResolution = Edit(1028, 4, this);
    pLayout->addWidget(Label("&Standardauflösung", m_pResolution, this), 2, 0);
    pLayout->addLayout(EditWithSpin(m_pResolution, 1025, kResolutionMin, kResolutionMax, this), 2, 1);
    pLayout->addWidget(new QLabel(QStringLiteral("DPI"), this), 2, 2);

    auto* pUnitRow = new QHBoxLayout;
    auto* pUnitButtons = new QButtonGroup(this);
    m_pUnitRadios[0] = WithControlId(new QRadioButton(QStringLiteral("mm"), this), 1026);
    m_pUnitRadios[1] = WithControlId(new QRadioButton(QStringLiteral("inch"), this), 1027);
    pUnitRow->addWidget(Label("Einheit für &Breite", m_pUnitRadios[0], this));
    for (int i = 0; i < 2; ++i) {
        pUnitButtons->addButton(m_pUnitRadios[i], i);
        pUnitRow->addWidget(m_pUnitRadios[i]);
    }
    pLayout->addLayout(pUnitRow, 3, 0, 1, 3);

    m_pImageDir = Edit(1023, 0, this);
    m_pDataDir = Edit(1021, 0, this);
    const std::pair<QLineEdit*, std::pair<const char*, int>> folders[] = {
        {m_pImageDir, {"S&tandardbildverzeichnis", 1024}}, {m_pDataDir, {"Sta&ndarddatenverzeichnis", 1022}}};
    int nRow = 4;
    // Each folder takes two grid rows: the label in row 4 with its edit and button in row 5, then
    // rows 6 and 7 for the second.
    for (const auto& [pEdit, label] : folders) {
        pLayout->addWidget(Label(label.first, pEdit, this), nRow++, 0, 1, 3);
        pLayout->addWidget(pEdit, nRow, 0, 1, 2);
        auto* pChoose = WithControlId(
            new QPushButton(label.second == 1024 ? QStringLiteral("A&uswahl") : QStringLiteral("Aus&wahl"),
                            this),
            label.second);
        // The pointer is copied into the lambda, because the loop's own name for it is gone by the
        // time the button is clicked.
        connect(pChoose, &QPushButton::clicked, this, [this, pEdit = pEdit] { ChooseFolder(*pEdit); });
        pLayout->addWidget(pChoose, nRow++, 2);
    }
}

void CEnvEtcPage::OnInitDialog() {
    // The index comes from outside and selects array elements below, so it is forced into range
    // first: -1 becomes 0 and 7 becomes 3.
    m_nBrushIndex = std::clamp(m_nBrushIndex, 0, 3);
    m_pBrushRadios[m_nBrushIndex]->setChecked(true);
    ShowBrush(m_nBrushIndex);
    m_pResolution->setText(QString::number(m_nResolution));
    m_pUndo->setText(QString::number(m_nUndoCount));
    // Any unit other than 1 shows as mm.
    m_pUnitRadios[m_nUnit == 1 ? 1 : 0]->setChecked(true);
    m_pImageDir->setText(QString::fromStdString(m_strImageDir));
    m_pDataDir->setText(QString::fromStdString(m_strDataDir));
}

void CEnvEtcPage::ShowBrush(int nBrush) {
    m_pBrushX->setText(QString::number(m_brushSizes[size_t(nBrush)].m_nWidth));
    m_pBrushY->setText(QString::number(m_brushSizes[size_t(nBrush)].m_nHeight));
}

// Tests the text now in the two edits, not the stored sizes, so it speaks for the brush on show
// and no other.
bool CEnvEtcPage::BrushSizeInRange() const {
    for (const QLineEdit* pEdit : {m_pBrushX, m_pBrushY}) {
        const int nValue = LeadingNumber(pEdit->text());
        if (nValue < kBrushMin || nValue > kBrushMax)
            return false;
    }
    return true;
}

void CEnvEtcPage::OnBrushClicked(int nBrush) {
    // The edits still hold the size of the brush chosen before, so its index is kept for storing
    // them.
    const int nShown = m_nBrushIndex;
    m_nBrushIndex = nBrush;
    if (!BrushSizeInRange()) {
        m_prompter.MessageBox(kBrushMessage, PromptButtons::ok, PromptIcon::none);
        return;
    }
    // Must come before ShowBrush, which overwrites the edits. Going from the first brush to the
    // third writes element 0 and then shows element 2.
    m_brushSizes[size_t(nShown)] = {LeadingNumber(m_pBrushX->text()), LeadingNumber(m_pBrushY->text())};
    ShowBrush(nBrush);
}

// Makes all checks before the first assignment, so a refused value returns false with none of the
// members changed by this call. A new check belongs above the assignments too.
bool CEnvEtcPage::OnKillActive() {
    if (!BrushSizeInRange()) {
        m_prompter.MessageBox(kBrushMessage, PromptButtons::ok, PromptIcon::none);
        return false;
    }
    const int nResolution = LeadingNumber(m_pResolution->text());
    if (nResolution < kResolutionMin || nResolution > kResolutionMax) {
        m_prompter.MessageBox("Die Auflösung muss zwischen " + std::to_string(kResolutionMin) + " und " +
                                  std::to_string(kResolutionMax) + " liegen.",
                              PromptButtons::ok, PromptIcon::none);
        return false;
    }
    const int nUndo = LeadingNumber(m_pUndo->text());
    if (nUndo < 0 || nUndo > kUndoMax) {
        m_prompter.MessageBox("Die Anzahl der Umkehroperationen muss zwischen 0 und 16 liegen.",
                              PromptButtons::ok, PromptIcon::none);
        return false;
    }
    // Only the brush on show can have text that is not stored yet; the others were stored when the
    // user clicked away from them.
    m_brushSizes[size_t(m_nBrushIndex)] = {LeadingNumber(m_pBrushX->text()),
                                           LeadingNumber(m_pBrushY->text())};
    m_nResolution = nResolution;
    m_nUndoCount = nUndo;
    m_nUnit = m_pUnitRadios[1]->isChecked() ? 1 : 0;
    m_strImageDir = m_pImageDir->text().toStdString();
    m_strDataDir = m_pDataDir->text().toStdString();
    return true;
}

void CEnvEtcPage::ChooseFolder(QLineEdit& edit) {
    QString strStart = edit.text();
    // The root keeps its slash; any other folder loses a trailing one.
    if (strStart.size() > 1 && strStart.endsWith('/'))
        strStart.chop(1);
    QFileDialog dialog(this, QStringLiteral("Verzeichnis wählen"), strStart);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // With an empty edit the dialog keeps its own starting folder.
    if (!strStart.isEmpty())
        dialog.setDirectory(strStart);
    // Cancelling leaves the edit as it was. A chosen folder goes into the edit alone, and the
    // stored path follows in OnKillActive.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edit.setText(dialog.selectedFiles().front());
}

} // namespace mark
