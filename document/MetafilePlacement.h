#pragma once
// A loaded picture put down on the document: the picture object, and the outlines of its cut-line
// pens as line and polyline objects in the rows' display colours, grouped with it, the pens
// switched off in the picture, all in one commit. What the metafile tool does once the pointer has
// chosen the place.

#include "common/PointD.h"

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

class CMetafilePlacement {
public:
    CMetafilePlacement(CKELMORNDoc& doc, const MetafileDisplayColors& colors)
        : m_doc(doc), m_colors(colors) {}

    // Takes the reader and places its picture with its lower-left corner at the point, fitted to
    // the page. False, and nothing placed, while a selection is held, for a reader without a
    // picture, and when the commit fails.
    bool Place(std::unique_ptr<CMetaFileDC> pReader, const CPointD& ptAt);

private:
    // True when it made objects.
    bool ConvertMetafileToObjects(CMetafileObject& picture);
    bool ConvertMetafileFigures(const CMetafileObject& picture, int nKind, const CCutLinePen& pen,
                                uint32_t crColor);
    void AddObject(std::unique_ptr<CDrawObject> pObject, const CCutLinePen& pen, uint32_t crColor);

    CKELMORNDoc& m_doc;
    MetafileDisplayColors m_colors;
};
