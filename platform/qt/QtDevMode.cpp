/*
 * Carries a settings block to and from Qt's printer, with paper measures in tenths of a
 * millimetre. Going in, only marked settings touch the printer; coming back, ToPrinterPaper turns
 * the printer's page size into a code, name and measures, which ReadDevMode writes over a copy of
 * the caller's block.
 */
#include "platform/qt/QtDevMode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>

namespace {

// Rounds rather than truncates, so that an inexact product loses no tenth: 215.9 mm gives 2159
// even if the product falls just below it.
int32_t ToTenths(double dMillimetres) {
    return static_cast<int32_t>(std::lround(dMillimetres * 10.0));
}

} // namespace

void ApplyDevMode(QPrinter& printer, const CDevMode& devMode) {
    if (devMode.IsMarked(CDevMode::kPaperSize)) {
        const QPageSize::PageSizeId id = QPageSize::id(devMode.m_nPaperSize);
        // A user paper, or a code Qt answers with Custom, goes by its measures instead; unless
        // both are positive, the printer keeps its page size.
        if (!devMode.HasUserPaper() && id != QPageSize::Custom) {
            printer.setPageSize(QPageSize(id));
        } else if (devMode.m_nPaperWidth > 0 && devMode.m_nPaperLength > 0) {
            printer.setPageSize(QPageSize(QSizeF(devMode.m_nPaperWidth / 10.0, devMode.m_nPaperLength / 10.0),
                                          QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        }
    }
    if (devMode.IsMarked(CDevMode::kOrientation))
        printer.setPageOrientation(devMode.m_nOrientation == CDevMode::kLandscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    // A marked count of 0 still prints one copy.
    if (devMode.IsMarked(CDevMode::kCopies))
        printer.setCopyCount(std::max(devMode.m_nCopies, 1));
    if (devMode.IsMarked(CDevMode::kPrintQuality) && devMode.m_nPrintQuality > 0)
        printer.setResolution(devMode.m_nPrintQuality);
}

CDevMode ReadDevMode(const QPrinter& printer, const CDevMode& base) {
    // What is not read back below, such as the print quality, stays as the base has it.
    CDevMode devMode = base;
    const QPageLayout layout = printer.pageLayout();
    const PrinterPaper paper = ToPrinterPaper(layout.pageSize());
    devMode.m_nPaperSize = paper.nCode;
    devMode.m_nPaperWidth = paper.nWidth;
    devMode.m_nPaperLength = paper.nLength;
    devMode.m_nOrientation =
        layout.orientation() == QPageLayout::Landscape ? CDevMode::kLandscape : CDevMode::kPortrait;
    devMode.m_nCopies = printer.copyCount();
    devMode.m_dwFields |= CDevMode::kPaperSize | CDevMode::kPaperWidth | CDevMode::kPaperLength |
                          CDevMode::kOrientation | CDevMode::kCopies;
    return devMode;
}

PrinterPaper ToPrinterPaper(const QPageSize& pageSize) {
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return {pageSize.windowsId(), pageSize.name().toStdString(), ToTenths(size.width()),
            ToTenths(size.height())};
}
