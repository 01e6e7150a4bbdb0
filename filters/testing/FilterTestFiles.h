#pragma once
// Test helpers of the filter rooms: records, whole files, the output of reference tools, and PNM
// images as the reference tools write them.

#include "filters/FilterFileInfo.h"
#include "platform/tests/ToolRun.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Coded bytes from memory, for the row decoders' tests.
class CTestBytes {
public:
    explicit CTestBytes(Bytes bytes) : m_bytes(std::move(bytes)) {}
    bool Take(uint8_t& byte) {
        if (m_nAt == m_bytes.size()) {
            return false;
        }
        byte = m_bytes[m_nAt++];
        return true;
    }

private:
    Bytes m_bytes;
    size_t m_nAt = 0;
};

inline FilterFileInfo MakeRecord(const std::string& strPath, int16_t nTypeCode = FLT_TYPE_BMP,
                                 uint32_t nFlags = 0) {
    FilterFileInfo info{};
    info.size = FLT_INFO_SIZE;
    info.flags = nFlags;
    info.typeCode = nTypeCode;
    info.page = 1;
    std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
    return info;
}

inline Bytes ReadBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& strPath, const Bytes& bytes) {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a tool wrote to its standard output; throws with what it said when it failed.
inline Bytes OutputOf(const CToolRun& run, std::string_view what) {
    if (run.m_nExitCode != 0) {
        throw std::runtime_error(std::string(what) + " failed with exit code " +
                                 std::to_string(run.m_nExitCode) + ": " + run.m_strErrors);
    }
    return run.OutputBytes();
}

inline Bytes CommandOutput(std::vector<std::string> args, const CToolOptions& options = {}) {
    const std::string strProgram = args.empty() ? std::string() : args.front();
    return OutputOf(RunTool(std::move(args), options), strProgram);
}

inline Bytes PipelineOutput(std::string_view pipeline, const ToolValues& values) {
    return OutputOf(RunPipeline(pipeline, values), pipeline);
}

// An image file made by ImageMagick from its arguments, written in the form given before its name
// ("BMP3:", say; none: the one its extension names).
inline void MakeImageFile(const std::string& strPath, const std::vector<std::string>& arguments,
                          const std::string& strForm = {}) {
    CommandOutput(ToolArgs("convert", arguments, strForm + strPath));
}

// A binary PNM image (P4, P5 or P6) as netpbm and ImageMagick write it.
struct PnmImage {
    char kind = '6';
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes raster; // rows as stored: P4 packed bits with a set bit for black, P5 grey, P6 red-green-blue

    static PnmImage Parse(const Bytes& bytes) {
        PnmImage image;
        size_t nPos = 2;
        if (bytes.size() < 2 || bytes[0] != 'P') {
            throw std::runtime_error("not a PNM image");
        }
        image.kind = static_cast<char>(bytes[1]);
        const auto number = [&] {
            while (nPos < bytes.size() && (std::isspace(bytes[nPos]) || bytes[nPos] == '#')) {
                if (bytes[nPos] == '#') {
                    while (nPos < bytes.size() && bytes[nPos] != '\n') {
                        ++nPos;
                    }
                } else {
                    ++nPos;
                }
            }
            uint32_t nValue = 0;
            while (nPos < bytes.size() && std::isdigit(bytes[nPos])) {
                nValue = nValue * 10 + (bytes[nPos++] - '0');
            }
            return nValue;
        };
        image.width = number();
        image.height = number();
        if (image.kind != '4') {
            number(); // maximum value, 255 here
        }
        ++nPos; // the one white-space character before the raster
        image.raster.assign(bytes.begin() + static_cast<std::ptrdiff_t>(nPos), bytes.end());
        return image;
    }

    Bytes Serialize() const {
        std::ostringstream header;
        header << 'P' << kind << '\n' << width << ' ' << height << '\n';
        if (kind != '4') {
            header << "255\n";
        }
        const std::string strHeader = header.str();
        Bytes bytes(strHeader.begin(), strHeader.end());
        bytes.insert(bytes.end(), raster.begin(), raster.end());
        return bytes;
    }
};
