/*
 * Looks up the string ids of a plotter model by its number and sorts model numbers into groups.
 * The four name functions share one linear search and differ in the column they read; the group
 * tests compare number ranges and never consult the table, so a new model may need changes in both
 * places.
 */
#include "output/PlotterModels.h"

#include <algorithm>
#include <array>

namespace {

// The stated size must match the rows: missing ones would become zero-filled entries in the span
// that GetPlotterModelTable returns. The model number is the last column.
constexpr std::array<PlotterModelRow, 18> kModels{{
    {792, 851, 821, 881, 203},
    {791, 848, 818, 878, 205},
    {790, 850, 820, 880, 202},
    {789, 849, 819, 879, 201},
    {788, 848, 818, 878, 106},
    {787, 847, 817, 877, 105},
    {786, 846, 816, 876, 104},
    {785, 845, 815, 875, 103},
    {784, 844, 814, 874, 102},
    {783, 843, 813, 873, 101},
    {797, 856, 826, 886, 1002},
    {796, 855, 825, 885, 1001},
    {795, 854, 824, 884, 503},
    {794, 853, 823, 883, 502},
    {793, 852, 822, 882, 501},
    {782, 842, 812, 872, 2},
    {781, 841, 811, 871, 1},
    {780, 840, 810, 870, 0},
}};

const PlotterModelRow* FindModel(int nModel) {
    const auto it = std::find_if(kModels.begin(), kModels.end(),
                                 [nModel](const PlotterModelRow& row) { return row.nModelId == nModel; });
    return it == kModels.end() ? nullptr : &*it;
}

// The member pointer picks the column, so model 2 gives 782 for the display name, and 204, having
// no row, gives -1.
int NameId(int nModel, int32_t PlotterModelRow::*column) {
    const PlotterModelRow* row = FindModel(nModel);
    return row ? row->*column : -1;
}

} // namespace

std::span<const PlotterModelRow> GetPlotterModelTable() {
    return kModels;
}

int GetModelDisplayNameId(int nModel) {
    return NameId(nModel, &PlotterModelRow::nDisplayNameId);
}
int GetModelDriverNameId(int nModel) {
    return NameId(nModel, &PlotterModelRow::nDriverNameId);
}
int GetModelUpperDriverNameId(int nModel) {
    return NameId(nModel, &PlotterModelRow::nUpperDriverNameId);
}
int GetModelShortNameId(int nModel) {
    return NameId(nModel, &PlotterModelRow::nShortNameId);
}

bool IsSmallCutterModel(int nModel) {
    return (nModel >= 101 && nModel <= 106) || (nModel >= 201 && nModel <= 205);
}

bool Is500SeriesModel(int nModel) {
    return nModel >= 501 && nModel <= 503;
}

bool IsCarrierOnlyModel(int nModel) {
    return nModel == 103 || nModel == 104 || nModel == 204;
}
