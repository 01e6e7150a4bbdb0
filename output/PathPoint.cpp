/*
 * Reads and writes a path point as a group of tagged fields; Read takes the fields in whatever
 * order they come and stops with a format error at a tag it does not know.
 */
#include "output/PathPoint.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0xD00;
constexpr int kFieldCount = 3;

} // namespace

void CPathPoint::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        int dropped = 0;
        switch (nTag) {
        case 0xD01:
            file.ReadDword(m_nObject);
            break;
        case 0xD02:
            file.ReadByte(m_bReversed);
            break;
        case 0xD03:
            file.ReadByte(m_bJoined);
            break;
        // Read to step past the value; nothing keeps it and Write leaves it out.
        case 0xD04:
            file.ReadByte(dropped);
            break;
        default:
            ThrowFormatError();
        }
    });
}

void CPathPoint::Write(CDocFile& file) const {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteDwordField(file, 0xD01, m_nObject);
    WriteByteField(file, 0xD02, m_bReversed);
    WriteByteField(file, 0xD03, m_bJoined);
}
