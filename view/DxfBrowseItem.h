#pragma once
// The thumbnail item of a DXF drawing, and the base of the stored documents' items: the bitmap it
// renders once, the cell painted from it, and the whole drawing kept for the preview of the focus
// item.

#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"
#include "view/BrowseItem.h"

#include <QImage>
#include <functional>
#include <memory>

class CDxfBrowseItem : public CBrowseItem {
public:
    CDxfBrowseItem() = default;
    CDxfBrowseItem(const CDxfBrowseItem&) = delete;
    CDxfBrowseItem& operator=(const CDxfBrowseItem&) = delete;
    ~CDxfBrowseItem() override;

    // Renders into a bitmap of its own, without a window: the scan builds items on worker threads.
    bool Load(const std::string& strPath, int nWidth, int nHeight) override;
    void Draw(CDeviceContext& dc, const CDeviceRect& rcCell, bool bStripExtension) override;
    void Open(CBrowseHost& host) override;
    CDeviceSize GetBitmapSize() const override { return m_sizeBitmap; }
    uint32_t GetBackColor() const override { return m_crBack; }
    bool LoadContents(CReadingWindow& window) override;
    void DrawPreview(CReadingWindow& window, CDeviceContext& dc, int nLeft, int nTop, int nRight, int nBottom,
                     bool bReload) override;
    void FreeContents() override;
    // Draws the file fitted into the bitmap of the size, which is filled with the back colour.
    virtual bool RenderThumbnail(CDeviceContext& dc, int nWidth, int nHeight);

    // The thumbnail as the cache keeps it: null until built.
    const QImage* GetBitmap() const { return m_pBitmap.get(); }
    // A thumbnail made before, in the form Load makes them.
    void SetBitmap(QImage bitmap);
    // The loader's result of the last Load (0 when read, as the document loads number them).
    int32_t GetLoadResult() const { return m_nLoadResult; }
    // The thumbnail shows registration marks, which follow the plotter model.
    bool ShowsRegMarks() const { return m_bShowsRegMarks; }

    uint32_t m_crBack = RgbColor(192, 192, 192);
    std::unique_ptr<QImage> m_pBitmap;
    CDeviceSize m_sizeBitmap{50, 50};
    int32_t m_bHasSettings = 0;
    CLayerList m_layers;
    CDrawPage m_page;
    CJobSettings m_settings;

protected:
    // Frees the full content and reads it by fnRead (a loader's result, 0 when read), the window
    // holding the mouse meanwhile; a failed read leaves the content empty.
    bool LoadContentsBy(CReadingWindow& window, bool bHasSettings, const std::function<int32_t()>& fnRead);
    // The page fitted into the size at (nLeft, nTop): a white sheet, clipped to it when bClip,
    // the objects over it and, when given, the settings' registration marks.
    static void DrawFitted(CDeviceContext& dc, CDrawPage& page, int nLeft, int nTop, CDeviceSize size,
                           const CJobSettings* pMarks, bool bClip);

    int32_t m_nLoadResult = 0;
    bool m_bShowsRegMarks = false;
};
