#pragma once
// A loaded picture put down on the document: the picture object, and the outlines of its cut-line
// pens as line and polyline objects in the rows' display colours, grouped with it, the pens
// switched off in the picture, all in one commit. The metafile tool makes the object when it
// begins and finishes it where the press puts it down; the start-up conversion does both at once.

#include "common/PointD.h"
#include "model/FillRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CKELMORNDoc;
class CMetaFileDC;
class CMetafileObject;
struct CCutLinePen;

// The display colours of cut-line pen rows 0-3; a value above 0xFFFFFF makes the row yield nothing.
using MetafileDisplayColors = std::array<uint32_t, 4>;
// What a new installation starts with: red strokes of the solid pen, green of the dashed one.
inline constexpr MetafileDisplayColors kFactoryMetafileColors{192, 49152, 0xFFFFFFFF, 0xFFFFFFFF};

// The picture object that takes the reader, its lower-left corner at the point, its frame fitted to
// the page, with the picture attributes and the other fill values given. Nullptr without a picture.
std::unique_ptr<CMetafileObject> MakeMetafileObject(const CKELMORNDoc& doc,
                                                    std::unique_ptr<CMetaFileDC> pReader, const CPointD& ptAt,
                                                    const CFillRecord& fill);

class CMetafilePlacement {
public:
    CMetafilePlacement(CKELMORNDoc& doc, const MetafileDisplayColors& colors)
        : m_doc(doc), m_colors(colors) {}

    // Takes the reader and places its picture with its lower-left corner at the point, fitted to
    // the page. False, and nothing placed, while a selection is held, for a reader without a
    // picture, and when the commit fails.
    bool Place(std::unique_ptr<CMetaFileDC> pReader, const CPointD& ptAt, const CFillRecord& fill = {});
    // The picture, the last object of the selection set, put down where it stands: its layer, the
    // strokes beside it, the pens switched off, one group when strokes were made, one commit.
    // False when the commit failed; the selection set is then empty and nothing is pending.
    bool Finish(CMetafileObject& picture);

private:
    // True when it made objects.
    bool ConvertMetafileToObjects(CMetafileObject& picture);
    bool ConvertMetafileFigures(const CMetafileObject& picture, int nKind, const CCutLinePen& pen,
                                uint32_t crColor);
    void AddObject(std::unique_ptr<CDrawObject> pObject, const CCutLinePen& pen, uint32_t crColor);

    CKELMORNDoc& m_doc;
    MetafileDisplayColors m_colors;
};
