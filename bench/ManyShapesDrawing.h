#pragma once
// The tracing benchmarks' drawing: a 4000 x 4000 one-bit BMP of 200 shapes made by ImageMagick once
// per run, and the outside tracer's whole run on it (file reading included).

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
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

// The outside tracer's SVG of the drawing, written again.
inline const std::string& TraceDrawingOutside() {
    static const std::string strSvg = BenchScratch().File("drawing.svg");
    if (RunTool({"potrace", "-b", "svg", "-o", strSvg, ManyShapesDrawing()}).m_nExitCode != 0)
        throw std::runtime_error("potrace failed");
    return strSvg;
}
