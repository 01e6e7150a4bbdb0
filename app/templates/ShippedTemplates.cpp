/*
 * Builds the table of shipped templates and shapes from geometric figures, in millimetres with y
 * upwards and mostly within a 100 mm square. Small helpers make the figures, MakeTable names them
 * and states their bounding boxes, and ShippedTemplates keeps the finished table. The boxes are
 * written out by hand, not computed, so a change to a figure needs its box changed with it.
 */
#include "app/templates/ShippedTemplates.h"

#include <cmath>

namespace {

// Colours hold red in the low byte and blue in the high one.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr CPointD kCentre{50.0, 50.0};
// The inner corners of a regular pentagram: 50 cos 72 / cos 36.
constexpr double kPentagramInner = 19.098300562505258;
// A hexagram's: 50 / sqrt 3.
constexpr double kHexagramInner = 28.867513459481287;
// The shield's sides: arcs about (39, 60) and (61, 60) of 79.611 degrees, clockwise.
constexpr double kShieldBulge = -0.36204993518133083;
// The crescent's inner edge: an arc about (80, 50) of 118.072 degrees, clockwise.
constexpr double kCrescentBulge = -0.5661903789690601;

CTemplateFigure Figure(CFigureShape shape, uint32_t crPen = 0) {
    return {std::move(shape), crPen};
}

// A regular polygon is a star figure with inner radius 0; its corners lie on a circle of radius
// 50, the first at dStartAngle degrees.
CTemplateFigure Polygon(int nCorners, double dStartAngle) {
    return Figure(CStarFigure{kCentre, nCorners, 50.0, 0.0, dStartAngle});
}

// The first tip points straight up, at (50, 100); dInner is the radius on which the notches lie.
CTemplateFigure Star(int nPoints, double dInner) {
    return Figure(CStarFigure{kCentre, nPoints, 50.0, dInner, 90.0});
}

// A vertex's third value is the bulge of the side that starts there: the tangent of a quarter of
// the arc's angle, positive for counter-clockwise, 0 for a straight side.
CTemplateFigure Outline(std::vector<CPolyVertex> vertices) {
    return Figure(COutlineFigure{std::move(vertices)});
}

// The points mirrored left to right, or bottom to top, in the 100 mm square; their order turns
// round with them, so that the outline keeps its direction.
std::vector<CPolyVertex> Mirrored(std::vector<CPolyVertex> vertices, bool bAcross) {
    // The conditional yields the coordinate itself, so it can be assigned to. Mirrored across, the
    // arrow's tip (100, 50) becomes (0, 50). Bulges are not adjusted, which suits the
    // straight-sided arrows passed here.
    for (CPolyVertex& vertex : vertices)
        (bAcross ? vertex.x : vertex.y) = 100.0 - (bAcross ? vertex.x : vertex.y);
    return {vertices.rbegin(), vertices.rend()};
}

const std::vector<CPolyVertex> kArrowRight{{0, 30},   {60, 30}, {60, 0}, {100, 50},
                                           {60, 100}, {60, 70}, {0, 70}};
const std::vector<CPolyVertex> kArrowUp{{30, 0}, {70, 0}, {70, 60}, {100, 60}, {50, 100}, {0, 60}, {30, 60}};
// Both arcs have radius 61 and meet at (50, 0). Their centres are level with (100, 60) and (0,
// 60), so each joins its straight side without a kink.
const std::vector<CPolyVertex> kShield{
    {0, 100}, {100, 100}, {100, 60, kShieldBulge}, {50, 0, kShieldBulge}, {0, 60}};
const std::vector<CPolyVertex> kCross{{35, 0},   {65, 0},   {65, 35}, {100, 35}, {100, 65}, {65, 65},
                                      {65, 100}, {35, 100}, {35, 65}, {0, 65},   {0, 35},   {35, 35}};
const std::vector<CPointD> kHeart{{50, 0},  {85, 35}, {97, 65}, {80, 90}, {62, 88},
                                  {50, 75}, {38, 88}, {20, 90}, {3, 65},  {15, 35}};
// The points span x from 30 to 70, but the box given with them runs from 0 to 70: the box cannot
// be read off the points.
const std::vector<CPointD> kDrop{{50, 100}, {64, 68}, {70, 35}, {58, 6}, {42, 6}, {30, 35}, {36, 68}};

CTemplateEntry Entry(std::string strName, std::vector<CTemplateFigure> figures, CRectD box,
                     bool bGrouped = false) {
    return {std::move(strName), std::move(figures), bGrouped, box};
}

// The same figure as a template and as a shape.
void AddBoth(std::vector<CTemplateEntry>& entries, const std::string& strName, const CTemplateFigure& figure,
             CRectD box) {
    entries.push_back(Entry(strName + ".zvt", {figure}, box));
    entries.push_back(Entry(strName + ".con", {figure}, box));
}

// Entries made of several figures are marked as grouped; those with a single figure are not.
std::vector<CTemplateEntry> MakeTable() {
    std::vector<CTemplateEntry> entries;
    AddBoth(entries, "Square", Figure(CRectFigure{{0, 0, 100, 100}}), {0, 0, 100, 100});
    AddBoth(entries, "Rectangle", Figure(CRectFigure{{0, 0, 100, 60}}), {0, 0, 100, 60});
    entries.push_back(
        Entry("Rounded Square.zvt", {Figure(CRoundRectFigure{{0, 0, 100, 100}, 5})}, {0, 0, 100, 100}));
    AddBoth(entries, "Rounded Rectangle", Figure(CRoundRectFigure{{0, 0, 100, 60}, 5}), {0, 0, 100, 60});
    AddBoth(entries, "Circle", Figure(CCircleFigure{kCentre, 50}), {0, 0, 100, 100});
    entries.push_back(Entry("Oval.zvt", {Figure(CEllipseFigure{{0, 0, 100, 50}})}, {0, 0, 100, 50}));
    // The shape lies away from the file's origin, as a shape drawn anywhere on a page would.
    entries.push_back(Entry("Oval.con", {Figure(CEllipseFigure{{40, 40, 140, 90}})}, {40, 40, 140, 90}));
    // A bulge of 1 is a half circle: counter-clockwise from (100, 0) over (50, 50) to (0, 0). The
    // closing side is straight.
    entries.push_back(Entry("Semicircle.zvt", {Outline({{100, 0, 1.0}, {0, 0}})}, {0, 0, 100, 50}));
    AddBoth(entries, "Triangle", Outline({{0, 0}, {100, 0}, {50, 50.0 * std::sqrt(3.0)}}),
            {0, 0, 100, 86.602540378443860});
    entries.push_back(Entry("Right Triangle.zvt", {Outline({{0, 0}, {100, 0}, {0, 100}})}, {0, 0, 100, 100}));
    AddBoth(entries, "Diamond", Outline({{35, 0}, {70, 50}, {35, 100}, {0, 50}}), {0, 0, 70, 100});
    entries.push_back(
        Entry("Parallelogram.zvt", {Outline({{0, 0}, {75, 0}, {100, 60}, {25, 60}})}, {0, 0, 100, 60}));
    entries.push_back(
        Entry("Trapezoid.zvt", {Outline({{0, 0}, {100, 0}, {75, 60}, {25, 60}})}, {0, 0, 100, 60}));
    // The lower corners lie at 50 - 50 cos 36 = 9.549 and the outer ones at 50 ± 50 cos 18, which
    // gives 2.447 and 97.553.
    AddBoth(entries, "Pentagon", Polygon(5, 90),
            {2.447174185242318, 9.549150281252630, 97.552825814757682, 100});
    AddBoth(entries, "Hexagon", Polygon(6, 0), {0, 6.698729810778062, 100, 93.301270189221938});
    // Turning by half a step, 22.5 degrees, makes the sides lie flat; the box then reaches 50 cos
    // 22.5 = 46.194 from the centre.
    AddBoth(entries, "Octagon", Polygon(8, 22.5),
            {3.806023374435661, 3.806023374435661, 96.193976625564339, 96.193976625564339});
    entries.push_back(
        Entry("Decagon.zvt", {Polygon(10, 0)}, {0, 2.447174185242318, 100, 97.552825814757682}));
    entries.push_back(Entry("Star 4.zvt", {Star(4, 20)}, {0, 0, 100, 100}));
    // This inner radius puts the notches where the lines between the tips cross, so the edges run
    // straight through. The tips are the pentagon's corners, hence the same box.
    AddBoth(entries, "Star 5", Star(5, kPentagramInner),
            {2.447174185242318, 9.549150281252630, 97.552825814757682, 100});
    AddBoth(entries, "Star 6", Star(6, kHexagramInner), {6.698729810778062, 0, 93.301270189221938, 100});
    entries.push_back(Entry("Star 8.zvt", {Star(8, 30)}, {0, 0, 100, 100}));
    entries.push_back(Entry("Burst.zvt", {Star(16, 40)}, {0, 0, 100, 100}));
    AddBoth(entries, "Heart", Figure(CSplineFigure{kHeart, {0, 0, 100, 90}}), {0, 0, 100, 90});
    AddBoth(entries, "Drop", Figure(CSplineFigure{kDrop, {0, 0, 70, 100}}), {0, 0, 70, 100});
    // The outer half circle runs down through (0, 50); the inner arc returns clockwise through
    // about (21.7, 50), which leaves the hollow side on the right.
    entries.push_back(
        Entry("Crescent.zvt", {Outline({{50, 100, 1.0}, {50, 0, kCrescentBulge}})}, {0, 0, 50, 100}));
    entries.push_back(Entry(
        "Lightning.zvt", {Outline({{40, 100}, {80, 100}, {60, 62}, {85, 62}, {25, 0}, {42, 45}, {15, 45}})},
        {15, 0, 85, 100}));
    entries.push_back(
        Entry("House.zvt", {Outline({{0, 0}, {100, 0}, {100, 60}, {50, 100}, {0, 60}})}, {0, 0, 100, 100}));
    AddBoth(entries, "Cross", Outline(kCross), {0, 0, 100, 100});
    AddBoth(entries, "Arrow Right", Outline(kArrowRight), {0, 0, 100, 100});
    entries.push_back(Entry("Arrow Left.zvt", {Outline(Mirrored(kArrowRight, true))}, {0, 0, 100, 100}));
    entries.push_back(Entry("Arrow Up.zvt", {Outline(kArrowUp)}, {0, 0, 100, 100}));
    entries.push_back(Entry("Arrow Down.zvt", {Outline(Mirrored(kArrowUp, false))}, {0, 0, 100, 100}));
    entries.push_back(Entry("Double Arrow.zvt",
                            {Outline({{0, 50},
                                      {30, 80},
                                      {30, 65},
                                      {70, 65},
                                      {70, 80},
                                      {100, 50},
                                      {70, 20},
                                      {70, 35},
                                      {30, 35},
                                      {30, 20}})},
                            {0, 20, 100, 80}));
    AddBoth(entries, "Shield", Outline(kShield), {0, 0, 100, 100});
    entries.push_back(
        Entry("Rosette.zvt", {Star(12, 42), Figure(CCircleFigure{kCentre, 35})}, {0, 0, 100, 100}, true));
    // The inner rectangle is inset by 10 on each side, and the box is that of the outer one.
    entries.push_back(Entry("Square Frame.zvt",
                            {Figure(CRectFigure{{0, 0, 100, 100}}), Figure(CRectFigure{{10, 10, 90, 90}})},
                            {0, 0, 100, 100}, true));
    entries.push_back(
        Entry("Round Frame.zvt",
              {Figure(CRoundRectFigure{{0, 0, 100, 70}, 5}), Figure(CRoundRectFigure{{8, 8, 92, 62}, 5})},
              {0, 0, 100, 70}, true));
    entries.push_back(Entry("Oval Frame.zvt",
                            {Figure(CEllipseFigure{{0, 0, 100, 70}}), Figure(CEllipseFigure{{8, 8, 92, 62}})},
                            {0, 0, 100, 70}, true));
    entries.push_back(Entry("Ring.zvt",
                            {Figure(CCircleFigure{kCentre, 50}), Figure(CCircleFigure{kCentre, 38})},
                            {0, 0, 100, 100}, true));
    // The innermost circle keeps the default pen colour 0.
    entries.push_back(Entry("Target.zvt",
                            {Figure(CCircleFigure{kCentre, 50}, kRed),
                             Figure(CCircleFigure{kCentre, 34}, kBlue), Figure(CCircleFigure{kCentre, 18})},
                            {0, 0, 100, 100}, true));
    return entries;
}

} // namespace

const std::vector<CTemplateEntry>& ShippedTemplates() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. That call must come after static initialisation, because the point lists above are
    // filled then.
    static const std::vector<CTemplateEntry> kEntries = MakeTable();
    return kEntries;
}
