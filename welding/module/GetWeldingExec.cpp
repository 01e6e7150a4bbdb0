// The one entry point of the welding module; nothing thrown inside leaves it.
#include "welding/WeldCall.h"
#include "welding/WeldingInterface.h"

extern "C" __attribute__((visibility("default"))) int32_t
GetWeldingExec(const void* records, int32_t recordCount, void** outRecords, int32_t* outCount,
               double distance, int32_t joinMode, double miterLimit, double roundStep) {
    try {
        return RunWeldingCall(records, recordCount, outRecords, outCount, distance, joinMode, miterLimit,
                              roundStep);
    } catch (...) {
        return kWeldResultFailed;
    }
}
