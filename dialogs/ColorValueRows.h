#pragma once
// The "R", "G", "B" rows beside a colour swatch: a name and the component shown "%3d".

#include <QGridLayout>
#include <array>
#include <cstdint>
#include <vector>

using CColorValueIds = std::array<int, 3>;

// The three rows at columns 1 and 2 of the grid from row 0; the names and values made, for the
// caller to enable.
std::vector<QWidget*> AddColorValueRows(QGridLayout& grid, QWidget& parent, const CColorValueIds& ids);
void ShowColorValues(const QWidget& parent, const CColorValueIds& ids, uint32_t crColor);
