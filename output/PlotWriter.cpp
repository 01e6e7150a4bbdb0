/*
 * Turns job settings, page extents and cutting conditions into plotter command text, and fills the
 * binary header of a memory-card file. Lengths start in millimetres, become whole steps through
 * StepsPerMm and ToSteps, and are joined into commands by Append. The small-cutter text header and
 * the binary header both take their figures from ComputeSmallCutterArea, so they agree for equal
 * tiling settings. WriteCondition and WriteLineType share the current tool number, so what they
 * send depends on earlier calls; headers and trailers leave that state alone. User text goes
 * through DecodeEscapes before it joins a command.
 */
#include "output/PlotWriter.h"

#include "common/RectD.h"
#include "common/SettingsContext.h"
#include "common/UnitHelpers.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "output/CutLineSettings.h"
#include "output/JobSettings.h"
#include "output/SaturatedInt.h"
#include "platform/ByteSink.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr std::string_view kEtx("\x03", 1);

double StepsPerMm() {
    // A step size of 25 gives 40 steps per mm, the figure used in the examples below.
    return 1000.0 / GetSettingsContext().m_nStepSize;
}

// A length in mm as plotter steps, where any part of a step counts as a whole one.
int32_t ToSteps(double dMm, double k) {
    // The 0.9999 rounds up without adding a step to a whole result: at 40 steps per mm, 10 mm
    // stays 400, while 10.01 mm gives 400.4 and becomes 401.
    return MulToInt(dMm * k + 0.9999, 1);
}

// head, the values separated by commas, tail.
void Append(std::string& out, std::string_view head, std::initializer_list<int32_t> values,
            std::string_view tail) {
    // The separator goes between values, not after the last, so a command that needs a closing
    // comma brings it in tail: "TB24," with 400 and 800 and the tail ",\x03" gives "TB24,400,800,"
    // and the end byte.
    out += head;
    bool bFirst = true;
    for (const int32_t value : values) {
        if (!bFirst) {
            out += ',';
        }
        out += std::to_string(value);
        bFirst = false;
    }
    out += tail;
}

bool Emit(CByteSink& sink, const std::string& text) {
    return text.empty() || sink.Write(text);
}

// A scale of 0 would divide by zero when extents are scaled back.
int32_t OutputScale(const COutputSettings& output) {
    return output.m_nScale > 0 ? output.m_nScale : 100;
}

// The output extent: the first page frame of the layout.
CRectD OutputExtent(const COutputSettings& output) {
    return output.m_pageFrames.empty() ? CRectD{} : output.m_pageFrames.front();
}

// A registration-mark distance in steps at the output scale.
int32_t MarkDistance(double dDistance, int32_t nScale, double k) {
    // The scale is a percentage, hence the 0.01: 200 mm at 50 % and 40 steps per mm is 4000 steps.
    return MulToInt(nScale * dDistance * k * 0.01 + 0.9999, 1);
}

bool IsNarrowSmallCutter(int nModel) {
    return nModel >= 103 && nModel <= 106;
}

bool HasLongOverrun(int nModel) {
    return IsNarrowSmallCutter(nModel) || nModel == 204 || nModel == 205;
}

// What the small-cutter header and the memory-card header say about the medium, in steps.
struct SmallCutterArea {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nUsableLength = 0; // along the feed
    int32_t nUsableWidth = 0;
    int32_t nOverrunLimit = 0; // 0 when overrun prevention is off
};

// Each extent is scaled back to 100 % before margins are taken off, so the margins keep their real
// size at any output scale. In landscape the page's x extent runs along the feed, otherwise its y
// extent does; nWidth and nHeight stay x and y in both cases.
SmallCutterArea ComputeSmallCutterArea(const COutputSettings& output, int nModel, bool bTiling, double k) {
    const CRectD extent = OutputExtent(output);
    const int32_t nScale = OutputScale(output);
    const auto scaledBack = [&](int32_t value) {
        // Widened to 64 bits because the product with 100 can exceed 32 bits before the division
        // brings it down. At 50 %, 4000 steps become 8000.
        return bTiling ? value : SaturateToInt32(int64_t{value} * 100 / nScale);
    };
    const bool bLandscape = output.m_bLandscape == 1;
    const bool bCarrier = output.m_bCarrierSheet != 0;
    const int32_t w = ToSteps(extent.maxX - extent.minX, k);
    const int32_t h = ToSteps(extent.maxY - extent.minY, k);

    SmallCutterArea area;
    area.nWidth = scaledBack(w);
    area.nHeight = scaledBack(h);
    // Models 103-106 get the 10 mm margin whatever the letter setting says; for other models that
    // setting raises it to 16 mm.
    const double dMargin =
        !IsNarrowSmallCutter(nModel) && GetSettingsContext().m_bLetterPlotter ? 16.0 : 10.0;
    area.nUsableWidth = SaturateToInt32(int64_t{scaledBack(bLandscape ? h : w)} - ToSteps(dMargin, k));
    area.nUsableLength = scaledBack(bLandscape ? w : h);
    if (!bCarrier) {
        area.nUsableLength = SaturateToInt32(int64_t{area.nUsableLength} - ToSteps(25.0, k));
    }
    // Without a carrier sheet, a page at least 279.4 mm long is limited to its length less 25 mm:
    // 297 mm at 40 steps per mm gives 11880 - 1000 = 10880. A shorter page gets a fixed limit
    // instead, 305 mm (12200) on the long-overrun models and 279.4 mm (11176) on others. With a
    // carrier, the long-overrun models get 305 mm and the rest keep the page length.
    if (output.m_bPreventOverrun) {
        int32_t v = scaledBack(bLandscape ? w : h);
        const int32_t nLetterLength = ToSteps(279.4, k);
        if (!bCarrier) {
            if (v >= nLetterLength) {
                v = SaturateToInt32(int64_t{v} - ToSteps(25.0, k));
            } else {
                v = HasLongOverrun(nModel) ? ToSteps(305.0, k) : nLetterLength;
            }
        } else if (HasLongOverrun(nModel)) {
            v = ToSteps(305.0, k);
        }
        area.nOverrunLimit = v;
    }
    return area;
}

// Size, pattern and width of the marks.
void AppendMarkShape(std::string& out, const CRegMarkSettings& marks, double k) {
    // Mark size and line width are sent unscaled, unlike the mark distances, which follow the
    // output scale.
    Append(out, "TB51,", {ToSteps(marks.m_dMarkSize, k)}, ",\x03");
    out += marks.m_nPattern == 0 ? "TB52,1,\x03" : "TB52,2,\x03";
    Append(out, "TB53,", {ToSteps(marks.m_dLineWidth, k)}, ",\x03");
    out += "TB54,0,0,\x03";
    out += "TB55,1,\x03";
}

void AppendExtent(std::string& out, int32_t nWidth, int32_t nHeight) {
    Append(out, "\\0,0,Z", {nWidth, nHeight}, ",");
}

void PutInt32(CPlotWriter::SdJobHeader& header, size_t nOffset, int32_t value) {
    // The value is stored lowest byte first whatever the host's byte order, so 1000 becomes E8 03
    // 00 00. Going through unsigned gives negative values their two's complement bytes. The caller
    // keeps nOffset + 3 inside the header.
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        header[nOffset + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

void PutUInt16(CPlotWriter::SdJobHeader& header, size_t nOffset, uint16_t value) {
    header[nOffset] = static_cast<uint8_t>(value);
    header[nOffset + 1] = static_cast<uint8_t>(value >> 8);
}

// The box of the objects that are output, in whole millimetres outwards; all 0 without any.
void PutOutputBounds(CPlotWriter::SdJobHeader& header, const CDrawPage& page) {
    bool bAny = false;
    CRectD box;
    for (const auto& pObject : page.m_objects) {
        if (!pObject->m_bOutput || pObject->m_bDeleted) {
            continue;
        }
        // Stored bounds may have their corners swapped, so they are put in order before they are
        // merged.
        const CRectD& r = pObject->m_rcBounds;
        const CRectD normal{std::min(r.minX, r.maxX), std::min(r.minY, r.maxY), std::max(r.minX, r.maxX),
                            std::max(r.minY, r.maxY)};
        // The first box is taken as it is; merging it with the initial one would pull the origin
        // into the result.
        if (!bAny) {
            box = normal;
            bAny = true;
            continue;
        }
        box.minX = std::min(box.minX, normal.minX);
        box.minY = std::min(box.minY, normal.minY);
        box.maxX = std::max(box.maxX, normal.maxX);
        box.maxY = std::max(box.maxY, normal.maxY);
    }
    if (bAny) {
        // Lower edges round down and upper edges round up so that the box never cuts into an
        // object: 10.2 to 20.1 mm becomes 10 to 21.
        PutInt32(header, 4, MulToInt(std::floor(box.minX), 1));
        PutInt32(header, 8, MulToInt(std::floor(box.minY), 1));
        PutInt32(header, 12, MulToInt(std::ceil(box.maxX), 1));
        PutInt32(header, 16, MulToInt(std::ceil(box.maxY), 1));
    }
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A condition number from a file may be anything; outside 1-8 it stands for tool 1, so that it
// never reaches beyond the tool cache. 0 keeps its meaning of no tool.
int32_t ToolNumber(int32_t nNumber) {
    if (nNumber == 0) {
        return 0;
    }
    return nNumber >= CCutCondition::GetMinNumber() && nNumber <= CCutCondition::GetMaxNumber() ? nNumber : 1;
}

} // namespace

// Tool selection comes first because speed, force and quality are compared with, and stored under,
// the tool selected by then. A condition numbered 0 therefore applies to the current tool. With
// nothing cached for it, tool 3 with speed 20, force 15 and quality 2 sends "J3,", "!120,3" and
// "*2,15,3"; repeating the call sends nothing.
bool CPlotWriter::WriteCondition(CByteSink& sink, const CCutCondition& condition) {
    std::string text;
    const int32_t nNumber = ToolNumber(condition.m_nNumber);
    if (nNumber != m_nCurrentTool && nNumber != 0) {
        m_nCurrentTool = nNumber;
        Append(text, "J", {nNumber}, ",");
    }
    const int32_t t = m_nCurrentTool;
    CCutCondition& sent = m_toolCache[static_cast<size_t>(t)];
    const int32_t v = condition.m_nSpeed;
    if (v != sent.m_nSpeed && v != 0) {
        // Before a tool has been selected, the command leaves out the tool number and the values
        // are cached in slot 0.
        if (t == 0) {
            Append(text, "!", {SaturateToInt32(int64_t{v} + 100)}, kEtx);
        } else {
            Append(text, "!", {SaturateToInt32(int64_t{v} + 100), t}, kEtx);
        }
        sent.m_nSpeed = v;
    }
    const int32_t f = condition.m_nForce;
    const int32_t q = condition.m_nQuality;
    // Force and quality travel in one command, so a change in either sends both again, and a 0 in
    // either holds both back.
    if (f != 0 && q != 0 && (f != sent.m_nForce || q != sent.m_nQuality)) {
        if (t == 0) {
            Append(text, "*", {q, f}, kEtx);
        } else {
            Append(text, "*", {q, f, t}, kEtx);
        }
        sent.m_nForce = f;
        sent.m_nQuality = q;
    }
    return Emit(sink, text);
}

bool CPlotWriter::WriteLineType(CByteSink& sink, const CCutCondition& condition,
                                const CCutLineSettings* pDash) {
    std::string text;
    const int32_t nNumber = ToolNumber(condition.m_nNumber);
    // The line kind is kept in the same member as the tool number, so a repeated kind sends
    // nothing, and neither does 0. A 2 mm dash with 1 mm spacing at 40 steps per mm gives
    // "L100,1,80,40,".
    if (nNumber != m_nCurrentTool && nNumber != 0) {
        m_nCurrentTool = nNumber;
        if (nNumber == 2 || !pDash) {
            text = "L0,";
        } else {
            const double k = StepsPerMm();
            Append(text, "L100,1,", {ToSteps(pDash->m_dDashLength, k), ToSteps(pDash->m_dDashSpacing, k)},
                   ",");
        }
    }
    return Emit(sink, text);
}

bool CPlotWriter::WriteHeader(CByteSink& sink, const CJobSettings& job, std::string_view headerText,
                              int nModel) {
    const double k = StepsPerMm();
    const CRegMarkSettings& marks = job.m_regMarks;
    std::string text;
    // WriteTrailer tests the same condition to send its closing mark command, so the two must
    // change together.
    if (nModel == 2 && marks.m_bUseRegMarks) {
        const int32_t nScale = OutputScale(job.m_output);
        const int32_t d12 = MarkDistance(marks.m_dDistance12, nScale, k);
        const int32_t d13 = MarkDistance(marks.m_dDistance13, nScale, k);
        text += "TB99,\x03";
        text += job.m_output.m_bLandscape == 1 ? "TB50,0,\x03" : "TB50,1,\x03";
        text += "TB57,1,1,\x03";
        AppendMarkShape(text, marks, k);
        // Count modes 1 and 2 send both mark distances; any other mode sends the first distance
        // alone.
        if (marks.m_nCountMode == 2) {
            Append(text, "TB24,", {d12, d13}, ",\x03");
        } else if (marks.m_nCountMode == 1) {
            Append(text, "TB23,", {d12, d13}, ",\x03");
        } else {
            Append(text, "TB22,", {d12}, ",\x03");
        }
        text += "TB99,\x03";
    }
    text += "=\x03\x03,L0,&1,1,1,";
    text += DecodeEscapes(headerText);
    const CRectD extent = OutputExtent(job.m_output);
    // The extent goes out at output size here; unlike the small-cutter header, this one does not
    // scale it back to 100 %.
    AppendExtent(text, ToSteps(extent.maxX - extent.minX, k), ToSteps(extent.maxY - extent.minY, k));
    return Emit(sink, text);
}

bool CPlotWriter::WriteSmallCutterHeader(CByteSink& sink, const CJobSettings& job,
                                         std::string_view headerText, int nModel, bool bTiling,
                                         bool bFilePort) {
    const double k = StepsPerMm();
    const COutputSettings& output = job.m_output;
    const CRegMarkSettings& marks = job.m_regMarks;
    const bool bLandscape = output.m_bLandscape == 1;
    std::string text;
    // A file port gets this block as well, even when m_bFileOutput is off.
    if (m_bFileOutput || bFilePort) {
        text += bLandscape ? "FN0,\x03" : "FN1,\x03";
        if (marks.m_bUseRegMarks) {
            const int32_t nScale = OutputScale(output);
            text += "TB99,\x03";
            AppendMarkShape(text, marks, k);
            Append(
                text, "TB123,",
                {MarkDistance(marks.m_dDistance12, nScale, k), MarkDistance(marks.m_dDistance13, nScale, k)},
                ",\x03");
            text += "TB99,\x03";
        }
    }
    const SmallCutterArea area = ComputeSmallCutterArea(output, nModel, bTiling, k);
    // Length along the feed comes first, then the width across it; FillSdJobHeader stores the pair
    // in the same order.
    Append(text, "FU", {area.nUsableLength, area.nUsableWidth}, kEtx);
    text += "FM1\x03";
    text += bLandscape ? "TB50,0\x03" : "TB50,1\x03";
    if (output.m_bPreventOverrun) {
        Append(text, "FO", {area.nOverrunLimit}, kEtx);
    } else {
        text += "FO0\x03";
    }
    text += "&100,100,100,";
    text += DecodeEscapes(headerText);
    AppendExtent(text, area.nWidth, area.nHeight);
    return Emit(sink, text);
}

bool CPlotWriter::WriteTrailer(CByteSink& sink, const CJobSettings& job, std::string_view trailerText,
                               int nModel) {
    const COutputSettings& output = job.m_output;
    std::string text;
    if (output.m_bFeedMedia) {
        // The feed length is held in hundredths of a millimetre. When feeding from position 1, the
        // page's x extent is added: 5000 with a 297 mm page is 50 + 297 = 347 mm, or 13880 steps
        // at 40 per mm. No rounding allowance is added, unlike in ToSteps.
        double dFeed = output.m_nFeedLength / 100.0;
        if (output.m_nFeedFrom == 1) {
            const CRectD extent = OutputExtent(output);
            dFeed += extent.maxX - extent.minX;
        }
        Append(text, "F", {MulToInt(dFeed * StepsPerMm(), 1)}, ",0,");
    }
    text += DecodeEscapes(trailerText);
    text += "&1,1,1,L0,=\x03\x03,";
    if (nModel == 2 && job.m_regMarks.m_bUseRegMarks) {
        text += "TB0,\x03";
    }
    return Emit(sink, text);
}

bool CPlotWriter::WriteSmallCutterTrailer(CByteSink& sink, const CJobSettings& job,
                                          std::string_view trailerText) {
    std::string text = DecodeEscapes(trailerText);
    text += "&1,1,1,TB50,0\x03";
    // Appended separately because a hex escape takes in every hex digit after it: in one literal,
    // "\x03" followed by "FO0" would be read as "\x3F" and "O0". The command is the one the header
    // sends when overrun prevention is off.
    text += "FO0\x03";
    text += job.m_output.m_bEjectMedia ? "H," : "FT";
    return Emit(sink, text);
}

void CPlotWriter::FillSdJobHeader(SdJobHeader& header, const CDrawPage& page, const CJobSettings& job,
                                  int nModel) const {
    // Bytes without a field stay 0, and so do the bounds when no object is output, so the fill has
    // to come first.
    header.fill(0);
    PutOutputBounds(header, page);
    const COutputSettings& output = job.m_output;
    // Tiling is read from the job here, whereas WriteSmallCutterHeader takes it from its caller.
    const SmallCutterArea area = ComputeSmallCutterArea(output, nModel, output.m_bTiling != 0, StepsPerMm());
    PutInt32(header, 20, area.nUsableLength);
    PutInt32(header, 24, area.nUsableWidth);
    PutUInt16(header, 28, 1);
    PutUInt16(header, 30, output.m_bLandscape == 1 ? 0 : 1);
    PutInt32(header, 32, area.nOverrunLimit);
}

std::string CPlotWriter::DecodeEscapes(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size()) {
            break;
        }
        const char c = text[i];
        if (c == 'n') {
            bytes += '\n';
        } else if (c == 'x') {
            const int hi = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
            // Without two hex digits the x stands for itself and the characters after it are read
            // normally: "\x41" gives the letter A, "\x4" gives "x4".
            if (hi < 0 || lo < 0) {
                bytes += c;
                continue;
            }
            bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (IsOctalDigit(c)) {
            // An octal escape needs exactly three digits: "\101" gives 65, the letter A, while
            // "\7" is just the character 7.
            if (i + 2 >= text.size() || !IsOctalDigit(text[i + 1]) || !IsOctalDigit(text[i + 2])) {
                bytes += c;
                continue;
            }
            const int value = (c - '0') * 64 + (text[i + 1] - '0') * 8 + (text[i + 2] - '0');
            // Three octal digits reach 511, so the value is cut to its low byte: "\777" gives 255.
            // A zero byte from "\000" is kept, since the string carries its own length.
            bytes += static_cast<char>(value & 0xFF);
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}
