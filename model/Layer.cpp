/*
 * Reads and writes one layer record, a group header followed by tagged fields. Read takes the
 * fields in whatever order they come and refuses unknown tags; a field that is absent leaves its
 * member as it was. Write puts out all four in a fixed order. Both refuse an empty name.
 */
#include "model/Layer.h"

#include "common/NotSupportedException.h"
#include "model/DocFile.h"
#include "model/FieldType.h"
#include "model/StoredFields.h"
#include "platform/ProgressSink.h"

#include <cstdint>

namespace {

constexpr uint16_t kTagLayer = 0x200;
constexpr uint16_t kTagName = 0x201;
constexpr uint16_t kTagColorIndex = 0x202;
constexpr uint16_t kTagColor = 0x203;
constexpr uint16_t kTagFlag = 0x204;

} // namespace

void CLayer::Read(CDocFile& file) {
    // Layers are read one by one at the start of every load: a chance to see a pressed Escape.
    CProgressSink& sink = CurrentProgressSink();
    sink.Pump();
    if (sink.IsCancelled())
        throw CNotSupportedException();

    uint16_t tag;
    uint8_t type;
    uint8_t count;
    file.ReadTag(tag, type, count);
    // The group's count is saved because ReadTag overwrites the variable for each field in the
    // loop.
    const unsigned nFields = count;
    for (unsigned i = 0; i < nFields; ++i) {
        file.ReadTag(tag, type, count);
        switch (tag) {
        case kTagName:
            // For a name, the count in the field header is the length of the string.
            if (count == 0)
                throw CNotSupportedException();
            file.ReadFixedString(m_strName, count);
            break;
        case kTagColorIndex:
            file.ReadDword(m_nColorIndex);
            break;
        case kTagColor:
            file.ReadDword(m_crColor);
            break;
        case kTagFlag: {
            int nFlag;
            file.ReadByte(nFlag);
            m_nFlag = nFlag;
            break;
        }
        default:
            throw CNotSupportedException();
        }
    }
    // Catches a record that has no name field at all, which the loop lets through.
    if (m_strName.empty())
        throw CNotSupportedException();
}

void CLayer::Write(CDocFile& file) const {
    // Refused before anything of the record is written; an empty name would not load again.
    if (m_strName.empty() || m_strName.size() > CDocFile::kMaxFieldCount)
        throw CNotSupportedException();
    // The 4 must match the number of fields written below, since Read loops that many times.
    WriteGroupHeader(file, kTagLayer, 4);
    WriteStringField(file, kTagName, m_strName);
    WriteDwordField(file, kTagColorIndex, m_nColorIndex);
    WriteDwordField(file, kTagColor, m_crColor);
    WriteByteField(file, kTagFlag, 0);
}
