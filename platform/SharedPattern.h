#pragma once

#include "platform/BrushPattern.h"

#include <memory>
#include <utility>

// A pattern shared by the brushes made from it, compared by its pixels so that the brush stays a
// value. It is never changed once made.
class CSharedPattern {
public:
    CSharedPattern() = default;
    explicit CSharedPattern(CBrushPattern pattern)
        : m_pPattern(std::make_shared<const CBrushPattern>(std::move(pattern))) {}

    const CBrushPattern* Get() const { return m_pPattern.get(); }
    explicit operator bool() const { return m_pPattern != nullptr; }
    // The very same pixels, not a copy.
    bool Shares(const CSharedPattern& other) const { return m_pPattern == other.m_pPattern; }
    bool operator==(const CSharedPattern& other) const {
        return m_pPattern == other.m_pPattern ||
               (m_pPattern && other.m_pPattern && *m_pPattern == *other.m_pPattern);
    }

private:
    std::shared_ptr<const CBrushPattern> m_pPattern;
};
