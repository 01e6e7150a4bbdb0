/*
 * Lays out a dock widget's column of buttons, sliders and check boxes and connects none of them.
 * The constructor creates the controls under one body widget, stacks them in groups parted by
 * sunken lines and hands the body to the dock. Other code attaches the behaviour through the
 * public pointers.
 */
#include "tracer/window/ImageBar.h"

#include "tracer/window/MarkIds.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace mark {

namespace {

// The range comes before the value because QSlider clamps a value to its present range: with Qt's
// default of 0 to 99 a start of 128 would end up as 99.
QSlider* Slider(QWidget* pParent, int nMaximum, int nStart) {
    auto* pSlider = new QSlider(Qt::Horizontal, pParent);
    pSlider->setRange(0, nMaximum);
    pSlider->setPageStep(10);
    pSlider->setSingleStep(1);
    pSlider->setValue(nStart);
    return pSlider;
}

QFrame* Separator(QWidget* pParent) {
    auto* pLine = new QFrame(pParent);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    return pLine;
}

} // namespace

CImageBar::CImageBar(QWidget* pParent) : QDockWidget(QStringLiteral("Bildleiste"), pParent) {
    setObjectName(QString::number(IDD_IMAGEBAR));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Without DockWidgetClosable the title bar has no close button; the bar is hidden through
    // ID_VIEW_IMAGEBAR.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* pBody = new QWidget(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    pBody->setFont(font);
    auto* pLayout = new QVBoxLayout(pBody);

    m_pConvert = new QPushButton(QStringLiteral("In Outline konvertieren"), pBody);
    m_pEditImage = new QPushButton(QStringLiteral("Bild editieren"), pBody);
    m_pEditImage->hide(); // it takes the conversion button's place while an outline exists
    pLayout->addWidget(m_pConvert);
    pLayout->addWidget(m_pEditImage);
    pLayout->addWidget(Separator(pBody));

    m_pThresholdCaption = new QLabel(QStringLiteral("Schwellwert"), pBody);
    // The start value and the text label below must agree: the frame rewrites the label only when
    // the slider moves.
    m_pThreshold = Slider(pBody, 255, 128);
    m_pThresholdText = new QLabel(QStringLiteral("128"), pBody);
    m_pThicknessCaption = new QLabel(QStringLiteral("Dicke"), pBody);
    // The frame sets this range and its text again for the unit in use.
    m_pThickness = Slider(pBody, 508, 0);
    m_pThicknessText = new QLabel(QStringLiteral("8.88inch"), pBody);
    m_pOuterOnly = new QCheckBox(QStringLiteral("nur Außenlinie"), pBody);
    m_pUpdate = new QPushButton(QStringLiteral("Aktualisieren"), pBody);
    // The element type is spelled out because the pointers have different classes. The list's
    // order is the order on the bar.
    for (QWidget* pControl : std::initializer_list<QWidget*>{
             m_pThresholdCaption, m_pThreshold, m_pThresholdText, m_pThicknessCaption, m_pThickness,
             m_pThicknessText, m_pOuterOnly, m_pUpdate})
        pLayout->addWidget(pControl);
    pLayout->addWidget(Separator(pBody));

    m_pBackground = new QCheckBox(QStringLiteral("Hintergrund anzeigen"), pBody);
    pLayout->addWidget(m_pBackground);
    pLayout->addWidget(Separator(pBody));

    m_pDeleteBreak = new QPushButton(QStringLiteral("Unterbrechung löschen"), pBody);
    m_pAddBreak = new QPushButton(QStringLiteral("Unterbrechung hinzufügen"), pBody);
    m_pLineCurve = new QPushButton(QStringLiteral("Gerade/Kurve"), pBody);
    for (QWidget* pControl : std::initializer_list<QWidget*>{m_pDeleteBreak, m_pAddBreak, m_pLineCurve})
        pLayout->addWidget(pControl);
    pLayout->addWidget(Separator(pBody));

    m_pInsertAndExit = new QPushButton(QStringLiteral("Einfügen beim Verlassen"), pBody);
    pLayout->addWidget(m_pInsertAndExit);
    pLayout->addStretch(1);
    // The layout must be complete before this call, or Qt does not show the body.
    setWidget(pBody);
}

} // namespace mark
