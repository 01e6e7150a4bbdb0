#pragma once
// The tracing benchmarks' drawing: a 4000 x 4000 one-bit BMP of 200 shapes made by ImageMagick once
// per run, its conversion, and the outside tracer's whole run on it (file reading included).

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/ManyShapes.h"

#include <stdexcept>
#include <string>

inline const CTempDir& BenchScratch() {
    static const CTempDir dir;
    return dir;
}

inline const std::string& ManyShapesDrawing() {
    static const std::string strPath = [] {
        const std::string strBmp = BenchScratch().File("drawing.bmp");
        if (RunTool(ToolArgs("convert", ManyShapes(4000, 200), "+antialias", "-type", "bilevel",
                             "BMP3:" + strBmp))
                .m_nExitCode != 0)
            throw std::runtime_error("convert failed");
        return strBmp;
    }();
    return strPath;
}

// The drawing loaded and converted as mark converts it (threshold 128, thickness 0).
inline void TraceDrawing(CTraceConversion& conversion) {
    if (conversion.m_source.LoadBmpFile(ManyShapesDrawing()) != CDIB::loadOk)
        throw std::runtime_error("load failed");
    conversion.m_source.NormalizeMono();
    conversion.Binarize();
    if (!conversion.Convert(0, false, false))
        throw std::runtime_error("conversion failed");
}

// The outside tracer's SVG of the drawing, written again.
inline const std::string& TraceDrawingOutside() {
    static const std::string strSvg = BenchScratch().File("drawing.svg");
    if (RunTool({"potrace", "-b", "svg", "-o", strSvg, ManyShapesDrawing()}).m_nExitCode != 0)
        throw std::runtime_error("potrace failed");
    return strSvg;
}
