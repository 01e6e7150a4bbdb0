#pragma once
// Everything a document knows about its output: printer, paper, scale, offset, weed border,
// rotation, feed, tiling, copies, and the layout that the output layout computes from these.

#include "common/PointD.h"
#include "common/RectD.h"
#include "model/StoredRecord.h"
#include "output/PaperSize.h"
#include "output/PrinterCaps.h"

#include <cstdint>
#include <string>
#include <vector>

class CDocFile;

class COutputSettings : public CStoredRecord {
public:
    // The paper range a stored file is accepted with, 1/100 mm, both ends included.
    static constexpr int32_t kMinPaperSide = 5080;
    static constexpr int32_t kMaxPaperWidth = 21590;
    static constexpr int32_t kMaxPaperHeight = 102500;
    static bool IsAcceptedPaper(int32_t nWidth, int32_t nHeight) {
        return nWidth >= kMinPaperSide && nWidth <= kMaxPaperWidth && nHeight >= kMinPaperSide &&
               nHeight <= kMaxPaperHeight;
    }

    COutputSettings();

    // Reads the stored group. A paper size outside the accepted range sets the file's
    // paper-rejected flag and fails the load.
    bool Read(CDocFile& file) override;
    // Writes the stored group. The print mirror is not kept across saving, and the overrun
    // prevention is always on outside the Japanese interface; both are set here first.
    bool Write(CDocFile& file) override;

    void Assign(const COutputSettings& other);
    // Compares the names, the paper and the members from m_bLandscape through m_nPageTo.
    bool Differs(const COutputSettings& other) const;

    double GetRotatedDocWidth() const;
    double GetRotatedDocHeight() const;
    // Paper sides in mm as the plotter cuts them: turned when exactly one of landscape and a
    // quarter-turn output rotation holds.
    double GetCutWidth() const;
    double GetCutHeight() const;
    // Paper sides in mm in the document's orientation.
    double GetOrientedPaperWidth() const;
    double GetOrientedPaperHeight() const;

    // Stored members (lengths in 1/100 mm unless noted).
    std::string m_strPrinter;
    std::string m_strDriver;
    std::string m_strPort; // read from older files, never written
    CPaperSize m_paper;
    int32_t m_bCarrierSheet = 0;
    int32_t m_bLandscape = 1;
    int32_t m_nScale = 100; // percent
    int32_t m_bOffset = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_bWeedBorder = 0;
    int32_t m_nWeedBorderWidth = 0;
    int32_t m_nPrintRotation = 0; // 0 or 180
    int32_t m_bPrintMirror = 0;
    int32_t m_bPrintCutLines = 0;
    int32_t m_nPrintPaperIndex = -1;  // printer's paper code; 0 when none fits
    int32_t m_nPrintPaperWidth = -1;  // 0.1 mm
    int32_t m_nPrintPaperHeight = -1; // 0.1 mm
    int32_t m_nPrintOrientation = 2;  // 1 portrait, 2 landscape
    int32_t m_nOutputRotation = 0;    // 0, 90, 180 or 270
    int32_t m_bFeedMedia = 0;
    int32_t m_nFeedFrom = 1; // 0 the start point, 1 the end point
    int32_t m_nFeedLength = 0;
    int32_t m_bEjectMedia = 1;
    int32_t m_bPreventOverrun = 1;
    int32_t m_bTiling = 0;
    int32_t m_nTileWidth = 0;
    int32_t m_nTileHeight = 0;
    int32_t m_nOverlap = 0; // whole millimetres

    // Set by the print and output commands; not stored.
    int32_t m_nPrintCopies = 1;
    int32_t m_nPrintPageFrom = 1;
    int32_t m_nPrintPageTo = 1;
    int32_t m_nCopies = 1;
    int32_t m_nPageFrom = 1;
    int32_t m_nPageTo = 1;
    CRectD m_rcOutputBounds{};
    double m_dDocWidth = 210000.0;
    double m_dDocHeight = 297000.0;

    // The layout (mm), filled by ComputeLayout; rectangles are {left, bottom, right, top}.
    CPointD m_ptReference{};
    double m_dScaledDocWidth = 0;
    double m_dScaledDocHeight = 0;
    int32_t m_nTilesX = 1;
    int32_t m_nTilesY = 1;
    double m_dCoveredWidth = 0;
    double m_dCoveredHeight = 0;
    int32_t m_nWeedMarginX2 = 0; // 1/100 mm
    int32_t m_nWeedMarginY2 = 0;
    std::vector<CRectD> m_placements;
    std::vector<CRectD> m_weedFrames;
    std::vector<CRectD> m_pageFrames;
    CPointD m_ptPrintReference{};
    double m_dPrintScaledWidth = 0;
    double m_dPrintScaledHeight = 0;
    int32_t m_nPrintPagesX = 1;
    int32_t m_nPrintPagesY = 1;
    double m_dPrintWidth = 0;
    double m_dPrintHeight = 0;
    std::vector<CRectD> m_printPlacements;
    std::vector<CRectD> m_printPages;
    CPointD m_ptCutReference{};
    double m_dCutScaledWidth = 0;
    double m_dCutScaledHeight = 0;
    double m_dCutWidth = 0;
    double m_dCutHeight = 0;
    std::vector<CRectD> m_cutLayout;
    PrinterCaps m_printerCaps;
};
