#pragma once
// The welding module's C interface and the byte layout of its outline records, shared by the module
// and by the programs that load it. The records are packed, unaligned and little-endian; they are read
// and written field by field at byte offsets, never through a struct laid over them.
//
// Memory: the module allocates the output block with calloc, at exactly the sum of its records' sizes,
// and the caller frees it with free. The process has one C heap, which every module shares.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

static_assert(sizeof(int16_t) == 2 && sizeof(int32_t) == 4, "record fields have fixed widths");
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559,
              "coordinates are IEEE 754 doubles");
static_assert(std::endian::native == std::endian::little, "records are read in place as little-endian");

extern "C" {
// Welds the touching outlines of the records (and offsets them by a distance outside +-0.00001).
// Result: 1 outlines made, 0 none could be made, -1 out of memory or not offsettable, -2 invalid input.
int32_t GetWeldingExec(const void* records, int32_t recordCount, void** outRecords, int32_t* outCount,
                       double distance, int32_t joinMode, double miterLimit, double roundStep);
}

using GetWeldingExecFunction = int32_t (*)(const void*, int32_t, void**, int32_t*, double, int32_t, double,
                                           double);
inline constexpr char kGetWeldingExecName[] = "GetWeldingExec";

inline constexpr int32_t kWeldResultOk = 1;
inline constexpr int32_t kWeldResultNothing = 0;
inline constexpr int32_t kWeldResultFailed = -1;
inline constexpr int32_t kWeldResultInvalid = -2;

inline constexpr int32_t kWeldJoinMiter = 0;
inline constexpr int32_t kWeldJoinBevel = 1;
inline constexpr int32_t kWeldJoinRound = 2;

namespace WeldShapeRecord {

inline constexpr int16_t kKindLine = 0;
inline constexpr int16_t kKindPolyline = 1;

inline constexpr size_t kKindOffset = 0;
// A line record: kind, then x0, y0, x1, y1.
inline constexpr size_t kLineSize = 34;
inline constexpr size_t kLineX0Offset = 2;
inline constexpr size_t kLineY0Offset = 10;
inline constexpr size_t kLineX1Offset = 18;
inline constexpr size_t kLineY1Offset = 26;
// A polyline record: kind, the point count n, then n points of x and y.
inline constexpr size_t kCountOffset = 2;
inline constexpr size_t kPolylineHeaderSize = 6;
inline constexpr size_t kPointSize = 16;

constexpr size_t PolylineSize(size_t pointCount) {
    return kPolylineHeaderSize + kPointSize * pointCount;
}
constexpr size_t PointXOffset(size_t k) {
    return kPolylineHeaderSize + kPointSize * k;
}
constexpr size_t PointYOffset(size_t k) {
    return PointXOffset(k) + 8;
}

inline int16_t ReadInt16(const unsigned char* pRecord, size_t offset) {
    int16_t value;
    std::memcpy(&value, pRecord + offset, sizeof value);
    return value;
}
inline int32_t ReadInt32(const unsigned char* pRecord, size_t offset) {
    int32_t value;
    std::memcpy(&value, pRecord + offset, sizeof value);
    return value;
}
inline double ReadDouble(const unsigned char* pRecord, size_t offset) {
    double value;
    std::memcpy(&value, pRecord + offset, sizeof value);
    return value;
}
inline void WriteInt16(unsigned char* pRecord, size_t offset, int16_t value) {
    std::memcpy(pRecord + offset, &value, sizeof value);
}
inline void WriteInt32(unsigned char* pRecord, size_t offset, int32_t value) {
    std::memcpy(pRecord + offset, &value, sizeof value);
}
inline void WriteDouble(unsigned char* pRecord, size_t offset, double value) {
    std::memcpy(pRecord + offset, &value, sizeof value);
}

} // namespace WeldShapeRecord
