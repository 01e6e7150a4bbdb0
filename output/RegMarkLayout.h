#pragma once
// The rules that lay registration marks out by default for the plotter model of the settings
// context and a document size. The mark dialog and the document settings call them on their copy
// of the record.

#include <cstdint>

class COutputSettings;
class CRegMarkSettings;

struct RegMarkLayoutContext {
    int nUnit = 0;            // 0 millimetres, 1 inches: the inch rules use round inch values
    int32_t nPaperWidth = 0;  // 1/100 mm
    int32_t nPaperHeight = 0; // 1/100 mm
    bool bLandscape = false;
    bool bCarrierSheet = false;

    // The document's extents in mm: in landscape x runs along the paper's length.
    double GetXExtent() const;
    double GetYExtent() const;
};

// The small-cutter groups of the mark layout: S1 cuts letter-wide media, S2 A4-wide media.
bool IsRegMarkGroupS1(int nModel);
bool IsRegMarkGroupS2(int nModel);

RegMarkLayoutContext MakeRegMarkLayoutContext(const COutputSettings& settings, int nUnit);

// Lays the marks out when they never were (mark size 0); otherwise only applies the model's limits.
void SetDefaultLayout(CRegMarkSettings& marks, const RegMarkLayoutContext& context);
// Sets the distances from mark 1 to marks 2 and 3 so that the marks keep the model's far margins.
void ComputeDistances(CRegMarkSettings& marks, const RegMarkLayoutContext& context, double dXExtent,
                      double dYExtent);
// Replaces the record by a default one when a distance is below the smallest the plotter finds;
// true when it did (the caller then shows message 1682).
bool ResetIfTooSmall(CRegMarkSettings& marks);
