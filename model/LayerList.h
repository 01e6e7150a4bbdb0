#pragma once

#include "model/Layer.h"

#include <cstddef>
#include <string_view>
#include <vector>

class CDocFile;

// The document's layer table. Objects store positions in it, so it is only ever appended to
// while objects refer to it.
class CLayerList {
public:
    // Appends the stored layers; layers read before a failure stay in the list.
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    size_t GetCount() const { return m_layers.size(); }
    const CLayer& GetAt(size_t nIndex) const { return m_layers.at(nIndex); }
    void AddTail(const CLayer& layer) { m_layers.push_back(layer); }
    void RemoveAll() { m_layers.clear(); }

    // Position of the first layer whose name is byte for byte equal, or -1.
    int FindLayer(std::string_view strName) const;
    // The first placed object needs a layer: "0" with colour number 7.
    void AddDefaultLayerIfEmpty();

private:
    std::vector<CLayer> m_layers;
};
