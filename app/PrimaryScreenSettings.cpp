#include "app/PrimaryScreenSettings.h"

#include "raster/ScreenSettings.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

void FillScreenSettingsFromPrimaryScreen() {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    CScreenSettings& settings = CScreenSettings::Get();
    const double dRatio = pScreen->devicePixelRatio();
    settings.m_nWidth = static_cast<int32_t>(std::lround(pScreen->size().width() * dRatio));
    settings.m_nHeight = static_cast<int32_t>(std::lround(pScreen->size().height() * dRatio));
    // The document area is painted in the palette's dark colour: images fill their empty parts with it.
    const QColor workSpace = QApplication::palette().color(QPalette::Dark);
    settings.m_crWorkSpace =
        uint32_t(workSpace.red()) | uint32_t(workSpace.green()) << 8 | uint32_t(workSpace.blue()) << 16;
}
