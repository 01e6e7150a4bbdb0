#include "welding/WeldCall.h"

#include "welding/CopiedSegments.h"
#include "welding/OutlineOffset.h"
#include "welding/WeldingInterface.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace rec = WeldShapeRecord;

bool IsPlainWeld(double distance) {
    return distance >= -kWeldTolerance && distance <= kWeldTolerance;
}

// The corner style an offset runs with, or nullopt when its arguments are invalid. A miter limit of
// about 0 bevels; one that is not a number is refused like a negative one.
std::optional<int32_t> CheckedJoinMode(int32_t joinMode, double miterLimit, double roundStep) {
    switch (joinMode) {
    case kWeldJoinMiter:
        if (std::isnan(miterLimit) || miterLimit <= -kWeldTolerance) {
            return std::nullopt;
        }
        return miterLimit < kWeldTolerance ? kWeldJoinBevel : kWeldJoinMiter;
    case kWeldJoinBevel:
        return joinMode;
    case kWeldJoinRound:
        if (!(roundStep >= 1.0)) {
            return std::nullopt;
        }
        return joinMode;
    default:
        return std::nullopt;
    }
}

// The size of the record at pRecord and the pieces it stands for; nullopt for an unknown kind, a negative
// point count or a record too large for the interface's 32-bit sizes.
struct RecordExtent {
    size_t size;
    size_t pieceCount;
};
std::optional<RecordExtent> ExtentOf(const unsigned char* pRecord) {
    const int16_t kind = rec::ReadInt16(pRecord, rec::kKindOffset);
    if (kind == rec::kKindLine) {
        return RecordExtent{rec::kLineSize, 1};
    }
    if (kind != rec::kKindPolyline) {
        return std::nullopt;
    }
    const int32_t pointCount = rec::ReadInt32(pRecord, rec::kCountOffset);
    if (pointCount < 0 || rec::PolylineSize(static_cast<size_t>(pointCount)) > INT32_MAX) {
        return std::nullopt;
    }
    const size_t n = static_cast<size_t>(pointCount);
    return RecordExtent{rec::PolylineSize(n), n >= 2 ? n - 1 : 0};
}

WeldPoint PointOf(const unsigned char* pRecord, size_t k) {
    return {rec::ReadDouble(pRecord, rec::PointXOffset(k)), rec::ReadDouble(pRecord, rec::PointYOffset(k))};
}

// How many points of a polyline record from k on, before pointCount, have the very bits of point k.
size_t RepeatsOf(const unsigned char* pRecord, size_t k, size_t pointCount) {
    const unsigned char* const pFirst = pRecord + rec::PointXOffset(k);
    size_t repeats = 1;
    while (k + repeats < pointCount &&
           std::memcmp(pFirst + rec::kPointSize * repeats, pFirst, rec::kPointSize) == 0) {
        ++repeats;
    }
    return repeats;
}

// One segment per straight piece in record order, the copies of a piece in a row held once; checked in
// full before anything is built; nullopt for invalid records or no pieces at all.
std::optional<CopiedSegments> ReadSegments(const unsigned char* pRecords, int32_t recordCount) {
    size_t pieceCount = 0;
    const unsigned char* pRecord = pRecords;
    for (int32_t r = 0; r < recordCount; ++r) {
        const auto extent = ExtentOf(pRecord);
        if (!extent) {
            return std::nullopt;
        }
        pieceCount += extent->pieceCount;
        pRecord += extent->size;
    }
    if (pieceCount == 0) {
        return std::nullopt;
    }
    CopiedSegments input;
    // Room for every piece: where most are copies, the room beyond them is asked for but never touched.
    input.segments.reserve(pieceCount);
    input.copies.reserve(pieceCount);
    pRecord = pRecords;
    for (int32_t r = 0; r < recordCount; ++r) {
        const RecordExtent extent = *ExtentOf(pRecord);
        if (rec::ReadInt16(pRecord, rec::kKindOffset) == rec::kKindLine) {
            input.Append(WeldSegment::Line(
                {rec::ReadDouble(pRecord, rec::kLineX0Offset), rec::ReadDouble(pRecord, rec::kLineY0Offset)},
                {rec::ReadDouble(pRecord, rec::kLineX1Offset),
                 rec::ReadDouble(pRecord, rec::kLineY1Offset)}));
        } else if (extent.pieceCount > 0) {
            WeldPoint start = PointOf(pRecord, 0);
            for (size_t k = 1; k <= extent.pieceCount;) {
                const WeldPoint end = PointOf(pRecord, k);
                if (SameBits(start, end)) {
                    // A point repeated is a piece of no length for each repeat, all of them one copied piece.
                    const size_t repeats = RepeatsOf(pRecord, k, extent.pieceCount + 1);
                    input.Append(WeldSegment::Line(start, start), repeats);
                    k += repeats;
                    continue;
                }
                input.Append(WeldSegment::Line(start, end));
                start = end;
                ++k;
            }
        }
        pRecord += extent.size;
    }
    return input;
}

// Each outline as a polyline: the start of every segment, then the end of the last.
void WriteOutlines(const std::vector<WeldLoop>& outlines, unsigned char* pBlock) {
    for (const WeldLoop& outline : outlines) {
        const size_t pointCount = outline.Count() + 1;
        rec::WriteInt16(pBlock, rec::kKindOffset, rec::kKindPolyline);
        rec::WriteInt32(pBlock, rec::kCountOffset, static_cast<int32_t>(pointCount));
        for (size_t k = 0; k < pointCount; ++k) {
            const WeldPoint p = k < outline.Count() ? outline[k].Start() : outline[k - 1].End();
            rec::WriteDouble(pBlock, rec::PointXOffset(k), p.x);
            rec::WriteDouble(pBlock, rec::PointYOffset(k), p.y);
        }
        pBlock += rec::PolylineSize(pointCount);
    }
}

} // namespace

int32_t RunWeldingCall(const void* records, int32_t recordCount, void** outRecords, int32_t* outCount,
                       double distance, int32_t joinMode, double miterLimit, double roundStep) {
    if (records == nullptr || recordCount <= 0 || outRecords == nullptr || outCount == nullptr) {
        return kWeldResultInvalid;
    }
    const bool bOffset = !IsPlainWeld(distance);
    const auto offsetJoin = CheckedJoinMode(joinMode, miterLimit, roundStep);
    if (bOffset && !offsetJoin) {
        return kWeldResultInvalid;
    }
    *outCount = 0;
    auto segments = ReadSegments(static_cast<const unsigned char*>(records), recordCount);
    if (!segments) {
        return kWeldResultInvalid;
    }
    WeldContext context;
    if (!WeldSegments(std::move(*segments), context)) {
        return context.status;
    }
    if (bOffset && !OffsetOutlines(context, {distance, *offsetJoin, miterLimit, roundStep})) {
        return context.status;
    }
    if (context.outlines.empty()) {
        return kWeldResultNothing;
    }
    size_t blockSize = 0;
    for (const WeldLoop& outline : context.outlines) {
        blockSize += rec::PolylineSize(outline.Count() + 1);
    }
    *outRecords = nullptr;
    void* pBlock = std::calloc(blockSize, 1);
    *outCount = static_cast<int32_t>(context.outlines.size());
    if (pBlock == nullptr) {
        return kWeldResultFailed;
    }
    WriteOutlines(context.outlines, static_cast<unsigned char*>(pBlock));
    *outRecords = pBlock;
    return kWeldResultOk;
}
