/*
 * Stores the layer table as a small group holding the number of layers, followed by the layer
 * records themselves, which CLayer reads and writes. Positions in the list follow the order of the
 * file when reading starts from an empty list.
 */
#include "model/LayerList.h"

#include "common/NotSupportedException.h"
#include "model/DocFile.h"
#include "model/FieldType.h"
#include "model/StoredFields.h"

#include <cstdint>
#include <utility>

namespace {

constexpr uint16_t kTagLayerTable = 0x100;
constexpr uint16_t kTagLayerCount = 0x101;

} // namespace

void CLayerList::Read(CDocFile& file) {
    uint16_t tag;
    uint8_t type;
    uint8_t count;
    file.ReadTag(tag, type, count);
    // A header announcing no fields leaves the layer count at 0, so nothing is appended.
    const unsigned nFields = count;
    uint32_t nLayers = 0;
    for (unsigned i = 0; i < nFields; ++i) {
        file.ReadTag(tag, type, count);
        if (tag != kTagLayerCount)
            throw CNotSupportedException();
        file.ReadDword(nLayers);
    }
    // No reserve: the count comes from the file, and a short file ends the loop by raising.
    for (uint32_t i = 0; i < nLayers; ++i) {
        CLayer layer;
        layer.Read(file);
        // A layer joins the list only after its record has been read completely, so a failure
        // never leaves a half-filled one behind.
        m_layers.push_back(std::move(layer));
    }
}

void CLayerList::Write(CDocFile& file) const {
    WriteGroupHeader(file, kTagLayerTable, 1);
    WriteDwordField(file, kTagLayerCount, static_cast<uint32_t>(m_layers.size()));
    for (const CLayer& layer : m_layers)
        layer.Write(file);
}

int CLayerList::FindLayer(std::string_view strName) const {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].m_strName == strName)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives an empty table a layer at position 0; a table with layers is left alone, whatever their
// names.
void CLayerList::AddDefaultLayerIfEmpty() {
    if (!m_layers.empty())
        return;
    CLayer layer;
    layer.m_strName = "0";
    layer.m_nColorIndex = 7;
    m_layers.push_back(std::move(layer));
}
