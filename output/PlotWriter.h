#pragma once
// The plotter command stream around the objects' geometry: job headers and trailers, condition and
// line-type commands, and the job header of a memory-card file. Every operation builds its whole
// command string first and hands it to the sink in one write; an empty string is not written and
// counts as success.

#include "output/CutCondition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CByteSink;
class CCutLineSettings;
class CDrawPage;
class CJobSettings;

class CPlotWriter {
public:
    static constexpr size_t kSdJobHeaderSize = 128;
    using SdJobHeader = std::array<uint8_t, kSdJobHeaderSize>;

    // Tool, speed, force and quality of the general models. A value of 0 sends nothing, and a value
    // is sent again only when it changes for that tool.
    bool WriteCondition(CByteSink& sink, const CCutCondition& condition);
    // Line type of the small-cutter and 500-series models, whose condition number names the line
    // kind: 2 solid, otherwise dashed after the dash pattern (solid without one).
    bool WriteLineType(CByteSink& sink, const CCutCondition& condition, const CCutLineSettings* pDash);

    bool WriteHeader(CByteSink& sink, const CJobSettings& job, std::string_view headerText, int nModel);
    // bTiling sends the extents as they are instead of scaled back to 100 %.
    bool WriteSmallCutterHeader(CByteSink& sink, const CJobSettings& job, std::string_view headerText,
                                int nModel, bool bTiling, bool bFilePort);
    bool WriteTrailer(CByteSink& sink, const CJobSettings& job, std::string_view trailerText, int nModel);
    bool WriteSmallCutterTrailer(CByteSink& sink, const CJobSettings& job, std::string_view trailerText);

    // The job header of one page of a memory-card file; writes to no sink.
    void FillSdJobHeader(SdJobHeader& header, const CDrawPage& page, const CJobSettings& job,
                         int nModel) const;

    // The bytes of the user's header or trailer text: "\n", "\xHH", "\ooo" and "\c" for any other
    // byte c; a backslash at the very end is dropped.
    static std::string DecodeEscapes(std::string_view text);

    // Memory-card output; the small-cutter header then starts with the orientation and mark block.
    bool m_bFileOutput = false;

private:
    // Per condition number, what was last sent for it on this page.
    std::array<CCutCondition, 10> m_toolCache{};
    int32_t m_nCurrentTool = 0; // 0: no tool selected yet
};
