#pragma once
// One file of a browse document: the thumbnail built once when the folder is scanned, the cell the
// grid paints from it, and for the focus item the whole drawing read again for the preview pane.

#include "platform/ColorRef.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"

#include <cstdint>
#include <string>

class CBrowseHost;
class CDeviceContext;
class CReadingWindow;

class CBrowseItem {
public:
    static constexpr int kInset = 10;
    static constexpr int kLabelPointSize = 90;

    virtual ~CBrowseItem() = default;

    // Stores the path and builds the thumbnail for a picture area of the nominal size; true when
    // the file was read and drawn.
    virtual bool Load(const std::string& strPath, int nWidth, int nHeight) = 0;
    // Paints the cell; bStripExtension leaves the extension out of the label.
    virtual void Draw(CDeviceContext& dc, const CDeviceRect& rcCell, bool bStripExtension) = 0;
    // Opens the item's file as a document.
    virtual void Open(CBrowseHost& host) = 0;
    virtual CDeviceSize GetBitmapSize() const = 0;

    // The gap between a cell's edge and its picture.
    virtual int GetInset() const { return kInset; }
    virtual uint32_t GetTextColor() const { return RgbColor(0, 0, 0); }
    virtual uint32_t GetSelTextColor() const { return RgbColor(255, 255, 255); }
    virtual uint32_t GetBackColor() const { return RgbColor(192, 192, 192); }
    virtual uint32_t GetSelBackColor() const { return RgbColor(0, 0, 128); }
    // The label's size in tenths of a point.
    virtual int GetLabelPointSize() const { return kLabelPointSize; }

    // Fits a picture of w by h into the box: the largest rectangle of that shape, centred, and the
    // scale from picture units to pixels. An extent of 0 (or one that is no number) counts as 1, a
    // thousandth of a millimetre in the drawings' units, so that a line or a point still gets a
    // rectangle of at least one pixel.
    static void FitRect(CDeviceRect& rcFit, double& dScale, CDeviceSize box, double w, double h);

    // Reads the whole drawing for the preview; the window holds the mouse meanwhile.
    virtual bool LoadContents(CReadingWindow& window) = 0;
    // Draws the whole drawing into the rectangle; with bReload it first reads it (nothing is
    // drawn when that fails).
    virtual void DrawPreview(CReadingWindow& window, CDeviceContext& dc, int nLeft, int nTop, int nRight,
                             int nBottom, bool bReload) = 0;
    virtual void FreeContents() = 0;

    // The file's name with its extension, without the folder.
    std::string GetFileName() const;

    std::string m_strPath;
    int32_t m_bSelected = 0;
};
