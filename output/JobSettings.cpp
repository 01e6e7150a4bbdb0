/*
 * Reads and writes the output settings of a document as one tagged group whose members store
 * themselves. Write puts a marker ahead of each member's own data; Read takes the tag and hands
 * the file to the member it names, so the order in the file is free. A member has to consume
 * exactly what it wrote, or the next tag is read from the wrong place.
 */
#include "output/JobSettings.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0x600;
constexpr uint16_t kCutLinesTag = 0x601;
constexpr uint16_t kOutputTag = 0x602;
constexpr uint16_t kCutOrderTag = 0x603;
constexpr uint16_t kPathsTag = 0x604;
constexpr uint16_t kRegMarksTag = 0x605;
constexpr uint16_t kGridTag = 0x606;
// Must equal the number of markers that Write emits.
constexpr int kMemberCount = 6;

} // namespace

bool CJobSettings::Read(CDocFile& file) {
    // Members such as the grid set only the fields they meet, so a reused object would otherwise
    // keep old values.
    Assign(CJobSettings());
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        switch (nTag) {
        case kCutLinesTag:
            m_cutLines.Read(file);
            break;
        case kOutputTag:
            m_output.Read(file);
            break;
        case kCutOrderTag:
            m_cutOrder.Read(file);
            break;
        case kPathsTag:
            m_paths.Read(file);
            break;
        case kRegMarksTag:
            m_regMarks.Read(file);
            break;
        case kGridTag:
            m_grid.Read(file);
            break;
        default:
            ThrowFormatError();
        }
    });
    return true;
}

bool CJobSettings::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kMemberCount);
    WriteMarker(file, kCutLinesTag);
    m_cutLines.Write(file);
    WriteMarker(file, kOutputTag);
    m_output.Write(file);
    WriteMarker(file, kCutOrderTag);
    m_cutOrder.Write(file);
    WriteMarker(file, kPathsTag);
    m_paths.Write(file);
    WriteMarker(file, kRegMarksTag);
    m_regMarks.Write(file);
    WriteMarker(file, kGridTag);
    m_grid.Write(file);
    return true;
}

// Read relies on this for its reset, so a member left out here would also miss its defaults.
void CJobSettings::Assign(const CJobSettings& other) {
    if (&other == this) {
        return;
    }
    m_cutLines.Assign(other.m_cutLines);
    m_cutOrder.Assign(other.m_cutOrder);
    m_output.Assign(other.m_output);
    m_paths = other.m_paths;
    m_regMarks.Assign(other.m_regMarks);
    m_grid.Assign(other.m_grid);
}
