/*
 * Writes a traced outline as text with CR LF line ends: the resolution and picture size, the
 * number of loops, then the points of each loop. Format builds it all in one string and leaves
 * storing it to the caller. Coordinates lose the canvas margin, and y is flipped to count upwards
 * from the bottom of the picture.
 */
#include "tracer/ResultFile.h"

#include <algorithm>
#include <charconv>

namespace ResultFile {

namespace {

// The limits correspond to 72 and 4800 dpi: 2835 * 0.0254 is 72.009 and 188976 * 0.0254 is
// 4799.99.
constexpr int32_t kLeastPelsPerMeter = 2835;
constexpr int32_t kMostPelsPerMeter = 188976;

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

void AppendInt(std::string& out, int64_t nValue) {
    // The longest value, the least int64_t, takes 20 characters, so the conversion cannot run out
    // of room.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, nValue);
    out.append(buf, result.ptr);
}

// "%.1f" of a whole number in the C locale.
void AppendOneDecimal(std::string& out, int64_t nValue) {
    AppendInt(out, nValue);
    out += ".0";
}

} // namespace

int32_t Dpi(int32_t nPelsPerMeter, int32_t nBaseDpi) {
    // Zero means no resolution is known. Other values are clamped and rounded: 3780 gives 96, and
    // a negative one ends up at 72.
    if (nPelsPerMeter == 0)
        return nBaseDpi;
    const int32_t nClamped = std::clamp(nPelsPerMeter, kLeastPelsPerMeter, kMostPelsPerMeter);
    return static_cast<int32_t>(nClamped * 0.0254 + 0.5);
}

std::string Format(const COtlObj& outline, int32_t nMargin, const CDIB& binary, int32_t nBaseDpi) {
    const bool bImage = !binary.IsEmpty();
    // Without a picture the size is the canvas less the margin on both sides.
    const int64_t nWidth =
        bImage ? binary.GetWidth() : int64_t{outline.GetCanvasWidth()} - 2 * int64_t{nMargin};
    const int64_t nHeight =
        bImage ? binary.GetHeight() : int64_t{outline.GetCanvasHeight()} - 2 * int64_t{nMargin};
    std::string out;
    AppendLine(out, ";");
    AppendLine(out, ";MARK Erzeuge Vektordaten");
    AppendLine(out, ";");
    out += "DPI=";
    AppendInt(out, Dpi(bImage ? binary.GetXPelsPerMeter() : 0, nBaseDpi));
    AppendLine(out, "");
    out += "ImageSize=";
    AppendInt(out, nWidth);
    out += ',';
    AppendInt(out, nHeight);
    AppendLine(out, "");
    const std::vector<uint8_t>& types = outline.GetTypes();
    const std::vector<CPathPoint>& points = outline.GetPoints();
    out += "LoopCount=";
    AppendInt(out, std::count(types.begin(), types.end(), PathType::kLoopStart));
    AppendLine(out, "");
    // Entries before the first loop start belong to no loop.
    size_t i =
        static_cast<size_t>(std::find(types.begin(), types.end(), PathType::kLoopStart) - types.begin());
    for (int64_t nLoop = 1; i < types.size(); ++nLoop) {
        // The search starts one entry on, or it would find this loop's own start; the last loop
        // runs to the end of the list.
        const size_t nEnd = static_cast<size_t>(
            std::find(types.begin() + static_cast<std::ptrdiff_t>(i) + 1, types.end(), PathType::kLoopStart) -
            types.begin());
        out += "Start Loop=";
        AppendInt(out, nLoop);
        AppendLine(out, "");
        out += "Point=";
        AppendInt(out, static_cast<int64_t>(nEnd - i));
        AppendLine(out, "");
        for (; i < nEnd; ++i) {
            AppendOneDecimal(out, int64_t{points[i].x} - nMargin);
            out += ',';
            // With height 100 and margin 8, the top row y = 8 becomes 100.0 and y = 108 becomes
            // 0.0.
            AppendOneDecimal(out, nHeight + nMargin - points[i].y);
            AppendLine(out, "");
        }
        AppendLine(out, "End Loop");
    }
    AppendLine(out, "End Data");
    return out;
}

} // namespace ResultFile
