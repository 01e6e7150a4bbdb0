/*
 * Stores a list of point chains and one further point list as a group of two fields. The chains
 * field itself holds only the count; the chain records follow it directly, so Read and Write must
 * keep the same order.
 */
#include "output/PathList.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0xA00;
constexpr uint16_t kChainsTag = 0xA01;
constexpr uint16_t kExtraPointsTag = 0xA02;
constexpr int kFieldCount = 2;

} // namespace

void CPathList::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        if (nTag == kChainsTag) {
            uint32_t nChains = 0;
            file.ReadDword(nChains);
            // The stored chains replace the earlier ones, and a count of 0 leaves the list empty.
            m_chains.clear();
            for (uint32_t n = 0; n < nChains; ++n) {
                CPointList chain;
                chain.Read(file);
                m_chains.push_back(std::move(chain));
            }
        } else if (nTag == kExtraPointsTag) {
            m_extraPoints.Read(file);
        } else {
            ThrowFormatError();
        }
    });
}

void CPathList::Write(CDocFile& file) const {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteDwordField(file, kChainsTag, static_cast<uint32_t>(m_chains.size()));
    for (const CPointList& chain : m_chains) {
        chain.Write(file);
    }
    WriteMarker(file, kExtraPointsTag);
    m_extraPoints.Write(file);
}
