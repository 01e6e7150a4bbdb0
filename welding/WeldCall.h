#pragma once
// One call of the welding interface: argument checks, the records in, the weld, the records out.

#include <cstdint>

// GetWeldingExec without its guard against exceptions.
int32_t RunWeldingCall(const void* records, int32_t recordCount, void** outRecords, int32_t* outCount,
                       double distance, int32_t joinMode, double miterLimit, double roundStep);
