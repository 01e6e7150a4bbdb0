/*
 * Builds a bar that holds an expanding spacer and then one picture button, whose click goes to the
 * frame as a command.
 */
#include "app/PlotterToolBar.h"

#include "app/ToolBarPictures.h"
#include "dialogs/ImageButton.h"
#include "platform/qt/MdiFrame.h"

#include <QSizePolicy>

CPlotterToolBar::CPlotterToolBar(CMdiFrame& frame)
    : CFrameToolBar(frame, kBarId, 675), m_pButton(new CImageButton(this)) {
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::BottomToolBarArea);
    // The spacer must be added before the button: it takes the spare width and so pushes the
    // button right.
    auto* pSpacer = new QWidget(this);
    pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(pSpacer);
    m_pButton->LoadBitmap(PlotterBarPicture(), kPlotterPictureGrey);
    m_pButton->setFixedSize(99, kToolButtonSize);
    AddPlaceholder(m_pButton, ID_WEB_PLOTTER);
    connect(m_pButton, &CImageButton::clicked, this, [this] { Frame().DispatchCommand(ID_WEB_PLOTTER); });
}
