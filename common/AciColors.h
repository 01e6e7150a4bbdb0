#pragma once

#include <cstdint>

// The colour of a drawing-exchange colour index 0..255 as a Windows colour value 0x00BBGGRR. Index 7
// is black (drawn on white paper); an index outside 0..255 gives black like index 0.
uint32_t AciToRgb(int nIndex);
