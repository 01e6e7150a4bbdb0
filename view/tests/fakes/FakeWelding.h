#pragma once
// What the fake welding module records of its last call, and the names of its test entry points.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FakeWeldingCall {
    std::vector<unsigned char> input;
    int32_t nRecords = -1;
    double dDistance = 0.0;
    int32_t nJoin = -1;
    double dMiterLimit = 0.0;
    double dJoinParameter = 0.0;
    int32_t nCalls = 0;
};

// Queues the code, block (none when nSize is 0) and count of the next calls, and forgets the last.
using FakeWeldingAnswerFunction = void (*)(int32_t nCode, const void* pBlock, size_t nSize, int32_t nCount);
using FakeWeldingLastCallFunction = const FakeWeldingCall* (*)();
inline constexpr char kFakeWeldingAnswerName[] = "FakeWeldingAnswer";
inline constexpr char kFakeWeldingLastCallName[] = "FakeWeldingLastCall";
