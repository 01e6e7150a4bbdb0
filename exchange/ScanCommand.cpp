#include "exchange/ScanCommand.h"

#include "common/MemoryException.h"
#include "common/SettingsContext.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kNoMemory = 1654;
constexpr uint32_t kNoMemoryOrDisk = 1655;
constexpr uint32_t kDeviceError = 1656;
constexpr uint32_t kNotSupported = 1657;

// The pixel kinds and depths the raster images hold.
bool IsAcceptedKind(const CScanImageInfo& info) {
    switch (info.m_nPixelType) {
    case CScanImageInfo::ptBlackWhite:
        return true;
    case CScanImageInfo::ptGray:
    case CScanImageInfo::ptPalette:
        return info.m_nBitsPerPixel == 8;
    case CScanImageInfo::ptRgb:
        return info.m_nBitsPerPixel == 24;
    default:
        return false;
    }
}

bool IsAccepted(const CScanImageInfo& info) {
    // A height the source does not know yet cannot size the image.
    return info.m_nWidth >= 1 && info.m_nHeight >= 1 && IsAcceptedKind(info);
}

std::unique_ptr<CRasterImage> NewImageOfType(int nPixelType) {
    switch (nPixelType) {
    case CScanImageInfo::ptPalette:
        return std::make_unique<CPaletteImage>();
    case CScanImageInfo::ptGray:
        return std::make_unique<CGrayImage>();
    case CScanImageInfo::ptRgb:
        return std::make_unique<CColorImage>();
    default:
        return std::make_unique<CMonoImage>();
    }
}

} // namespace

CScanCommand::CScanCommand(CScanner& scanner, std::unique_ptr<CScanUi> pUi, CPrompter& prompter)
    : m_scanner(scanner), m_pUi(std::move(pUi)), m_prompter(prompter) {}

CScanCommand::~CScanCommand() = default;

int CScanCommand::SelectSource() {
    m_scanner.Init();
    const int nResult = m_scanner.SelectSource(
        [this](const std::vector<CScanDevice>& devices, const std::string& strCurrent) {
            return m_pUi->ChooseSource(devices, strCurrent);
        });
    if (!nResult)
        m_prompter.MessageBoxId(kDeviceError, PromptButtons::ok, PromptIcon::exclamation);
    m_scanner.Shutdown();
    return nResult;
}

int CScanCommand::End(int nResult) {
    m_pUi->HideScanWindow();
    m_scanner.Shutdown();
    m_scanner.CloseSource();
    m_scanner.CloseManager();
    m_pUi->EnableMainWindow(true);
    return nResult;
}

void CScanCommand::WaitForImage() {
    while (!m_scanner.IsTransferReady() && !m_scanner.IsClosed())
        m_pUi->PumpEvents(true, -1);
}

int CScanCommand::Acquire() {
    m_pUi->EnableMainWindow(false);
    m_scanner.Init();
    if (!m_scanner.Acquire()) {
        ScanError(kScanNotStarted);
        return End(0);
    }
    m_pUi->ShowScanWindow(m_scanner.GetOptions(),
                          [this](CScanner::Event nEvent, const CScanSettings& settings) {
                              m_scanner.ProcessEvent(nEvent, settings);
                          });
    for (;;) {
        WaitForImage();
        if (m_scanner.IsClosed())
            return End(1);
        // A kind that cannot be taken is refused before the device starts, where it can say what
        // will come; its estimate of the size may still change.
        const std::optional<CScanImageInfo> estimate = m_scanner.EstimateImageInfo();
        if (estimate && !IsAcceptedKind(*estimate)) {
            ScanError(kScanUnsupported);
            return End(0);
        }
        if (!m_scanner.IsTransferReady() || !m_scanner.GetImageInfo()) {
            // The device would not start: say so and let the user try again or close.
            ScanError(kScanFailed);
            continue;
        }
        if (!IsAccepted(m_scanner.GetImageInfoRecord())) {
            ScanError(kScanUnsupported);
            return End(0);
        }
        m_pUi->SetScanning(true);
        const int nResult = TransferImage();
        m_pUi->SetScanning(false);
        if (nResult)
            return End(nResult);
    }
}

int CScanCommand::PrepareImage() {
    const CScanImageInfo& info = m_scanner.GetImageInfoRecord();
    m_nWidth = info.m_nWidth;
    m_nHeight = info.m_nHeight;
    m_nRowStride = info.m_nRowStride;
    m_palette = {};
    try {
        // A part row of the longer of the two row lengths and one whole block.
        m_buffer.assign(size_t(info.m_nPreferredBufferSize) +
                            size_t(std::max(info.m_nRowStride, m_scanner.BytesPerRow())),
                        0);
        if (info.m_nBitsPerPixel == 8) {
            std::copy_n(info.m_palette.begin(), 4 * std::clamp(info.m_nPaletteCount, 0, 256),
                        m_palette.begin());
        } else if (info.m_nBitsPerPixel < 8) {
            m_palette[0] = m_palette[1] = m_palette[2] = 255; // index 0 white, 1 black
        }
        m_pImage = NewImageOfType(info.m_nPixelType);
        const CSettingsContext& settings = GetSettingsContext();
        if (!m_pImage->Create(m_nWidth, m_nHeight, info.m_nBitsPerPixel == 24 ? nullptr : m_palette.data(), 0,
                              false, false, settings.m_nPromote, settings.m_nRapidView != 0, 0)) {
            ScanError(kNoMemory);
            return 0;
        }
        m_row.assign(size_t(m_pImage->RowStride()), 0);
    } catch (const std::bad_alloc&) {
        ScanError(kNoMemory);
        return 0;
    } catch (const CMemoryException&) {
        ScanError(kNoMemory);
        return 0;
    }
    m_bRowsStarted = true;
    return 1;
}

void CScanCommand::AddBufferedRows(size_t nBytes, size_t& nCarry, int32_t nSourceRow, bool bInvert) {
    const size_t nRow = size_t(nSourceRow);
    const size_t nRows = nBytes / nRow;
    const size_t nPacked = size_t(m_pImage->RowBytes());
    const size_t nCopy = std::min(nRow, nPacked);
    const bool bSwap = m_pImage->BitsPerPixel() == 24;
    for (size_t r = 0; r < nRows; ++r) {
        std::memcpy(m_row.data(), m_buffer.data() + r * nRow, nCopy);
        if (bInvert)
            for (size_t i = 0; i < size_t(m_nWidth + 7) / 8; ++i)
                m_row[i] = uint8_t(~m_row[i]);
        if (bSwap)
            for (size_t i = 0; i + 2 < nCopy; i += 3)
                std::swap(m_row[i], m_row[i + 2]);
        // Rows past the height are the source's excess; the image refuses them.
        m_pImage->AppendRows(m_row.data(), 1);
    }
    nCarry = nBytes - nRows * nRow;
    if (nCarry > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + nRows * nRow, nCarry);
}

int CScanCommand::TransferImage() {
    if (!PrepareImage()) {
        // Without room for it the image is dropped, or the wait would take it up again.
        m_scanner.AbortTransfer();
        m_pImage.reset();
        return 0;
    }
    const CScanImageInfo& info = m_scanner.GetImageInfoRecord();
    const bool bInvert = info.m_nBitsPerPixel == 1 && info.m_bBlackIsZero;
    int nStatus = kScanBlock;
    size_t nCarry = 0;
    int32_t nSourceRow = m_nRowStride;
    bool bFirst = true;
    bool bEmpty = false;
    try {
        for (;;) {
            if (nStatus == kScanDone && m_pImage->RowsPut() < m_nHeight) {
                // The source ended before the height it announced: no half image.
                Finish(kScanFailed);
                return 0;
            }
            if (nStatus == kScanDone) {
                Finish(kScanDone);
                m_pResultImage = std::move(m_pImage);
                m_nResultResolution = info.m_nXResolution;
                return 1;
            }
            // An empty block means the driver has nothing yet: wait for its descriptor.
            const int fd = m_scanner.SelectFd();
            m_pUi->PumpEvents(bEmpty && fd >= 0, fd);
            if (m_scanner.IsClosed()) {
                Finish(kScanCancelled);
                return 0;
            }
            int nFlags = 0;
            const int32_t nGot = m_scanner.TransferBlock(m_buffer.data() + nCarry, &nFlags, &nStatus);
            if (nStatus != kScanBlock && nStatus != kScanDone) {
                Finish(nStatus);
                return 0;
            }
            if (bFirst && m_scanner.BytesPerRow() > 0) {
                nSourceRow = m_scanner.BytesPerRow(); // the source's own row length rules
                bFirst = false;
            }
            bEmpty = nGot == 0;
            AddBufferedRows(nCarry + size_t(nGot), nCarry, nSourceRow, bInvert);
        }
    } catch (const std::bad_alloc&) {
    } catch (const CException&) {
    }
    Finish(kNoMemory);
    return 0;
}

void CScanCommand::Finish(int nCode) {
    m_buffer = {};
    if (nCode != kScanDone && nCode != kScanCancelled) {
        if (nCode == kNoMemory && m_pImage && m_pImage->UsesTempFiles())
            m_prompter.MessageBoxId(kNoMemoryOrDisk, PromptButtons::ok, PromptIcon::exclamation);
        else
            ScanError(nCode);
    }
    if (m_pImage)
        m_pImage->EndPutRows(nCode == kScanDone && m_bRowsStarted);
    if (nCode != kScanDone)
        m_pImage.reset(); // no half image stays behind
    m_bRowsStarted = false;
}

void CScanCommand::ScanError(int nCode) {
    const uint32_t nId = nCode == kNoMemory          ? uint32_t(kNoMemory)
                         : nCode == kScanUnsupported ? kNotSupported
                                                     : kDeviceError;
    m_prompter.MessageBoxId(nId, PromptButtons::ok, PromptIcon::exclamation);
}
