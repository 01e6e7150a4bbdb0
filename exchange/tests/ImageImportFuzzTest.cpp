// Damaged image files read through the filter library: no crash or hang, and either no image or
// one of the size the file states.
#include "exchange/ImageImport.h"
#include "filters/testing/FilterTestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Local names: other tests of this program have their own file readers.
Bytes LoadFile(const std::string& strPath) {
    // A file that cannot be opened gives no bytes, as the iterator then starts at its end.
    std::ifstream in(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SaveFile(const std::string& strPath, const Bytes& bytes) {
    // One path serves all the rounds of a seed, so the old content is cut off first; a shorter
    // case must not keep the tail of a longer one.
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The width and height a sound reading of the file yields, from the reference tool.
std::pair<int32_t, int32_t> StatedSize(const std::string& strPath) {
    // The suffix [0] limits the answer to the first picture of the file. The text "37 23" splits
    // at position 2 into 37 and 23.
    const Bytes text = CommandOutput({"identify", "-format", "%w %h", strPath + "[0]"});
    const std::string s(text.begin(), text.end());
    const size_t nSpace = s.find(' ');
    return {std::stoi(s.substr(0, nSpace)), std::stoi(s.substr(nSpace + 1))};
}

// The filter library, remembering the size each opened record states.
class CRecordingReader : public CFilterLibraryReader {
public:
    // The size is taken after the base class has filled the record, and whether or not the open
    // succeeded. It belongs to the latest Open, so a test must compare it before the next import.
    FilterHandle Open(FilterFileInfo& info) override {
        FilterHandle h = CFilterLibraryReader::Open(info);
        m_nWidth = info.width;
        m_nHeight = info.height;
        return h;
    }
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
};

TEST(ImageImportFuzz, DamagedFilesGiveNoImageOrOneOfTheirSize) {
    const fs::path folder = fs::temp_directory_path() / ("image-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const struct {
        const char* pszName;
        const char* pszMake;
    } seeds[] = {
        {"seed.bmp", "-size 37x23 gradient:red-blue -type TrueColor BMP3:$OUT"},
        {"mono.bmp", "-size 45x20 pattern:checkerboard -monochrome BMP3:$OUT"},
        {"seed.tif", "-size 37x23 gradient: -depth 8 -compress none $OUT"},
        {"seed.jpg", "-size 37x23 gradient:red-blue -quality 80 $OUT"},
    };
    // The fixed seed makes a failing round repeatable with the same standard library; how the
    // distribution below maps the numbers is left to each library.
    std::mt19937 random(20261219);
    const CImageFormatList formats(nullptr);
    CRecordingReader reader;
    const CImageImportOptions options;
    for (const auto& seed : seeds) {
        const std::string strSeed = (folder / seed.pszName).string();
        // The words are split before the path is filled in, so a folder name with a space stays
        // one argument.
        CommandOutput(ToolArgs("convert", Filled(Words(seed.pszMake), {{"$OUT", strSeed}})));
        const Bytes original = LoadFile(strSeed);
        const auto [nWidth, nHeight] = StatedSize(strSeed);
        // The case keeps the seed's extension, because the importer chooses the format by it.
        const std::string strCase = (folder / ("case" + fs::path(strSeed).extension().string())).string();
        for (int nRound = 0; nRound < 120; ++nRound) {
            Bytes bytes = original;
            if (nRound % 3 == 0) {
                // Every third round cuts the file to between 0 and size - 1 bytes, so at least one
                // byte is lost and an empty file is possible.
                bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random));
            } else {
                // The other rounds overwrite one to eight bytes. A position can come up twice and
                // a byte can get its old value, so a case may equal the seed and import normally.
                const int nFlips = 1 + int(random() % 8);
                for (int i = 0; i < nFlips; ++i)
                    bytes[random() % bytes.size()] = uint8_t(random());
            }
            SaveFile(strCase, bytes);
            const CImageImportResult result = ImportImageFile(strCase, formats, reader, options);
            if (result.m_pImage) {
                // The size is compared with what the reader stated for this case, not with the
                // seed's, since an overwritten header byte may give another valid size.
                EXPECT_EQ(uint32_t(result.m_pImage->Width()), reader.m_nWidth)
                    << seed.pszName << " round " << nRound;
                EXPECT_EQ(uint32_t(result.m_pImage->Height()), reader.m_nHeight)
                    << seed.pszName << " round " << nRound;
            } else {
                EXPECT_NE(result.m_nMessageId, 0u) << seed.pszName << " round " << nRound;
            }
        }
        // The undamaged seed goes through the same reader last, which shows that 120 damaged files
        // left it usable.
        const CImageImportResult sound = ImportImageFile(strSeed, formats, reader, options);
        ASSERT_NE(sound.m_pImage, nullptr) << seed.pszName;
        EXPECT_EQ(sound.m_pImage->Width(), nWidth);
        EXPECT_EQ(sound.m_pImage->Height(), nHeight);
    }
    fs::remove_all(folder);
}

} // namespace
