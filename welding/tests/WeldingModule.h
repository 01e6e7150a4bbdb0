#pragma once
// The HALVERN module opened from the test program's own folder, as the design program opens it.

#include "platform/module/ModuleLibrary.h"
#include "welding/WeldRecordBlock.h"

#include <cstdlib>
#include <gtest/gtest.h>

class CWeldingModule {
public:
    CWeldingModule();
    static std::filesystem::path Path();

    // One call; the output block, if any, is read and freed.
    struct Result {
        int32_t code = 0;
        int32_t count = -7;
        bool bPointerSet = false;
        WeldOutlines outlines;
        size_t allocatedSize = 0;
    };
    Result Call(const CWeldRecordBlock& block, double distance = 0.0, int32_t joinMode = 0,
                double miterLimit = 5.0, double roundStep = 2.0) const;
    Result CallRaw(const void* records, int32_t recordCount, double distance = 0.0, int32_t joinMode = 0,
                   double miterLimit = 5.0, double roundStep = 2.0) const;

private:
    CModuleLibrary m_module;
    GetWeldingExecFunction m_pExec = nullptr;
};

std::vector<WeldRecordPoint> SquarePoints(double x0, double y0, double x1, double y1);
