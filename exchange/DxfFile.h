#pragma once
// The reader of ASCII drawing-exchange (DXF) files: lines and groups, the section loop, the header
// variables, the layer table and the entities that become drawing objects, then the pass that
// gives every object its layer and colour and the page its extents. Blocks, inserts and binary
// files are not read.

#include "common/PointD.h"
#include "platform/file/BufferedFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CDrawObject;
class CDrawPage;
class CLayerList;

// The results of ImportDxf; their numbers are those of the document's load results.
enum DxfImportResult : int32_t {
    dxfLoaded = 0,
    dxfOutOfMemory = 1,
    dxfNotFound = 2,
    dxfFileError = 3,
    dxfFormatError = 4,
    dxfNoValidData = 5,
    dxfCancelled = 6,
};

class CDxfFile : public CBufferedFile {
public:
    static constexpr size_t kValueSize = 1024; // a line's text and its NUL
    // What a document's layer record holds of a name.
    static constexpr size_t kMaxLayerName = 255;

    // Reads the file into the layers and the page, which keep what was read before a failure.
    int32_t ImportDxf(const std::string& strPath, CLayerList& layers, CDrawPage& page);

    // One line without its end into the buffer of nSize bytes (at most nSize - 1 characters, the
    // rest of a longer line comes as the next line); false at the end of the file with nothing read.
    bool ReadLine(char* pBuf, size_t nSize);
    // A code line and a value line; false when the file ends in them. A code line of other than
    // blanks, minus signs and digits, and a pending user abort, raise CNotSupportedException.
    bool ReadGroup();

    // Each returns true when its section ended with (0, "ENDSEC").
    bool ReadHeaderSection(CDrawPage& page);
    bool ReadTablesSection(CLayerList& layers);
    bool ReadEntitiesSection(CDrawPage& page);

    int32_t m_nGroupCode = 0;
    char m_szValue[kValueSize] = {};
    bool m_bLoneCR = false; // the file's lines end with a CR alone

private:
    bool IsGroup(int32_t nCode, const char* pszValue) const;
    bool IsSectionEnd() const { return IsGroup(0, "ENDSEC"); }
    // The value as a number; one that is not finite raises CNotSupportedException.
    double ValueAsDouble() const;
    int32_t ValueAsInt() const;
    std::string ValueAsLayerName() const;
    void ShowPosition();

    // The entity readers: each starts after the entity's name and stops at the next group of code
    // 0 (false when the file ends first). The object made, if any, goes into pObject.
    bool ReadLineEntity(std::unique_ptr<CDrawObject>& pObject);
    bool ReadCircleOrArc(std::unique_ptr<CDrawObject>& pObject, bool bArc);
    bool ReadEllipseEntity(std::unique_ptr<CDrawObject>& pObject);
    bool ReadLwPolylineEntity(std::unique_ptr<CDrawObject>& pObject);
    bool ReadPolylineEntity(std::unique_ptr<CDrawObject>& pObject);
    bool ReadSplineEntity(std::unique_ptr<CDrawObject>& pObject);
    // The groups that every entity shares (layer, colour); false for others.
    bool ReadCommonGroup(CDrawObject& object);
    // Reads groups up to the next of code 0 (false when the file ends first): the common ones into
    // pCommon when given, the others through onGroup.
    template <class F> bool ReadEntityGroups(CDrawObject* pCommon, F onGroup);
    bool SkipToNextEntity();
    // The x (code nXCode) or y (nXCode + 10) of a point; false for other groups.
    bool ReadPointGroup(int32_t nXCode, CPointD& pt);
};
