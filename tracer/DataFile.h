#pragma once
// The tracing data file (.ZMK): the outline, the optional binary image and the thickening margin
// behind a fixed header text.

#include "tracer/Dib.h"
#include "tracer/OtlObj.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class CPrompter;

struct CDataFileContent {
    COtlObj outline;
    bool bHasImage = false;
    CDIB binary;
    int32_t nMargin = 0;
};

namespace DataFile {

inline constexpr std::string_view kHeader = "Ziru for QUORVAN Version1.0";

enum class ReadResult { ok, notOpened, refused };

std::vector<uint8_t> Encode(const COtlObj& outline, const CDIB* pBinary, int32_t nMargin);
// Raises a CFileException for a file that is cut short, has another header, impossible counts or
// a canvas side below 1.
CDataFileContent Decode(const std::vector<uint8_t>& bytes);

// A file that cannot be opened is passed over in silence; one that cannot be read is refused
// with the message, and content is then left as it was.
ReadResult Read(const std::filesystem::path& path, CDataFileContent& content, CPrompter& prompter);
// The outline of a data file for a preview: after the header when the file has it, else from the
// file's start (files without a header). Reads no more than the outline's own bytes; nothing when
// the file cannot be read so, and never a message.
std::optional<COtlObj> ReadPreviewOutline(const std::filesystem::path& path);

// The new file replaces the old one only when it was written whole; false otherwise.
bool Write(const std::filesystem::path& path, const COtlObj& outline, const CDIB* pBinary, int32_t nMargin);

} // namespace DataFile
