#pragma once
// The page "Setup" of the settings: undo count, thickness unit, default resolution, the four brush
// sizes and the default folders. The caller fills the members before the page is shown and reads
// them after OK; the page checks its entries when it is left.

#include "tracer/window/BrushSize.h"

#include <QWidget>
#include <string>

class CPrompter;
class QLineEdit;
class QRadioButton;

namespace mark {

class CEnvEtcPage : public QWidget {
public:
    static constexpr int kBrushMin = 4;
    static constexpr int kBrushMax = 64;
    static constexpr int kResolutionMin = 72;
    static constexpr int kResolutionMax = 4800;
    static constexpr int kUndoMax = 16;

    CEnvEtcPage(CPrompter& prompter, QWidget* pParent = nullptr);

    // Writes the members into the controls.
    void OnInitDialog();
    // Reads and checks the controls; false, with the message, keeps the page open.
    bool OnKillActive();

    int m_nBrushIndex = 0;
    std::string m_strImageDir;
    std::string m_strDataDir;
    int m_nUnit = 0;
    CBrushSizes m_brushSizes{};
    int m_nResolution = 300;
    int m_nUndoCount = 4;

private:
    void OnBrushClicked(int nBrush);
    void ChooseFolder(QLineEdit& edit);
    bool BrushSizeInRange() const;
    void ShowBrush(int nBrush);

    CPrompter& m_prompter;
    QRadioButton* m_pBrushRadios[4] = {};
    QRadioButton* m_pUnitRadios[2] = {};
    QLineEdit* m_pImageDir;
    QLineEdit* m_pDataDir;
    QLineEdit* m_pBrushX;
    QLineEdit* m_pBrushY;
    QLineEdit* m_pResolution;
    QLineEdit* m_pUndo;
};

} // namespace mark
