/*
 * Writes an imported drawing as one JSON object and has a Python script compare it with the
 * drawing file. Both public dumps go through Dump, whose flag adds the members that a save and
 * reopen do not keep, while Shape supplies the geometry of each object. The text is on disk before
 * the script starts, and the script's exit status and output go back to the caller.
 */
#include "exchange/tests/support/DxfDump.h"

#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LayerList.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "platform/tests/ToolRun.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// 17 significant digits are enough to read back the same double, so the dump adds no rounding to
// the comparison: 0.1 becomes 0.10000000000000001. The longest finite result has 24 characters.
std::string Number(double d) {
    char sz[40];
    std::snprintf(sz, sizeof sz, "%.17g", d);
    return sz;
}

// Only the quote and the backslash get a backslash in front; other bytes pass unchanged, so UTF-8
// names stay whole.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string Pair(double x, double y) {
    return "[" + Number(x) + "," + Number(y) + "]";
}

// The comma goes before each element but the first, so an empty list gives [] and no comma trails.
std::string Numbers(const std::vector<double>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + Number(values[i]);
    return out + "]";
}

std::string Nodes(const std::vector<CSplineNode>& nodes) {
    std::string out = "[";
    for (size_t i = 0; i < nodes.size(); ++i)
        out += (i ? "," : "") + Pair(nodes[i].x, nodes[i].y);
    return out + "]";
}

// Returns the members without braces, so that Dump can add the layer members to the same JSON
// object. The casts rely on GetType naming the real class, as static_cast checks nothing.
std::string Shape(const CDrawObject& object) {
    switch (object.GetType()) {
    case otLine: {
        const auto& line = static_cast<const CLineObject&>(object);
        return "\"kind\":\"line\",\"start\":" + Pair(line.m_ptStart.x, line.m_ptStart.y) +
               ",\"end\":" + Pair(line.m_ptEnd.x, line.m_ptEnd.y);
    }
    case otEllipse: {
        const auto& e = static_cast<const CEllipseObject&>(object);
        return "\"kind\":\"ellipse\",\"center\":" + Pair(e.m_ptCenter.x, e.m_ptCenter.y) +
               ",\"axis\":" + Pair(e.m_ptAxis.x, e.m_ptAxis.y) + ",\"ratio\":" + Number(e.m_dRatio) +
               ",\"start\":" + Number(e.m_dStartParam) + ",\"end\":" + Number(e.m_dEndParam) +
               ",\"closed\":" + std::to_string(e.m_nClosed);
    }
    case otPolyline: {
        const auto& p = static_cast<const CPolylineObject&>(object);
        std::string out = "\"kind\":\"polyline\",\"flags\":" + std::to_string(p.m_nFlags) + ",\"vertices\":[";
        for (size_t i = 0; i < p.m_vertices.size(); ++i) {
            const CPolyVertex& v = p.m_vertices[i];
            // The std::string is needed: without it the comma and the bracket would be two char
            // pointers, which cannot be added.
            out += std::string(i ? "," : "") + "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.bulge) +
                   "]";
        }
        return out + "]";
    }
    case otSpline: {
        const auto& s = static_cast<const CSplineObject&>(object);
        return "\"kind\":\"spline\",\"degree\":" + std::to_string(s.m_nDegree) +
               ",\"flags\":" + std::to_string(s.m_nFlags) + ",\"knots\":" + Numbers(s.m_knots) +
               ",\"control\":" + Nodes(s.m_controlPoints) + ",\"fit\":" + Nodes(s.m_fitPoints) +
               ",\"params\":" + Numbers(s.m_fitParams);
    }
    default:
        // An unknown type still gets an entry, so the objects after it keep their places in the
        // list.
        return "\"kind\":\"type " + std::to_string(object.GetType()) + "\"";
    }
}

} // namespace

namespace {

std::string Dump(const CLayerList& layers, const CDrawPage& page, bool bAll) {
    std::string out = "{\"layers\":[";
    for (size_t i = 0; i < layers.GetCount(); ++i) {
        const CLayer& layer = layers.GetAt(i);
        out += std::string(i ? "," : "") + "{\"name\":" + Quoted(layer.m_strName) +
               ",\"color\":" + std::to_string(layer.m_nColorIndex);
        if (bAll)
            out += ",\"flag\":" + std::to_string(layer.m_nFlag);
        out += "}";
    }
    out += "],\"objects\":[";
    for (size_t i = 0; i < page.m_objects.size(); ++i) {
        const CDrawObject& object = *page.m_objects[i];
        out += std::string(i ? "," : "") + "{" + Shape(object) +
               ",\"layerIndex\":" + std::to_string(object.m_nLayerIndex);
        if (bAll)
            out += ",\"layer\":" + Quoted(object.m_strLayer) +
                   ",\"color\":" + std::to_string(object.m_nColorIndex);
        out += "}";
    }
    out += "]";
    if (bAll)
        out += ",\"extMin\":" + Pair(page.m_ptExtMin.x, page.m_ptExtMin.y) +
               ",\"extMax\":" + Pair(page.m_ptExtMax.x, page.m_ptExtMax.y);
    return out + "}\n";
}

} // namespace

std::string DumpImportAsJson(const CLayerList& layers, const CDrawPage& page) {
    return Dump(layers, page, true);
}

std::string DumpKeptAsJson(const CLayerList& layers, const CDrawPage& page) {
    return Dump(layers, page, false);
}

int RunDxfOracle(const std::string& strFixture, const std::string& strDump, const std::string& strDumpPath,
                 std::string& strOutput) {
    // The stream is a temporary, flushed and closed at the end of this statement, so the script
    // finds the whole file. A named stream would have to be closed before RunTool.
    std::ofstream(strDumpPath, std::ios::binary) << strDump;
    const CToolRun run =
        RunTool({"/usr/bin/python3", VOLTARI_DXF_FIXTURES "/dxf_oracle.py", strFixture, strDumpPath},
                {.m_bErrorsInOutput = true});
    strOutput = run.m_strOutput;
    return run.m_nExitCode;
}
