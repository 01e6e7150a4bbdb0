/*
 * Converts an outline, an optional binary image and a margin to one stored form and back. The
 * order is fixed: length-prefixed header, 16-bit image flag, outline, image if flagged, margin;
 * Encode() and Decode() must change together. Read() and Write() wrap them for whole files.
 * ReadPreviewOutline() instead loads just the outline's bytes, also accepts an outline that starts
 * the file without a header, and fails without a message.
 */
#include "tracer/DataFile.h"

#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "tracer/ByteArchive.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <span>
#include <string_view>

namespace {

constexpr uint8_t kLongLength = 0xFF;
constexpr uint16_t kLongerLength = 0xFFFF;

// The archive's length prefix: one byte below 255, else 0xFF and 16 bits, else 0xFF, 0xFFFF and 32
// bits.
uint32_t GetStringLength(CByteReader& in) {
    // 0xFF is the marker for a longer form, so a length of 255 already needs it: 255 is stored as
    // FF FF 00 and 300 as FF 2C 01.
    const uint8_t nShort = in.GetU8();
    if (nShort != kLongLength)
        return nShort;
    const uint16_t nMiddle = in.GetU16();
    if (nMiddle != kLongerLength)
        return nMiddle;
    return in.GetU32();
}

// Whether the bytes open with the header string; raises when they end first.
bool ReadHeader(CByteReader& in) {
    const uint32_t nLength = GetStringLength(in);
    // Checked before the text is read, so a wild length from a foreign file means "no header" and
    // not a short read.
    if (nLength != DataFile::kHeader.size())
        return false;
    const auto header = in.GetBytes(nLength);
    return std::string_view(reinterpret_cast<const char*>(header.data()), header.size()) == DataFile::kHeader;
}

// Where the outline starts: after the header and the image flag, or at the start without them.
uint64_t OutlineOffset(std::span<const uint8_t> prefix) {
    CByteReader in(prefix);
    try {
        if (!ReadHeader(in))
            return 0;
        // The flag's value doesn't matter here; reading it moves past its two bytes, so that what
        // was consumed is the offset.
        in.GetU16();
        return prefix.size() - in.Remaining();
    } catch (const CFileException&) {
        // A prefix that ends too early is treated like one without a header.
        return 0;
    }
}

std::optional<std::vector<uint8_t>> ReadAt(std::ifstream& file, uint64_t nAt, uint64_t nBytes) {
    // The buffer is allocated before anything is read, so callers first hold nBytes against the
    // file size.
    std::vector<uint8_t> bytes(nBytes);
    if (!file.seekg(std::streamoff(nAt)) ||
        !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(nBytes)))
        return std::nullopt;
    return bytes;
}

} // namespace

std::vector<uint8_t> DataFile::Encode(const COtlObj& outline, const CDIB* pBinary, int32_t nMargin) {
    CByteWriter out;
    // One byte is enough for the length as long as the header stays below 255 characters.
    out.PutU8(static_cast<uint8_t>(kHeader.size()));
    out.PutBytes({reinterpret_cast<const uint8_t*>(kHeader.data()), kHeader.size()});
    // An empty image is stored as no image. The flag and the later Store() call depend on this one
    // value, since the reader relies on the flag to find the margin.
    const bool bImage = pBinary && !pBinary->IsEmpty();
    out.PutU16(bImage ? 1 : 0);
    outline.Store(out);
    if (bImage)
        pBinary->Store(out);
    out.PutI32(nMargin);
    return out.Bytes();
}

CDataFileContent DataFile::Decode(const std::vector<uint8_t>& bytes) {
    CByteReader in(bytes);
    // Unlike the preview, a full load insists on the header.
    if (!ReadHeader(in))
        throw CFileException(CFileException::generic, 0, {});
    CDataFileContent content;
    content.bHasImage = in.GetU16() != 0;
    content.outline.Load(in);
    // A canvas without area can be neither shown nor fitted into a window.
    if (content.outline.GetCanvasWidth() < 1 || content.outline.GetCanvasHeight() < 1)
        throw CFileException(CFileException::generic, 0, {});
    if (content.bHasImage)
        content.binary.Load(in);
    content.nMargin = in.GetI32();
    return content;
}

DataFile::ReadResult DataFile::Read(const std::filesystem::path& path, CDataFileContent& content,
                                    CPrompter& prompter) {
    std::string strBytes;
    if (ReadWholeFile(path, strBytes) != WholeFileRead::ok)
        return ReadResult::notOpened;
    try {
        // The caller's content is assigned after decoding has succeeded, so a refused file leaves
        // it as it was.
        content = Decode(std::vector<uint8_t>(strBytes.begin(), strBytes.end()));
        return ReadResult::ok;
    } catch (const CFileException&) {
    } catch (const std::bad_alloc&) {
    }
    // Damaged data and sizes too large for memory both end here. A file that could not be read
    // returned earlier without a message, leaving that report to the caller.
    prompter.MessageBox("Diese Datei kann nicht geladen werden.", PromptButtons::ok, PromptIcon::exclamation);
    return ReadResult::refused;
}

bool DataFile::Write(const std::filesystem::path& path, const COtlObj& outline, const CDIB* pBinary,
                     int32_t nMargin) {
    try {
        // Everything is encoded in memory before the path is touched, so running out of memory
        // here leaves an existing file alone.
        const std::vector<uint8_t> bytes = Encode(outline, pBinary, nMargin);
        return WriteWholeFileSafely(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::optional<COtlObj> DataFile::ReadPreviewOutline(const std::filesystem::path& path) {
    // The longest length prefix (1 + 2 + 4 bytes), the header text and the image flag.
    constexpr uint64_t kLongestHeader = 1 + 2 + 4 + kHeader.size() + 2;
    constexpr uint64_t kOutlineHead = 12;
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const uint64_t nSize = std::filesystem::file_size(path, error);
    if (!file || error)
        return std::nullopt;
    try {
        // ReadAt() fails on a short read, so the request is limited to the file size; a small file
        // can then still be examined.
        const auto prefix = ReadAt(file, 0, std::min(nSize, kLongestHeader));
        if (!prefix)
            return std::nullopt;
        const uint64_t nAt = OutlineOffset(*prefix);
        const auto head = nAt + kOutlineHead <= nSize ? ReadAt(file, nAt, kOutlineHead) : std::nullopt;
        if (!head)
            return std::nullopt;
        CByteReader counts(*head);
        // Two 32-bit values come before the entry count.
        counts.GetI32();
        counts.GetI32();
        // Nine bytes an entry, all of them in the file.
        const int32_t nCount = counts.GetI32();
        // For 100 entries this is 12 + 900 = 912 bytes. A negative count is raised to 0 so that it
        // doesn't turn into a huge unsigned number; the next step then rejects it.
        const uint64_t nBytes = kOutlineHead + 9 * uint64_t(std::max(nCount, 0));
        const auto outline = nCount >= 0 && nAt + nBytes <= nSize ? ReadAt(file, nAt, nBytes) : std::nullopt;
        if (!outline)
            return std::nullopt;
        // The reader sees just the outline's own bytes, so a Load() that wants more raises and
        // ends as no preview.
        CByteReader in(*outline);
        COtlObj result;
        result.Load(in);
        // The same rule as in Decode(): a canvas needs an area to be shown.
        if (result.GetCanvasWidth() < 1 || result.GetCanvasHeight() < 1)
            return std::nullopt;
        return result;
    } catch (const CFileException&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}
