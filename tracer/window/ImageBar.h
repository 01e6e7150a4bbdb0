#pragma once
// The image bar "Bildleiste": the conversion and image-editing buttons, the threshold and thickness
// sliders with their labels, the outer-only and background check boxes and the outline tools, each
// control named by its id. The main frame binds them to its commands.

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace mark {

class CImageBar : public QDockWidget {
public:
    explicit CImageBar(QWidget* pParent = nullptr);

    QPushButton* m_pConvert;
    QPushButton* m_pEditImage;
    QSlider* m_pThreshold;
    QLabel* m_pThresholdCaption;
    QLabel* m_pThresholdText;
    QSlider* m_pThickness;
    QLabel* m_pThicknessCaption;
    QLabel* m_pThicknessText;
    QCheckBox* m_pOuterOnly;
    QPushButton* m_pUpdate;
    QCheckBox* m_pBackground;
    QPushButton* m_pDeleteBreak;
    QPushButton* m_pAddBreak;
    QPushButton* m_pLineCurve;
    QPushButton* m_pInsertAndExit;
};

} // namespace mark
