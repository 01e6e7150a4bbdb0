#pragma once
// The fixed table of plotter models with the string ids of their four names, and the model groups
// that headers, trailers, layouts and limits branch on.

#include <cstdint>
#include <span>

struct PlotterModelRow {
    int32_t nDisplayNameId;
    int32_t nDriverNameId;
    int32_t nUpperDriverNameId;
    int32_t nShortNameId;
    int32_t nModelId;
};

std::span<const PlotterModelRow> GetPlotterModelTable();

// Each returns the string id of the name, or -1 for a model without a row.
int GetModelDisplayNameId(int nModel);
int GetModelDriverNameId(int nModel);
int GetModelUpperDriverNameId(int nModel);
int GetModelShortNameId(int nModel);

// Models 101-106 and 201-205 (204 is in the group without having a row).
bool IsSmallCutterModel(int nModel);
// Models 501-503.
bool Is500SeriesModel(int nModel);
// Models 103, 104 and 204, which always cut on the carrier sheet.
bool IsCarrierOnlyModel(int nModel);
