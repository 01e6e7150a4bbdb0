/*
 * Draws the registration mark layout into an image the size of the fitted frame, which paintEvent
 * then centres in the widget. Mark positions are taken as fractions of the document's extents,
 * stretched to the frame and scaled to pixels. The attached record is read afresh for each
 * picture, so it must outlive its use here, and after changing it the caller has to ask for a
 * repaint; SetFrame asks for its own.
 */
#include "dialogs/LayoutPreviewCtrl.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "output/RegMarkPainter.h"
#include "platform/qt/QtPainterDC.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kGuideColor = 0xDFDFDF;
constexpr uint32_t kNumberColor = 0x808080;
constexpr uint32_t kFaceId = 1204;
constexpr uint32_t kJapaneseFaceId = 1205;
constexpr int kNumberInset = 6;
constexpr double kInwardMm = 2.0;

// The mark rectangle's edges along one axis, moved 2 mm inward when the document is larger than
// the frame, or outward when they are closer than that.
void MoveInward(double& dLow, double& dHigh, bool bLarger) {
    if (!bLarger)
        return;
    // The low edge moves first and the test uses the distance that is left: 10 and 50 become 12
    // and 48, but 10 and 13 leave only 1 mm and become 12 and 15.
    dLow += kInwardMm;
    dHigh += dHigh - dLow < kInwardMm ? kInwardMm : -kInwardMm;
}

} // namespace

CLayoutPreviewCtrl::CLayoutPreviewCtrl(QWidget* pParent) : QWidget(pParent) {}

void CLayoutPreviewCtrl::SetFrame(double dWidth, double dHeight, double dXExtent, double dYExtent) {
    m_dFrameWidth = dWidth;
    m_dFrameHeight = dHeight;
    m_dXExtent = dXExtent;
    m_dYExtent = dYExtent;
    update();
}

double CLayoutPreviewCtrl::GetScale() const {
    // The smaller ratio lets both sides fit: an area of 218 by 305 pixels gives a 210 by 297 mm
    // frame 1 pixel per millimetre. An area under 8 pixels gives 0, not a negative scale.
    return std::max(0.0, std::min((width() - 8) / m_dFrameWidth, (height() - 8) / m_dFrameHeight));
}

QImage CLayoutPreviewCtrl::Picture() const {
    const double dFitted = GetScale();
    // At least one pixel each way keeps the image valid when the scale is 0.
    const QSize frame(std::max(1, int(std::ceil(m_dFrameWidth * dFitted))),
                      std::max(1, int(std::ceil(m_dFrameHeight * dFitted))));
    QImage image(frame, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The extents are divisors below, so one of 0 or less gives a blank sheet, as do a missing
    // record and marks that are switched off.
    if (!m_pMarks || !m_pMarks->m_bUseRegMarks || m_dXExtent <= 0 || m_dYExtent <= 0)
        return image;
    const CRegMarkSettings& marks = *m_pMarks;
    const double dScale = GetScale();
    double dLeft = marks.m_dOriginX;
    double dRight = marks.m_dOriginX + marks.m_dDistance12;
    double dBottom = marks.m_dOriginY;
    double dTop = marks.m_dOriginY + marks.m_dDistance13;
    MoveInward(dLeft, dRight, m_dXExtent > m_dFrameWidth);
    MoveInward(dBottom, dTop, m_dYExtent > m_dFrameHeight);
    // Adding 0.5 before the cast rounds positive values to the nearest pixel. With a frame of 210,
    // an extent of 420 and a scale of 1, x = 101 gives 50.5 and lands on 51.
    const auto toX = [&](double x) { return int32_t(x * m_dFrameWidth / m_dXExtent * dScale + 0.5); };
    // Marks are measured upward from the bottom and pixels downward from the top, so y is taken
    // from the frame height: with frame and extent both 297 and a scale of 2, y = 10 lands on 574.
    const auto toY = [&](double y) {
        return int32_t((m_dFrameHeight - y * m_dFrameHeight / m_dYExtent) * dScale + 0.5);
    };
    const CDeviceRect rcMarks{toX(dLeft), toY(dTop), toX(dRight), toY(dBottom)};

    CQtPainterDC dc(image);
    dc.SetPen(CPen::Solid(1, kGuideColor));
    for (const int32_t x : {rcMarks.left, rcMarks.right}) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, image.height());
    }
    const bool bTopRow = marks.m_nCountMode != CRegMarkSettings::twoMarks;
    // Two marks have no top row; the bottom line is then drawn twice in the same place.
    for (const int32_t y : {rcMarks.bottom, bTopRow ? rcMarks.top : rcMarks.bottom}) {
        dc.MoveTo(0, y);
        dc.LineTo(image.width(), y);
    }
    RegMarkPaint paint;
    paint.dPixelsPerMm = dScale;
    paint.dPixelsPerMicron = dScale * 0.001;
    paint.rcMedia = {0, 0, image.width(), image.height()};
    paint.rcTile = paint.rcMedia;
    paint.rcMarks = rcMarks;
    paint.bDrawLines = true;
    DrawRegMarks(dc, marks, paint);

    CDcFont font;
    font.m_strFaceName = LoadString(GetSettingsContext().IsJapaneseInterface() ? kJapaneseFaceId : kFaceId);
    // Turns 16 points into device pixels: at 96 dpi the height is -21.
    font.m_nHeight = -int32_t(16 * dc.GetDeviceCaps().m_nDpiY / 72);
    dc.SetFont(font);
    dc.SetTextColor(kNumberColor);
    const int nMarks = marks.m_nCountMode == CRegMarkSettings::fourMarks ? 4 : bTopRow ? 3 : 2;
    for (int n = 1; n <= nMarks; ++n) {
        const std::string text = std::to_string(n);
        const CDeviceSize extent = dc.GetTextExtent(text);
        // Numbers 1 and 2 stand at the bottom left and right, 3 and 4 at the top left and right,
        // each inset from its guide lines towards the middle.
        const bool bRight = n == 2 || n == 4;
        const bool bTop = n >= 3;
        const int32_t x = bRight ? rcMarks.right - kNumberInset - extent.cx : rcMarks.left + kNumberInset;
        const int32_t y = bTop ? rcMarks.top + kNumberInset : rcMarks.bottom - kNumberInset - extent.cy;
        dc.TextOut(x, y, text);
    }
    return image;
}

void CLayoutPreviewCtrl::paintEvent(QPaintEvent*) {
    const QImage picture = Picture();
    QPainter painter(this);
    // The sheet centred in the layout area, with a one-pixel border round it.
    const QPoint corner((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(corner - QPoint(1, 1), picture.size() + QSize(1, 1)));
    painter.drawImage(corner, picture);
}
