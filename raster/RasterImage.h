#pragma once
// The raster image: a grid of 512 x 512 cells, each a band buffer of the image kind's pixel width
// whose pixels live encoded in a band store. Rows go in with AppendRows between Create and
// EndPutRows, and come out with ReadRows between BeginRead and EndPutRows, in blocks of
// device-independent bitmap order (the lowest row of a block first in memory). Filing a band
// applies the pending view rotation, mirroring and inversion, so that the cells hold the image as
// it is shown.

#include "platform/DeviceContext.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/ProgressSink.h"
#include "raster/BandBuffer.h"
#include "raster/DibInfo.h"
#include "raster/DotFilter.h"
#include "raster/ShearRotator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CRasterImage {
public:
    static constexpr int32_t kCellSize = 512;
    static constexpr uint64_t kMemoryBudget = 16000000;
    static constexpr uint64_t kLargestImage = uint64_t(1) << 36; // bytes of rows: 64 GB
    enum PixelKind { pixelMono = 0, pixelGray = 1, pixelPalette = 2, pixelColor = 4 };

    CRasterImage();
    CRasterImage(const CRasterImage&) = delete;
    CRasterImage& operator=(const CRasterImage&) = delete;
    virtual ~CRasterImage();

    // Opens the image for writing; 0 for a side below 1, a size whose rows do not fit in memory
    // addresses, or a rotation other than 0, 90, 180, 270. The palette is the kind's (4-byte
    // entries, blue, green, red, 0). rowOrder 0 walks the image from its top row down, 1 from its
    // bottom row up.
    virtual int Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation,
                       bool bInverted, bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder);
    // count rows, or 0 when the image is not open for writing or they would pass its height.
    int32_t AppendRows(const uint8_t* pSrc, int32_t nCount);
    // 0 (nothing changes) for another rotation, an image without cells or one with cells missing.
    int BeginRead(int nRotation, int nRowOrder);
    int32_t ReadRows(uint8_t* pDst, int32_t nCount);
    // Ends writing or reading; the cells-filed flag, 0 when neither was open.
    int EndPutRows(bool bCommit);
    // Files a finished band in the cell table: mirrored, inverted and turned as pending.
    virtual int StoreBand(std::unique_ptr<CBandBuffer> pBand);
    // A copy of the same kind, idle whatever state this image is in; none when it cannot be made.
    // Progress: each band row's bottom edge (an eighth of it for images of 32768 rows or more).
    std::unique_ptr<CRasterImage> Clone(CProgressSink* pProgress = nullptr) const;
    // Turns the stored cells by 90, 180 or 270 degrees, applying the pending mirroring too.
    // Progress: each row of cells' height.
    int RotateQuarter(int nAngle, CProgressSink* pProgress = nullptr);

    // New images of the same kind made by streaming rows; none (or 0) for a rectangle outside the
    // image. Rows that cannot be read or written raise CNotSupportedException.
    std::unique_ptr<CRasterImage> CreateLike(int32_t nWidth, int32_t nHeight, int nRotation, bool bInverted,
                                             bool bMirrored, int nRowOrder) const;
    std::unique_ptr<CRasterImage> ScaleTo(int32_t nWidth, int32_t nHeight,
                                          CProgressSink* pProgress = nullptr);
    // Fitted into the size keeping the aspect ratio, on rows of the fill value.
    std::unique_ptr<CRasterImage> ResizeNearest(int32_t nWidth, int32_t nHeight, uint32_t nFill, bool bCentre,
                                                CProgressSink* pProgress = nullptr);
    virtual std::unique_ptr<CRasterImage> ResizeBicubic(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                        bool bCentre, CProgressSink* pProgress = nullptr);
    virtual std::unique_ptr<CRasterImage> ResizeBilinear(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                         bool bCentre, CProgressSink* pProgress = nullptr);
    // Turned by a small angle in degrees (counter-clockwise as shown) about the centre through the
    // kind's shear rotator, on the background; an angle too small to move a pixel gives a copy. None
    // for a kind that cannot rotate (capability bit 0); an angle the rotator refuses, or rows that
    // cannot be read or written, raise CNotSupportedException. Progress: the rows read.
    std::unique_ptr<CRasterImage> Rotate(double angle, bool bSmooth, CProgressSink* pProgress = nullptr);
    // Box means over an odd window of the setting's size, and the unsharp mask of amount 5 whose
    // option is its threshold; none for a kind without them or a window the filter refuses.
    // Progress: 10 every tenth row.
    std::unique_ptr<CRasterImage> Smooth(int nSetting, CProgressSink* pProgress = nullptr);
    std::unique_ptr<CRasterImage> Sharpen(int nSetting, CProgressSink* pProgress = nullptr, int nOption = 0);
    // Groups of at most nSize deviant pixels erased by the kind's speck filter, light ones too in
    // mode 1; CNotSupportedException for a kind without one or a size it refuses. Progress: the rows
    // delivered.
    virtual std::unique_ptr<CRasterImage> RemoveSpecks(int nSize, CProgressSink* pProgress = nullptr,
                                                       int nOption = 0);
    // The content's tilt in degrees into *pAngle and 1; 0 for a kind that cannot measure it.
    virtual int DetectSkew(double* pAngle, CProgressSink* pProgress = nullptr);
    std::unique_ptr<CRasterImage> Crop(const CDeviceRect& rect, CProgressSink* pProgress = nullptr);
    // The rectangle's rows into dst in bitmap order (its last row first), RowStride (width) apart.
    int CopyRectBits(const CDeviceRect& rect, uint8_t* pDst, CProgressSink* pProgress = nullptr);
    // Each destination pixel j takes source pixel j x srcCount / dstCount.
    void ResampleRow(uint8_t* pDst, const uint8_t* pSrc, int32_t nDstCount, int32_t nSrcCount) const;
    // A shrinking row keeps, of each group of pixels, the one that ranks first for the mode (2 the
    // darkest, 3 the lightest); modes 0 and 1 and rows that do not shrink sample.
    void ShrinkRow(uint8_t* pDst, const uint8_t* pSrc, int32_t nDstCount, int32_t nSrcCount, int nMode) const;
    // A block of rows (RowStride of their widths apart) reduced or enlarged: in a shrinking direction
    // each destination pixel holds the last source pixel of its group (mode 1) or the one ranking
    // first for the mode, in a growing one source pixel k x src / dst.
    void ShrinkBlock(uint8_t* pDst, int32_t nDstWidth, int32_t nDstHeight, const uint8_t* pSrc,
                     int32_t nSrcWidth, int32_t nSrcHeight, int nMode) const;
    // The block reduced to the size with the image's own mode, in a new buffer of one row more.
    std::vector<uint8_t> ScaledBlock(const uint8_t* pSrc, int32_t nSrcWidth, int32_t nSrcHeight,
                                     int32_t nWidth, int32_t nHeight) const;
    // Rows of whole-byte pixels interpolated channel by channel in 1/256 pixel.
    virtual void ResampleRowBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4],
                                    int32_t nSrcCount, const int yDistances[4], int32_t nLastIndex) const;
    virtual void ResampleRowBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                                     int32_t nSrcCount, int nWeight0, int nWeight1) const;

    // Pastes the source image or a block of pixels (rows RowStride (rect width) apart, the first row
    // last in memory) at the rectangle: mode 0 copies, 1-9 combine with what is there (AND, OR, XOR,
    // NOT-AND, NOT-OR, NOT-XOR, AND NOT, OR NOT, XOR NOT) as the image shows it. 0 for a rectangle
    // not inside the image or a source of another pixel width.
    int PasteImage(const CDevicePoint& origin, CRasterImage& source, CProgressSink* pProgress, int nMode);
    int PastePixels(const CDeviceRect& rect, const uint8_t* pPixels, CProgressSink* pProgress, int nMode);
    // For each entry of another palette the index here; empty when the leading entries all match.
    virtual std::vector<uint32_t> MapPaletteQuads(const uint8_t* pEntries, int nCount) const;
    // The same for colour values (red in the low byte).
    std::vector<uint32_t> MapPaletteColours(const uint32_t* pColours, int nCount) const;

    // Drawing: the whole picture as shown into (0, 0, width, height), or the part src of it (pixels)
    // into dst (device units), cell by cell; 0 when a rectangle is empty. A picture pending mirroring
    // is drawn mirrored.
    int Draw(CDeviceContext& dc);
    int DrawRect(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                 CDeviceContext::SourceOp op = CDeviceContext::SourceOp::copy);
    // The walk over the cells meeting src, with destination edges accumulated at sx, sy device units
    // per pixel; the mirrored walk places the cells from dst.right leftward.
    int DrawCells(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                  CDeviceContext::SourceOp op, double sx, double sy);
    int DrawCellsMirrored(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                          CDeviceContext::SourceOp op, double sx, double sy);
    // On a printer: the visible part of src in bands of at most 512 rows, each stretched into its
    // share of dst; the cell walk on a printer that cannot stretch rows; 0 on one that cannot copy
    // pixels at all.
    int DrawToPrinter(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                      CDeviceContext::SourceOp op);
    // The scale of the screen image for an image of that size on the engine's screen, 1/16 to 1
    // and at most 8192 pixels along the side it goes by; it becomes ScreenScale.
    double ChooseScreenScale(int32_t nWidth, int32_t nHeight);
    double ScreenScale() const { return m_dScreenScale; }
    // Makes the screen image (32-bit) of the cells as they show; false without cells.
    bool BuildScreenImage();
    // While rows are written, draws the band just filed into the screen image (and makes its preview
    // when previews are wanted), which the image kinds start white as they are created; 1.
    int RefreshCell(CBandBuffer& band);
    bool HasScreenImage() const { return !m_screen.m_bits.empty(); }
    // The part src of the screen image (image pixels, scaled down) into dst in one stretch.
    bool DrawFromScreenImage(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                             CDeviceContext::SourceOp op, bool bMirrored);
    // The part (image pixels, inside one cell) stretched into dst; 0 for an empty part.
    int DrawCell(CDeviceContext& dc, const CDeviceRect& part, const CDeviceRect& dst,
                 CDeviceContext::SourceOp op);
    // A view of a block of rows in bitmap order, RowStride (width) apart, in the image's form.
    CDeviceBitmap BlockBitmap(const uint8_t* pRows, int32_t nWidth, int32_t nHeight) const;

    // Grid.
    bool CellAt(const CDevicePoint& point, int32_t& nColumn, int32_t& nRow) const;
    bool CellIndexAt(const CDevicePoint& point, int32_t& nIndex) const;
    bool TurnPoint(int nRotation, CDevicePoint& point) const;
    bool TurnRect(int nRotation, CDeviceRect& rect) const;
    const CBandBuffer* Cell(int32_t nIndex) const { return m_cells[size_t(nIndex)].get(); }
    int32_t CellsAcross() const { return m_nCellsX; }
    int32_t CellsDown() const { return m_nCellsY; }

    // Colours and palette (colour values red in the low byte).
    virtual int32_t NearestIndex(uint32_t nColour) const;
    virtual int32_t PaletteColour(int32_t nIndex) const;
    virtual int32_t BackgroundIndex() const = 0;
    virtual int32_t SetBackgroundIndex(int32_t nIndex) = 0;
    virtual int32_t BackgroundColour() const;
    virtual int32_t SetBackgroundColour(uint32_t nColour);
    virtual int32_t ForegroundIndex() const { return m_nForegroundIndex; }
    virtual int32_t SetForegroundIndex(int32_t nIndex);
    virtual int32_t ForegroundColour() const { return PaletteColour(ForegroundIndex()); }
    virtual int32_t SetForegroundColour(uint32_t nColour);
    int GetPaletteEntries(uint8_t* pDst) const;
    virtual bool ToggleInvert();
    void ToggleMirror();
    bool IsInverted() const { return m_bInverted; }
    bool IsMirrored() const { return m_bMirrored; }
    virtual const CDibInfo* GetDibInfo() const { return m_pDibInfo.get(); }
    int BitsPerPixel() const { return m_pDibInfo ? m_pDibInfo->BitCount() : 0; }
    void SetShrinkMode(int nMode) { m_nShrinkMode = nMode ? nMode : m_nDefaultShrinkMode; }

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t RowStride() const { return m_nRowStride; }
    int32_t RowBytes() const { return m_nRowBytes; }
    bool IsWriting() const { return m_bWriting; }
    bool IsReading() const { return m_bReading; }
    // Rows written since Create, or delivered since BeginRead.
    int32_t RowsPut() const { return m_nRowsPut; }
    bool UsesTempFiles() const { return m_bUseTempFiles; }
    int ShrinkMode() const { return m_nShrinkMode; }
    int StretchMode() const { return m_nStretchMode; }
    uint32_t Capabilities() const { return m_nCapabilities; }
    PixelKind GetPixelKind() const { return m_nPixelKind; }
    const CBandBuffer& Prototype() const { return *m_pPrototype; }

protected:
    // Keeps the screen image of this polarity for the next toggle and takes up the other's.
    void SwapScreenImages() { std::swap(m_screen, m_otherScreen); }
    virtual std::unique_ptr<CRasterImage> NewInstance() const = 0;
    // The shrink mode a new image made like this one with the given inversion gets.
    virtual int ShrinkModeFor(bool /*bInverted*/) const { return m_nShrinkMode; }
    // The mode ScaledBlock reduces with.
    virtual int BlockShrinkMode() const { return m_nShrinkMode; }
    // Lower ranks win when a row shrinks: mode 2 ranks the darkest first, mode 3 the lightest.
    virtual int PixelRank(uint32_t nPixel, int nMode) const = 0;
    // The ink and paper of this image into a new one made like it.
    virtual void CopyInkTo(CRasterImage& target) const = 0;
    // What the kind adds to the base's copy.
    virtual void CopyKindTo(CRasterImage& target) const;
    // The store kind of a new band: in memory, or in a file (raw or with the kind's codec).
    virtual uint32_t MemoryStoreKind() const = 0;
    virtual uint32_t FileCodec() const = 0;
    // Whether filing a band inverts its pixels while the image is pending inversion.
    virtual bool InvertsOnFiling() const { return true; }
    // The cell tables for writing, and the white screen image the cells are drawn into as they are filed.
    void SetUpCellTables();
    void StartScreenImage();
    // One row into the kind's smoothing or sharpening filter, set up for this image; the rows it
    // finished over the given one. None where the kind has no such filter or it refuses the window.
    using WindowStep = std::function<int32_t(uint8_t*)>;
    virtual WindowStep NewWindowStep(bool /*bSharpen*/, int /*n*/, int /*nThreshold*/) const { return {}; }
    // The kind's speck filter, not yet set up; none where the kind has no filter of its own.
    virtual std::unique_ptr<CSpeckFilter> NewSpeckFilter() const { return nullptr; }
    // The kind's shear rotator, not yet set up.
    virtual std::unique_ptr<CShearRotator> NewRotator() const = 0;
    // The row interpolations over pixels of nChannels bytes.
    static void InterpolateBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4],
                                   int32_t nSrcCount, const int yDistances[4], int32_t nLastIndex,
                                   int nChannels);
    static void InterpolateBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                                    int32_t nSrcCount, int nWeight0, int nWeight1, int nChannels);
    // Shrinking keeps the ink across an inversion: keeping the darkest becomes keeping the lightest.
    static int OtherExtreme(int nMode) { return nMode == 2 || nMode == 3 ? 5 - nMode : nMode; }
    void SwapShrinkExtremes() { m_nShrinkMode = OtherExtreme(m_nShrinkMode); }

    std::unique_ptr<CBandBuffer> m_pPrototype;
    std::unique_ptr<CDibInfo> m_pDibInfo;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nCellsX = 0;
    int32_t m_nCellsY = 0;
    bool m_bMirroredWorking = false;
    bool m_bMirrored = false;
    bool m_bInvertedWorking = false;
    bool m_bInverted = false;
    int m_nViewRotation = 0;
    int32_t m_nRowStride = 0;
    int32_t m_nRowBytes = 0;
    int m_nStretchMode = 1;
    uint32_t m_nCapabilities = 0;
    int32_t m_nForegroundIndex = 0;
    PixelKind m_nPixelKind = pixelMono;
    int m_nShrinkMode = 2;
    int m_nDefaultShrinkMode = 2;
    bool m_bUseTempFiles = false;
    bool m_bPreviewsWanted = false;
    uint32_t m_nTileStoreOptions = 0;

private:
    void BuildCellEdges();
    void TrimToRowsPut();
    uint32_t NewBandKind() const;
    void CloseBandRow(const std::vector<CBandBuffer*>& cells);
    // The rectangle's cell rows, top first: the cells of each that meet it opened for reading and
    // handed over with the rows [y0, y1) of the rectangle inside that cell row, then closed.
    void ForEachCellRow(const CDeviceRect& rect, CProgressSink* pProgress,
                        const std::function<void(const std::vector<CBandBuffer*>&, int32_t, int32_t)>& sink);
    // The part of a cell's columns inside the rectangle, in the cell's own pixels.
    static void CellSpan(const CBandBuffer& cell, const CDeviceRect& rect, int32_t& x0, int32_t& x1);
    // The pixels of image row y inside the rectangle, from the cells that hold them, into pRow; their count.
    int32_t GatherRow(const std::vector<CBandBuffer*>& cells, const CDeviceRect& rect, int32_t y,
                      uint8_t* pRow, uint8_t* pPart) const;
    // The rectangle walked band row by band row; each pixel row handed over as it is assembled.
    template <typename RowSink>
    bool WalkRect(const CDeviceRect& rect, CProgressSink* pProgress, RowSink sink);
    template <typename RowSource>
    int Paste(const CDeviceRect& rect, CProgressSink* pProgress, int nMode,
              const std::vector<uint32_t>& translation, RowSource nextRow);
    std::unique_ptr<CRasterImage> FilterThroughWindow(const WindowStep& step, CProgressSink* pProgress);
    template <typename RowResampler>
    std::unique_ptr<CRasterImage> Resize(int32_t nWidth, int32_t nHeight, uint32_t nFill, bool bCentre,
                                         CProgressSink* pProgress, int nTaps, RowResampler resample);
    std::vector<CBandBuffer*> BandRowForRead(int32_t k) const;
    // A screen image that still shows the cells as they are.
    bool ScreenImageIsCurrent() const;
    // A rectangle of the image in the previews' pixels (scaled by the square root of the screen
    // scale), at least one pixel each way.
    CDeviceRect PreviewRect(const CDeviceRect& rect) const;
    // Moderate enlargements on the screen are drawn from the previews, made with the screen image.
    bool UsesPreviews(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst, double sx,
                      double sy);
    int DrawPreview(CDeviceContext& dc, int32_t nCell, const CDeviceRect& part, const CDeviceRect& dst,
                    CDeviceContext::SourceOp op);
    std::vector<uint8_t> TableNow() const;

    // What the screen is drawn from, and what it was made of.
    struct CScreenImage {
        std::vector<uint8_t> m_bits;                  // rows top first, blue, green, red, 0
        std::vector<std::vector<uint8_t>> m_previews; // per cell in table order, in bitmap order; empty: none
        int32_t m_nWidth = 0;
        int32_t m_nHeight = 0;
        bool m_bInverted = false;
        std::vector<uint8_t> m_table; // the colour table it was made with
        uint64_t m_nChanges = 0;      // the cell changes it shows
        bool m_bBlank = false;        // started white, no cell drawn into it yet
    };
    // A white screen image of the picture as shown, at the screen scale chosen for it.
    CScreenImage BlankScreenImage();
    // The cell's pixels (bitmap order) into the screen image and, when wanted, its preview.
    void PaintCell(CScreenImage& screen, int32_t nCell, const CDeviceRect& cell, const uint8_t* pPixels);
    CScreenImage m_screen;
    // The one made for the other polarity, which ToggleInvert swaps in.
    CScreenImage m_otherScreen;
    double m_dScreenScale = 1.0;
    uint64_t m_nCellChanges = 0; // counts the bands filed and pasted

    std::vector<std::unique_ptr<CBandBuffer>> m_cells;    // rows of cells, top row first
    std::vector<std::unique_ptr<CBandBuffer>> m_writeRow; // the band row being written
    std::vector<int32_t> m_cellRights;                    // cell edges while writing
    std::vector<int32_t> m_cellBottoms;
    int32_t m_nRowsPut = 0;
    int32_t m_nBandRowsDone = 0;
    bool m_bWriting = false;
    bool m_bReading = false;
    bool m_bCellsFiled = false;
    int m_nReadRotation = 0;
    int m_nRowOrder = 0;
};
