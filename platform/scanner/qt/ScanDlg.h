#pragma once
// The scan window: mode, depth, resolution and area from the device's options, with Scan and Close.
// Its requests go to the scanner; while an image comes in only Close and Escape (which cancels the
// image) are live.

#include "platform/scanner/ScanBackend.h"
#include "platform/scanner/Scanner.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

class CScanDlg : public QDialog {
public:
    static constexpr int kDialogId = 2411;
    static constexpr int IDC_MODE = 7701;
    static constexpr int IDC_DEPTH = 7702;
    static constexpr int IDC_RESOLUTION = 7703;
    static constexpr int IDC_AREA_LEFT = 7704; // then top, right, bottom
    static constexpr int IDC_SCAN = 7708;
    static constexpr int IDC_CLOSE = 7709;

    using EventSink = std::function<void(CScanner::Event, const CScanSettings&)>;

    CScanDlg(QWidget* pParent, const CScanOptionSet& options, EventSink sink);

    // What the controls hold, as the scanner takes it.
    CScanSettings Settings() const;
    void SetScanning(bool bScanning);
    bool IsScanning() const { return m_bScanning; }

    // Escape and the window's close button: cancel an image under way, else close.
    void reject() override;

private:
    QComboBox* AddChoices(int nId, const std::vector<std::string>& texts, const std::string& strCurrent);

    EventSink m_sink;
    bool m_bScanning = false;
    QComboBox* m_pMode = nullptr;
    QComboBox* m_pDepth = nullptr;
    QComboBox* m_pResolution = nullptr;
    std::array<QDoubleSpinBox*, 4> m_area{};
    QPushButton* m_pScan;
    QPushButton* m_pClose;
};
