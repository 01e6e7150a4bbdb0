/*
 * Opens the module once per object, looks up its entry point, and turns each call into a Result
 * that owns its data. Call passes a record block on to CallRaw, which also takes raw pointers and
 * counts so that invalid input can be tried.
 */
#include "WeldingModule.h"

#include <malloc.h>

std::filesystem::path CWeldingModule::Path() {
    // The function serves just as an address inside the test program, so the folder does not
    // depend on the working directory.
    return FolderOfCodeAt(reinterpret_cast<const void*>(&SquarePoints)) / "HALVERN.so";
}

CWeldingModule::CWeldingModule() {
    EXPECT_TRUE(m_module.Open(Path())) << m_module.GetError();
    m_pExec = m_module.FindFunction<GetWeldingExecFunction>(kGetWeldingExecName);
    EXPECT_NE(m_pExec, nullptr);
}

CWeldingModule::Result CWeldingModule::Call(const CWeldRecordBlock& block, double distance, int32_t joinMode,
                                            double miterLimit, double roundStep) const {
    return CallRaw(block.Data(), block.RecordCount(), distance, joinMode, miterLimit, roundStep);
}

CWeldingModule::Result CWeldingModule::CallRaw(const void* records, int32_t recordCount, double distance,
                                               int32_t joinMode, double miterLimit, double roundStep) const {
    Result result;
    if (m_pExec == nullptr) {
        return result;
    }
    void* pBlock = nullptr;
    result.code =
        m_pExec(records, recordCount, &pBlock, &result.count, distance, joinMode, miterLimit, roundStep);
    if (pBlock != nullptr) {
        result.bPointerSet = true;
        result.outlines = ReadWeldOutlines(pBlock, result.count);
        // The outlines and the size must be taken before the block is freed.
        result.allocatedSize = malloc_usable_size(pBlock);
        std::free(pBlock);
    }
    return result;
}

std::vector<WeldRecordPoint> SquarePoints(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}
