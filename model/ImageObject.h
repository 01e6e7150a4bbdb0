#pragma once
// A raster picture placed on the page (type 8): shown and printed inside its frame, never cut. Its
// pixels travel in the document record; an outline shape drawn over it (its trace result) may go
// with it.

#include "model/DrawObject.h"
#include "model/ImageCopyCache.h"
#include "raster/RasterImage.h"

#include <cstdint>
#include <memory>

class CImageObject : public CDrawObject {
public:
    CImageObject();
    ~CImageObject() override;

    int32_t GetType() const override { return otImage; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink&, CDrawPage&, int) override { return true; }
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    bool PaintInsidePath(CDeviceContext& dc, CDrawPage& page) override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;
    bool CanBeCut() const override { return false; }

    // The shape types a trace result may have.
    static bool IsTraceResultType(int32_t nType);
    // Rows per chunk of the stored pixel rows: 65536 bytes' worth, 1 to 128.
    static int32_t PixelChunkRows(int64_t nRowLength);

    // The pixel block: sizes, bit count, palette and the rows top first. A block the reader cannot
    // take, or the user's abort, raises CNotSupportedException and leaves no image.
    void ReadPixels(CDocFile& file);
    // False, and nothing written, when the image or its palette cannot be had.
    bool WritePixels(CDocFile& file) const;

    CPointD m_ptPosition;      // the corner with the smaller coordinates, mm
    double m_dWidth = 0.0;     // mm
    double m_dHeight = 0.0;    // mm
    int32_t m_nResolution = 0; // dots per inch
    int32_t m_nModeValue = 0;  // kept and copied, not interpreted
    std::unique_ptr<CRasterImage> m_pImage;
    std::unique_ptr<CDrawObject> m_pTraceResult;
    CImageCopyCache m_cache;

private:
    void ReadTraceResult(CDocFile& file);
};
