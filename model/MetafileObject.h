#pragma once
// A placed picture (type 10): an enhanced metafile in a placement box, for printing. It is never
// cut; its bytes are stored with the drawing exactly as its reader holds them.

#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawObject.h"

#include <memory>

class CMetafileObject : public CDrawObject {
public:
    int32_t GetType() const override { return otMetafile; }
    // The placement box.
    void RecalcBounds() override;
    // Selected, the frame with its handles; otherwise the picture.
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    // Writes nothing: a picture is printed, not cut.
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    // A type field count other than 5, a byte count that is negative or beyond the file and bytes
    // that make no picture fail the load.
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    // The copy holds its own copy of the picture's bytes.
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;
    bool CanBeCut() const override { return false; }

    CPointD m_ptPosition; // the box's corner of the smaller coordinates, mm
    CPointD m_size;       // width and height, mm
    std::unique_ptr<CMetaFileDC> m_pMetaFile;
};
