#pragma once
// The scanner commands of the editing view: Select Source lists the devices to choose from;
// Acquire holds the main window off while the scan window is up, turns the first image scanned
// into a raster image row by row and hands it over with its resolution.

#include "platform/Prompter.h"
#include "platform/scanner/ScanUi.h"
#include "platform/scanner/Scanner.h"
#include "raster/RasterImage.h"

#include <cstdint>
#include <memory>

class CScanCommand {
public:
    CScanCommand(CScanner& scanner, std::unique_ptr<CScanUi> pUi, CPrompter& prompter);
    CScanCommand(const CScanCommand&) = delete;
    CScanCommand& operator=(const CScanCommand&) = delete;
    virtual ~CScanCommand();

    // 1 when a source was chosen or the choice cancelled, 0 when it failed (the user was told).
    int SelectSource();
    // Non-zero when the command ended normally, with or without an image in m_pResultImage; 0 when
    // it failed (the user was told).
    int Acquire();

    std::unique_ptr<CRasterImage> m_pResultImage; // the caller's once taken
    int32_t m_nResultResolution = 0;              // dots per inch across

    CScanUi& GetUi() { return *m_pUi; }

private:
    // 1 when an image arrived whole; 0 when it failed or was cancelled (any message shown).
    int TransferImage();
    void Finish(int nCode);
    void ScanError(int nCode);
    // Until an image is ready or the source closes.
    void WaitForImage();
    int End(int nResult);

    CScanner& m_scanner;
    std::unique_ptr<CScanUi> m_pUi;
    CPrompter& m_prompter;
    bool m_bRowsStarted = false;
    std::unique_ptr<CRasterImage> m_pImage;
};
