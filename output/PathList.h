#pragma once
// The stored cut order of the document's objects: chains in cut order, built by the cut path
// builder and played by the job loop.

#include "output/PointList.h"

#include <vector>

class CDocFile;

class CPathList {
public:
    void Append(const CPointList& chain) { m_chains.push_back(chain); }
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    bool operator==(const CPathList&) const = default;

    std::vector<CPointList> m_chains;
    CPointList m_extraPoints; // carried over when the builder makes the chains again
};
