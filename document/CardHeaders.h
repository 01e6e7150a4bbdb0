#pragma once
// The two plain headers at the start of a memory-card file: the first one after the document's own
// header, the second one after the plotter's job header; pseudo-random filler fills what they leave.

#include "output/PlotWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kCardHeaderSize = 128;
using CardHeader = std::array<uint8_t, kCardHeaderSize>;

// Offsets in the second header.
inline constexpr size_t kCardScrambleFlag = 36;  // never 0: the rest of the file is scrambled
inline constexpr size_t kCardProtectedArea = 64; // the 16 bytes of the scrambler

// 15-bit values seeded from the clock; pCarry, when given, is added to the seed unless it is 0 and
// receives the last 16-bit value, so that two fills within one second still differ.
void FillRandom(uint8_t* pBuffer, size_t nCount, uint32_t* pCarry);

// Filler, the magic, and the version, kind, extra length and reserved word of the document's header.
void BuildCardHeader(CardHeader& out, const CardHeader& docHeader, uint32_t& nCarry);
// Filler, the first 36 bytes of the job header, the scramble flag and 16 zeros scattered into the
// protected area.
void BuildCardJobHeader(CardHeader& out, const CPlotWriter::SdJobHeader& jobHeader, uint32_t& nCarry);
