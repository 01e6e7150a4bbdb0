// A welding module for the view's tests: it keeps a copy of what it was given and answers with the
// code and block the test queued. The test holds it open, so that its state outlives the command's
// own load and unload.
#include "view/tests/fakes/FakeWelding.h"
#include "welding/WeldingInterface.h"

#include <cstdlib>
#include <cstring>

namespace {

FakeWeldingCall g_call;

struct FakeAnswer {
    int32_t nCode = 0;
    std::vector<unsigned char> block; // empty: no block
    int32_t nCount = 0;
};
FakeAnswer g_answer;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void FakeWeldingAnswer(int32_t nCode, const void* pBlock, size_t nSize,
                                                              int32_t nCount) {
    const auto* p = static_cast<const unsigned char*>(pBlock);
    g_answer = {nCode, nSize == 0 ? std::vector<unsigned char>() : std::vector<unsigned char>(p, p + nSize),
                nCount};
    g_call = {};
}

__attribute__((visibility("default"))) const FakeWeldingCall* FakeWeldingLastCall() {
    return &g_call;
}

#ifndef FAKE_WITHOUT_EXEC
__attribute__((visibility("default"))) int32_t GetWeldingExec(const void* records, int32_t recordCount,
                                                              void** outRecords, int32_t* outCount,
                                                              double distance, int32_t joinMode,
                                                              double miterLimit, double roundStep) {
    const auto* p = static_cast<const unsigned char*>(records);
    size_t nSize = 0;
    for (int32_t r = 0; r < recordCount; ++r) {
        const unsigned char* pRecord = p + nSize;
        nSize +=
            WeldShapeRecord::ReadInt16(pRecord, WeldShapeRecord::kKindOffset) == WeldShapeRecord::kKindLine
                ? WeldShapeRecord::kLineSize
                : WeldShapeRecord::PolylineSize(static_cast<size_t>(
                      WeldShapeRecord::ReadInt32(pRecord, WeldShapeRecord::kCountOffset)));
    }
    g_call = {std::vector<unsigned char>(p, p + nSize),
              recordCount,
              distance,
              joinMode,
              miterLimit,
              roundStep,
              g_call.nCalls + 1};
    if (!g_answer.block.empty()) {
        void* pOut = std::calloc(g_answer.block.size(), 1);
        std::memcpy(pOut, g_answer.block.data(), g_answer.block.size());
        *outRecords = pOut;
    }
    *outCount = g_answer.nCount;
    return g_answer.nCode;
}
#endif
}
