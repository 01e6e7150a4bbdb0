/*
 * Turns a loaded metafile into a picture object fitted to the page and traces its cut-line pens
 * into separate line and polyline objects. Place puts the picture into an empty selection set and
 * hands it to Finish, which adds the strokes beside it and commits the whole set at once. The
 * strokes are read through the picture's own reader before the pens are suppressed there. Picture
 * and strokes share the selection set until the commit, and a failed commit empties it again.
 */
#include "document/MetafilePlacement.h"

#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "document/PageFit.h"
#include "document/PlacedPicture.h"
#include "exchange/metafile/CutLinePens.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"

#include <span>

namespace {

// The figure classes in the order they are converted: lines, polylines, poly-polylines, then
// the closed ones.
constexpr int kFigureOrder[] = {CMetaFileDC::mkLineTo, CMetaFileDC::mkPolyline, CMetaFileDC::mkPolyPolyline,
                                CMetaFileDC::mkPolygon, CMetaFileDC::mkPolyPolygon};

bool IsClosedKind(int nKind) {
    return nKind == CMetaFileDC::mkPolygon || nKind == CMetaFileDC::mkPolyPolygon;
}

} // namespace

// Takes the reader in either case; when there is no usable frame it is destroyed and the result is
// null.
std::unique_ptr<CMetafileObject> MakeMetafileObject(const CKELMORNDoc& doc,
                                                    std::unique_ptr<CMetaFileDC> pReader, const CPointD& ptAt,
                                                    const CFillRecord& fill) {
    CDeviceRect frame;
    if (!pReader || pReader->GetFrame(frame) != 0)
        return nullptr;
    const COutputSettings& output = doc.m_jobSettings.m_output;
    // Frame values are hundredths of the page's unit: a width of 20000 counts as 200 before it is
    // fitted to the document.
    const auto [w, h] = FitToPage((frame.right - frame.left) * 0.01, (frame.bottom - frame.top) * 0.01,
                                  output.m_dDocWidth, output.m_dDocHeight);
    auto pPicture = std::make_unique<CMetafileObject>();
    pPicture->m_size = {w, h};
    pPicture->m_pMetaFile = std::move(pReader);
    SetPictureAttributes(*pPicture, fill);
    PlacePictureAt(*pPicture, ptAt);
    return pPicture;
}

bool CMetafilePlacement::Place(std::unique_ptr<CMetaFileDC> pReader, const CPointD& ptAt,
                               const CFillRecord& fill) {
    // Finish commits everything in the selection set, so objects already held there would be
    // written and grouped along with the picture.
    if (!m_doc.m_selection.m_objects.empty())
        return false;
    std::unique_ptr<CMetafileObject> pPicture = MakeMetafileObject(m_doc, std::move(pReader), ptAt, fill);
    if (!pPicture)
        return false;
    pPicture->m_bSelected = true;
    // The index just past the last page object marks the picture as one to be added.
    pPicture->m_nSourceIndex = static_cast<int32_t>(m_doc.m_page.m_objects.size());
    // The reference outlives the move below, and later growth of the set, because only the owning
    // pointer moves and not the object.
    CMetafileObject& picture = *pPicture;
    m_doc.m_selection.m_objects.push_back(std::move(pPicture));
    m_doc.m_selection.m_bEditsPending = true;
    return Finish(picture);
}

// Exactly one of GroupSelection and CommitSelectionEdits runs, so picture and strokes go to the
// page in a single commit. GroupSelection is taken only when strokes were made.
bool CMetafilePlacement::Finish(CMetafileObject& picture) {
    m_doc.AssignLayer(picture);
    m_doc.RegisterObjectColor(picture, 0);
    const bool bCommitted =
        ConvertMetafileToObjects(picture) ? m_doc.GroupSelection() : m_doc.CommitSelectionEdits(false);
    if (!bCommitted) {
        // The page lacks what the set holds: a later commit must not write it back.
        m_doc.m_selection.m_bEditsPending = false;
        m_doc.ClearSelection();
        return false;
    }
    // The commit left copies of what it wrote in the set; only the frame round them is new.
    m_doc.UpdateSelectionFrame();
    m_doc.m_selection.m_pFrame = CloneFrame(*m_doc.m_page.m_pFrame);
    m_doc.SetModifiedFlag(true);
    return true;
}

// Pens are suppressed in a second pass, after the strokes of every row have been read, so no row
// is read from a reader already changed for another.
bool CMetafilePlacement::ConvertMetafileToObjects(CMetafileObject& picture) {
    CMetaFileDC& reader = *picture.m_pMetaFile;
    bool bMade = false;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        const CCutLinePen& pen = CutLinePens()[i];
        if (!pen.IsUsed() || m_colors[i] > 0xFFFFFF)
            continue;
        // The call stands before the || so that it runs for every figure class, even after an
        // earlier one has made objects.
        for (const int nKind : kFigureOrder)
            bMade = ConvertMetafileFigures(picture, nKind, pen, m_colors[i]) || bMade;
    }
    for (size_t i = 0; i < m_colors.size(); ++i) {
        const CCutLinePen& pen = CutLinePens()[i];
        if (pen.IsUsed() && m_colors[i] <= 0xFFFFFF)
            reader.SuppressPens(CutLinePenCriteria(pen, reader));
    }
    return bMade;
}

bool CMetafilePlacement::ConvertMetafileFigures(const CMetafileObject& picture, int nKind,
                                                const CCutLinePen& pen, uint32_t crColor) {
    const CMetaFileDC& reader = *picture.m_pMetaFile;
    const CMetaPenCriteria criteria = CutLinePenCriteria(pen, reader);
    const int nFigures = reader.ExtractPolylines(nKind, criteria);
    if (nFigures < 1)
        return false;
    CDeviceRect frame;
    reader.GetFrame(frame);
    // The scale below is the placed width over this one: a frame 200 wide placed at 100 gives 0.5.
    // A frame without width gets 1.0, which avoids the division by zero.
    const double dFrameWidth = (frame.right - frame.left) * 0.01;
    const double dFrameHeight = (frame.bottom - frame.top) * 0.01;
    // The strokes take the placed picture's scale.
    const double s = dFrameWidth > 0.0 ? picture.m_size.x / dFrameWidth : 1.0;
    bool bMade = false;
    std::vector<CPointD> points;
    // Figures and the paths within them are both counted from 1. The inner loop ends when a path
    // has no points, the read fails, or no further path is reported.
    for (int n = 1; n <= nFigures; ++n) {
        for (int nPath = 1;; ++nPath) {
            // The first call passes no buffer and returns the number of points; the second fills a
            // buffer of that size.
            const int nCount = reader.ExtractPaths(nKind, criteria, n, std::nullopt, nPath);
            if (nCount < 1)
                break;
            points.assign(static_cast<size_t>(nCount), CPointD{});
            const int nMore = reader.ExtractPaths(nKind, criteria, n, std::span<CPointD>(points), nPath);
            if (nMore < 0)
                break;
            // Turns y over, since metafile y runs down from the top and page y runs up from the
            // picture's lower edge. With height 100, y 30, scale 0.5 and position 10, the result
            // is (100 - 30) * 0.5 + 10 = 45.
            for (CPointD& pt : points)
                pt = {s * pt.x + picture.m_ptPosition.x, (dFrameHeight - pt.y) * s + picture.m_ptPosition.y};
            // Any path of two points becomes a plain line, even one from a closed class.
            if (nKind == CMetaFileDC::mkLineTo || points.size() == 2) {
                auto pLine = std::make_unique<CLineObject>();
                pLine->m_ptStart = points[0];
                pLine->m_ptEnd = points[1];
                AddObject(std::move(pLine), pen, crColor);
            } else {
                auto pPolyline = std::make_unique<CPolylineObject>();
                for (const CPointD& pt : points)
                    pPolyline->m_vertices.push_back({pt.x, pt.y});
                pPolyline->m_nFlags = IsClosedKind(nKind) ? 1 : 0;
                AddObject(std::move(pPolyline), pen, crColor);
            }
            bMade = true;
            if (nMore == 0)
                break;
        }
    }
    return bMade;
}

// Gives the stroke its looks and layer and appends it to the selection set; nothing reaches the
// page until Finish commits.
void CMetafilePlacement::AddObject(std::unique_ptr<CDrawObject> pObject, const CCutLinePen& pen,
                                   uint32_t crColor) {
    // Counts the pending objects too. With five on the page and the picture pending at index 5,
    // the first stroke gets 6 and the next 7. The index must be set before the object joins the
    // set.
    pObject->m_nSourceIndex =
        static_cast<int32_t>(m_doc.m_page.m_objects.size() + m_doc.m_selection.m_objects.size());
    pObject->m_bSelected = true;
    pObject->m_crPen = crColor;
    pObject->m_nLineStyle = CDrawObject::lsSolid;
    pObject->m_nLineWidth = 1;
    pObject->m_nFillMode = CDrawObject::fmTransparent;
    pObject->m_crFill = 0xFFFFFF;
    m_doc.AssignLayer(*pObject);
    // Needs the finished geometry, so callers fill in the points before they hand the object over.
    pObject->ResetFrameFromBounds();
    m_doc.RegisterObjectColor(*pObject, pen.nLineKind);
    m_doc.m_selection.m_objects.push_back(std::move(pObject));
}
