#pragma once
// Inverse colour maps: the palette index that stands for any 24-bit colour.

#include <cstdint>
#include <utility>
#include <vector>

class CColorLookup {
public:
    virtual ~CColorLookup() = default;
    virtual int32_t MapRGB(int r, int g, int b) const = 0;
};

// A plain 7-bit table, as the median-cut quantizer leaves it.
class CHistogramColorMap : public CColorLookup {
public:
    explicit CHistogramColorMap(std::vector<int32_t> table7) : m_table7(std::move(table7)) {}
    int32_t MapRGB(int r, int g, int b) const override;

private:
    std::vector<int32_t> m_table7;
};
