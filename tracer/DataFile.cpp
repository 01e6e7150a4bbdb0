#include "tracer/DataFile.h"

#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "tracer/ByteArchive.h"

#include <new>

namespace {

constexpr uint8_t kLongLength = 0xFF;
constexpr uint16_t kLongerLength = 0xFFFF;

// The archive's length prefix: one byte below 255, else 0xFF and 16 bits, else 0xFF, 0xFFFF and 32
// bits.
uint32_t GetStringLength(CByteReader& in) {
    const uint8_t nShort = in.GetU8();
    if (nShort != kLongLength)
        return nShort;
    const uint16_t nMiddle = in.GetU16();
    if (nMiddle != kLongerLength)
        return nMiddle;
    return in.GetU32();
}

} // namespace

std::vector<uint8_t> DataFile::Encode(const COtlObj& outline, const CDIB* pBinary, int32_t nMargin) {
    CByteWriter out;
    out.PutU8(static_cast<uint8_t>(kHeader.size()));
    out.PutBytes({reinterpret_cast<const uint8_t*>(kHeader.data()), kHeader.size()});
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
    const uint32_t nLength = GetStringLength(in);
    if (nLength != kHeader.size())
        throw CFileException(CFileException::generic, 0, {});
    const auto header = in.GetBytes(nLength);
    if (std::string_view(reinterpret_cast<const char*>(header.data()), header.size()) != kHeader)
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
        content = Decode(std::vector<uint8_t>(strBytes.begin(), strBytes.end()));
        return ReadResult::ok;
    } catch (const CFileException&) {
    } catch (const std::bad_alloc&) {
    }
    prompter.MessageBox("Diese Datei kann nicht geladen werden.", PromptButtons::ok, PromptIcon::exclamation);
    return ReadResult::refused;
}

bool DataFile::Write(const std::filesystem::path& path, const COtlObj& outline, const CDIB* pBinary,
                     int32_t nMargin) {
    try {
        const std::vector<uint8_t> bytes = Encode(outline, pBinary, nMargin);
        return WriteWholeFileSafely(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const std::bad_alloc&) {
        return false;
    }
}
