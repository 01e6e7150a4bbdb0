/*
 * Works out default origin, size and distances of registration marks from a table of margins. The
 * plotter model in the settings context and the paper choose a table row; the row gives the origin
 * and the far margins, and what is left of the document between them becomes the distances.
 * SetDefaultLayout fixes the mark size and origin before it calls ComputeDistances, which
 * subtracts both. ResetIfTooSmall is a separate last check for the caller.
 */
#include "output/RegMarkLayout.h"

#include "common/SettingsContext.h"
#include "output/OutputSettings.h"
#include "output/PaperSizeList.h"
#include "output/PlotterModels.h"
#include "output/RegMarkSettings.h"

#include <utility>

namespace {

constexpr double kMinDistance = 40.0;

// The model groups of the mark layout; a general group-P layout has three variants.
enum class LayoutRow { pExpanded, pCarrier, pPlain, s1, s2, other };

// A length with its value in inch units, where the inch rules round it to inch fractions.
struct Length {
    // Both values are in millimetres: 15.24 is 0.6 inch, the round inch value next to 15 mm.
    double dMm;
    double dInch;
    double In(int nUnit) const { return nUnit == 1 ? dInch : dMm; }
};

// Portrait values; landscape exchanges x and y.
struct RowValues {
    Length originX;
    Length originY;
    Length marginX;
    Length marginY;
};

bool IsLetterPlotter() {
    return GetSettingsContext().m_bLetterPlotter;
}

bool IsGroupP(int nModel) {
    return nModel == 1 || nModel == 2 || Is500SeriesModel(nModel);
}

// These models belong to S1 when the context's letter flag is set and to S2 otherwise, so they are
// never in both groups.
bool IsLetterSwitched(int nModel) {
    return nModel == 101 || nModel == 102 || nModel == 201 || nModel == 203;
}

bool IsGroupS1(int nModel) {
    const bool bAlways = nModel == 104 || nModel == 106 || nModel == 202 || nModel == 204 || nModel == 205;
    return bAlways || (IsLetterPlotter() && IsLetterSwitched(nModel));
}

bool IsGroupS2(int nModel) {
    return nModel == 103 || nModel == 105 || (!IsLetterPlotter() && IsLetterSwitched(nModel));
}

LayoutRow GetLayoutRow(const CRegMarkSettings& marks, const RegMarkLayoutContext& context) {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    if (IsGroupP(nModel)) {
        const CPaperSizeList papers;
        // Margin expansion is tested before the carrier sheet and wins when both would apply.
        if (marks.m_bMarginExpansion && papers.ExceedsA3(context.nPaperWidth, context.nPaperHeight)) {
            return LayoutRow::pExpanded;
        }
        if (context.bCarrierSheet && papers.FitsCarrierSheet(context.nPaperWidth, context.nPaperHeight)) {
            return LayoutRow::pCarrier;
        }
        return LayoutRow::pPlain;
    }
    if (IsGroupS1(nModel)) {
        return LayoutRow::s1;
    }
    if (IsGroupS2(nModel)) {
        return LayoutRow::s2;
    }
    return LayoutRow::other;
}

RowValues GetRowValues(LayoutRow row, bool bCarrierSheet) {
    const Length kPlainX{15, 15.24};
    const Length kPlainY{10, 10.16};
    const Length kPlainFarY{50, 50};
    switch (row) {
    case LayoutRow::pExpanded:
        return {{25, 25.4}, {10, 10.16}, {25, 25.4}, {80, 80}};
    case LayoutRow::pCarrier:
        return {{10, 10.16}, {7, 7.62}, {10, 10.16}, {7, 7}};
    // The carrier sheet shortens only the far y margin, here from 25 to 13; the other margins
    // stay.
    case LayoutRow::s1: {
        const double dFar = bCarrierSheet ? 13 : 25;
        return {{13, 12.7}, {10, 10.16}, {13, 12.7}, {dFar, dFar}};
    }
    case LayoutRow::s2: {
        const double dFar = bCarrierSheet ? 10 : 25;
        return {{10, 10.16}, {10, 10.16}, {10, 10.16}, {dFar, dFar}};
    }
    // Models of no group share the plain values, but only ComputeDistances uses them that way;
    // SetDefaultLayout leaves such a model's origin alone.
    case LayoutRow::pPlain:
    case LayoutRow::other:
        break;
    }
    return {kPlainX, kPlainY, kPlainX, kPlainFarY};
}

void ApplyModelLimits(CRegMarkSettings& marks) {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    if (nModel == 1 && marks.m_nCountMode == CRegMarkSettings::fourMarks) {
        marks.m_nCountMode = CRegMarkSettings::threeMarks;
    } else if (IsSmallCutterModel(nModel)) {
        // Small cutters get three marks with inward legs whatever the record held, even when it
        // asked for two.
        marks.m_nCountMode = CRegMarkSettings::threeMarks;
        marks.m_nPattern = CRegMarkSettings::legsInward;
    }
}

} // namespace

double RegMarkLayoutContext::GetXExtent() const {
    // A paper of 21000 by 29700 gives 210 mm in portrait and 297 mm in landscape.
    return (bLandscape ? nPaperHeight : nPaperWidth) * 0.01;
}

double RegMarkLayoutContext::GetYExtent() const {
    return (bLandscape ? nPaperWidth : nPaperHeight) * 0.01;
}

bool IsRegMarkGroupS1(int nModel) {
    return IsGroupS1(nModel);
}

bool IsRegMarkGroupS2(int nModel) {
    return IsGroupS2(nModel);
}

RegMarkLayoutContext MakeRegMarkLayoutContext(const COutputSettings& settings, int nUnit) {
    RegMarkLayoutContext context;
    context.nUnit = nUnit;
    context.nPaperWidth = settings.m_paper.m_nWidth;
    context.nPaperHeight = settings.m_paper.m_nHeight;
    context.bLandscape = settings.m_bLandscape != 0;
    context.bCarrierSheet = settings.m_bCarrierSheet != 0;
    return context;
}

void SetDefaultLayout(CRegMarkSettings& marks, const RegMarkLayoutContext& context) {
    // A mark size other than 0 means the marks were laid out before, so sizes, origin and
    // distances are kept.
    if (marks.m_dMarkSize != 0) {
        ApplyModelLimits(marks);
        return;
    }
    const bool bInch = context.nUnit == 1;
    marks.m_dMarkSize = bInch ? 19.05 : 20.0;
    marks.m_dLineWidth = bInch ? 0.508 : 0.5;

    const LayoutRow row = GetLayoutRow(marks, context);
    if (row != LayoutRow::other) {
        const RowValues values = GetRowValues(row, context.bCarrierSheet);
        marks.m_dOriginX = values.originX.In(context.nUnit);
        marks.m_dOriginY = values.originY.In(context.nUnit);
        if (context.bLandscape) {
            std::swap(marks.m_dOriginX, marks.m_dOriginY);
        }
    }
    // Outward legs reach from the mark point toward the paper's edge. Moving the origin in by the
    // leg length keeps the legs at the margin: 15 mm becomes 35 mm with a 20 mm mark.
    if (marks.m_nPattern == CRegMarkSettings::legsOutward) {
        marks.m_dOriginX += marks.m_dMarkSize;
        marks.m_dOriginY += marks.m_dMarkSize;
    }
    // Comes last because the distances depend on the origin, mark size and pattern settled above.
    ComputeDistances(marks, context, context.GetXExtent(), context.GetYExtent());
}

void ComputeDistances(CRegMarkSettings& marks, const RegMarkLayoutContext& context, double dXExtent,
                      double dYExtent) {
    // Models outside the mark groups have no far margins of their own; they keep those of the
    // general models so that no distance depends on an undefined value.
    const RowValues values = GetRowValues(GetLayoutRow(marks, context), context.bCarrierSheet);
    double mx = values.marginX.In(context.nUnit);
    double my = values.marginY.In(context.nUnit);
    if (context.bLandscape) {
        // Exchanged like the origin, so that the large far margin stays on the paper's length.
        std::swap(mx, my);
    }
    if (marks.m_nPattern == CRegMarkSettings::legsOutward) {
        mx += marks.m_dMarkSize;
        my += marks.m_dMarkSize;
    }
    // For a plain 210 by 297 mm portrait page in millimetres with inward legs this gives 210 - 15
    // - 15 = 180 and 297 - 10 - 50 = 237.
    marks.m_dDistance12 = dXExtent - marks.m_dOriginX - mx;
    marks.m_dDistance13 = dYExtent - marks.m_dOriginY - my;
    // A page too small for its margins gets 1 mm instead of a negative distance, still under
    // kMinDistance, so ResetIfTooSmall catches it.
    if (marks.m_dDistance12 < 0) {
        marks.m_dDistance12 = 1.0;
    }
    if (marks.m_dDistance13 < 0) {
        marks.m_dDistance13 = 1.0;
    }
}

bool ResetIfTooSmall(CRegMarkSettings& marks) {
    // One short distance is enough to replace the whole record, pattern and count included;
    // exactly 40 mm passes.
    if (marks.m_dDistance12 < kMinDistance || marks.m_dDistance13 < kMinDistance) {
        marks.Assign(CRegMarkSettings());
        return true;
    }
    return false;
}
