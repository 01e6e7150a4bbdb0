/*
 * Builds its form from an option set, with a control only for what the device offers, and reads
 * those controls back into settings when Scan is clicked. A control that was not built stays a
 * null pointer, which Settings turns into an empty mode, a zero or no area. Clicks and Escape
 * change nothing in the window itself: they go to the sink as requests, and the busy state changes
 * through SetScanning alone.
 */
#include "platform/scanner/qt/ScanDlg.h"

#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::vector<std::string> NumberTexts(const std::vector<int32_t>& values) {
    std::vector<std::string> texts;
    for (int32_t n : values)
        texts.push_back(std::to_string(n));
    return texts;
}

// Zero stands for a combo box that was not built, and also for text that toInt cannot read as a
// number.
int32_t NumberOf(const QComboBox* pCombo) {
    return pCombo ? pCombo->currentText().toInt() : 0;
}

} // namespace

CScanDlg::CScanDlg(QWidget* pParent, const CScanOptionSet& options, EventSink sink)
    : QDialog(pParent), m_sink(std::move(sink)),
      m_pScan(WithControlId(new QPushButton(QStringLiteral("&Scan"), this), IDC_SCAN)),
      m_pClose(WithControlId(new QPushButton(QStringLiteral("&Close"), this), IDC_CLOSE)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Scan"));
    auto* pForm = new QFormLayout;
    if (!options.m_modes.empty())
        pForm->addRow(QStringLiteral("&Mode:"),
                      m_pMode = AddChoices(IDC_MODE, options.m_modes, options.m_strMode));
    if (!options.m_depths.empty())
        pForm->addRow(QStringLiteral("&Bit depth:"),
                      m_pDepth = AddChoices(IDC_DEPTH, NumberTexts(options.m_depths),
                                            std::to_string(options.m_nDepth)));
    if (!options.m_resolutions.empty())
        pForm->addRow(QStringLiteral("&Resolution (dpi):"),
                      m_pResolution = AddChoices(IDC_RESOLUTION, NumberTexts(options.m_resolutions),
                                                 std::to_string(options.m_nResolution)));
    if (options.m_bHasArea) {
        const char* labels[4] = {"&Left (mm):", "&Top (mm):", "R&ight (mm):", "B&ottom (mm):"};
        // The index runs left, top, right, bottom in the ids, the labels and the option arrays
        // alike: i = 3 gives id 7707 and the bottom edge, just below IDC_SCAN at 7708.
        for (size_t i = 0; i < 4; ++i) {
            auto* pEdge = WithControlId(new QDoubleSpinBox(this), IDC_AREA_LEFT + int(i));
            pEdge->setDecimals(1);
            // The range has to come before the value: a new spin box ends at 99.99, so an edge of
            // 216 set first would be cut down to that.
            pEdge->setRange(options.m_dAreaMin[i], options.m_dAreaMax[i]);
            pEdge->setValue(options.m_dArea[i]);
            pForm->addRow(QString::fromLatin1(labels[i]), pEdge);
            m_area[i] = pEdge;
        }
    }
    m_pScan->setDefault(true);
    connect(m_pScan, &QPushButton::clicked, this, [this] { m_sink(CScanner::Event::scan, Settings()); });
    connect(m_pClose, &QPushButton::clicked, this, [this] { m_sink(CScanner::Event::close, {}); });
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pScan);
    pButtons->addWidget(m_pClose);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(pButtons);
}

QComboBox* CScanDlg::AddChoices(int nId, const std::vector<std::string>& texts,
                                const std::string& strCurrent) {
    auto* pCombo = WithControlId(new QComboBox(this), nId);
    for (const std::string& strText : texts)
        pCombo->addItem(QString::fromStdString(strText));
    // findText gives -1 for a text that is not in the list, and max turns that into the first row:
    // with 75, 150 and 300 a current value of 150 picks row 1, while 200 picks row 0.
    pCombo->setCurrentIndex(std::max(0, pCombo->findText(QString::fromStdString(strCurrent))));
    return pCombo;
}

CScanSettings CScanDlg::Settings() const {
    CScanSettings settings;
    if (m_pMode)
        settings.m_strMode = m_pMode->currentText().toStdString();
    settings.m_nDepth = NumberOf(m_pDepth);
    settings.m_nResolution = NumberOf(m_pResolution);
    // The constructor fills the four edges together or not at all, so the first pointer answers
    // for the others in the loop below.
    settings.m_bSetArea = m_area[0] != nullptr;
    for (size_t i = 0; i < 4 && settings.m_bSetArea; ++i)
        settings.m_dArea[i] = m_area[i]->value();
    return settings;
}

// findChildren goes down through nested widgets too, so labels are greyed along with the controls.
// The flag is kept because reject chooses its request by it.
void CScanDlg::SetScanning(bool bScanning) {
    m_bScanning = bScanning;
    for (QWidget* pControl : findChildren<QWidget*>())
        if (pControl != m_pClose)
            pControl->setEnabled(!bScanning);
}

// Unlike the Close button, which sends close in either state, this sends cancel while an image
// comes in.
void CScanDlg::reject() {
    // The window stays until the command that opened it is done with it.
    m_sink(m_bScanning ? CScanner::Event::cancel : CScanner::Event::close, {});
}
