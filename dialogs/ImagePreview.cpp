#include "dialogs/ImagePreview.h"

#include "exchange/ImageImport.h"
#include "platform/qt/QtPainterDC.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the dialog alive while a preview reads, so that a new highlight can stop it.
class CPreviewProgress : public CProgressSink {
public:
    void Pump() override { QCoreApplication::processEvents(); }
    void Begin(std::string_view, int) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void OffsetPos(int) override {}
    void End() override {}
};

// The whole image fitted into a square of the side, centred, on white.
QImage Reduced(CRasterImage& image, int nSide) {
    QImage picture(nSide, nSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const double dScale = std::min(double(nSide) / image.Width(), double(nSide) / image.Height());
    const int32_t nWidth = std::max(1, int32_t(std::lround(image.Width() * dScale)));
    const int32_t nHeight = std::max(1, int32_t(std::lround(image.Height() * dScale)));
    const int32_t nLeft = (nSide - nWidth) / 2;
    const int32_t nTop = (nSide - nHeight) / 2;
    CQtPainterDC dc(picture);
    image.DrawRect(dc, {0, 0, image.Width(), image.Height()}, {nLeft, nTop, nLeft + nWidth, nTop + nHeight});
    return picture;
}

} // namespace

CImagePreview::CImagePreview(const CProfileStore* pProfile, QWidget* pParent)
    : QWidget(pParent), m_formats(pProfile) {
    setFixedSize(kSide, kSide);
}

void CImagePreview::Show(const std::string& strPath) {
    m_strNext = strPath;
    if (m_bReading) {
        // The read under way sees the flag at its next block and returns; the loop below goes on.
        m_bStop = true;
        return;
    }
    while (m_strNext) {
        const std::string strNext = *m_strNext;
        m_strNext.reset();
        Read(strNext);
    }
}

void CImagePreview::Read(const std::string& strPath) {
    CPreviewProgress progress;
    CImageImportOptions options;
    options.m_pProgress = &progress;
    options.m_pbStop = &m_bStop;
    CFilterLibraryReader reader;
    m_bStop = false;
    m_bReading = true;
    CImageImportResult result = ImportImageFile(strPath, m_formats, reader, options);
    m_bReading = false;
    if (m_bStop)
        return;
    m_picture = result.m_pImage ? Reduced(*result.m_pImage, kSide) : QImage();
    update();
}

void CImagePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
}

void CImagePreview::hideEvent(QHideEvent* pEvent) {
    m_strNext.reset();
    m_bStop = m_bReading;
    QWidget::hideEvent(pEvent);
}
