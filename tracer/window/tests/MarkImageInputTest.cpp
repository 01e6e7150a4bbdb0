// Pictures into the real window through the image command: the reader chosen by the name's ending,
// the messages of what is not read and what fails, one-bit pictures with white first, and a
// received bitmap that the image holder refuses, read through a temporary file.

#include "platform/tests/FileBytes.h"
#include "platform/tests/ToolRun.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"
#include "tracer/window/tests/RleBitmap.h"

using namespace mark;

namespace {

// The image holder's pixels, rows from the top.
std::vector<uint32_t> Pixels(const CDIB& dib) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < dib.GetHeight(); ++y)
        for (int32_t x = 0; x < dib.GetWidth(); ++x)
            pixels.push_back(dib.GetPixel(x, y));
    return pixels;
}

class MarkImageInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_mark.Start()); }

    // ImageMagick's drawing of a black bar on white, written as the file in the form.
    std::string Drawn(const std::string& strName, std::vector<std::string> extra = {},
                      const std::string& strForm = "") {
        const std::string strPath = m_mark.m_dir.File(strName);
        std::vector<std::string> args = {"convert", "-size", "64x40", "xc:white",
                                         "-fill",   "black", "-draw", "rectangle 10,8 50,30"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(strForm + strPath);
        EXPECT_EQ(RunTool(args).m_nExitCode, 0) << strName;
        return strPath;
    }
    // The image command with the file, its messages answered; the prompts it showed.
    std::vector<std::string> Load(const std::string& strPath, size_t nMessages = 0) {
        const size_t nBefore = m_mark.m_prompter.Shown().size();
        for (size_t i = 0; i < nMessages; ++i)
            m_mark.m_prompter.QueueAnswer(IDOK);
        m_mark.AnswerFileDialog(strPath);
        EXPECT_TRUE(m_mark.Dispatch(ID_LOAD_IMAGE));
        std::vector<std::string> texts = m_mark.PromptTexts();
        texts.erase(texts.begin(), texts.begin() + long(nBefore));
        return texts;
    }

    CMarkFixture m_mark;
};

} // namespace

TEST_F(MarkImageInput, EachKindOfFileGoesToItsReader) {
    const std::string strJpeg = Drawn("balken.jpg");
    const std::string strSpelledLong = m_mark.m_dir.File("balken.jpeg");
    std::filesystem::copy_file(strJpeg, strSpelledLong);
    struct CCase {
        std::string m_strPath;
        std::vector<std::string> m_prompts;
        int m_nBits;
    };
    const CCase cases[] = {
        {strJpeg, {}, 8},
        {Drawn("balken.GIF"), {}, 1},
        {Drawn("balken.tif", {"-alpha", "off", "-type", "grayscale", "-depth", "8", "-compress", "lzw"}),
         {},
         8},
        {Drawn("balken.bmp", {"-type", "truecolor"}, "BMP3:"), {}, 24},
        // The JPEG reader takes only the four-character ending; the BMP reader cannot read it.
        {strSpelledLong, {"Fehler beim Laden der Bilddatei"}, 0},
    };
    for (const CCase& c : cases) {
        const std::string& strPath = c.m_strPath;
        EXPECT_EQ(Load(strPath, c.m_prompts.size()), c.m_prompts) << strPath;
        EXPECT_EQ(m_mark.View().SourceBitCount(), c.m_nBits) << strPath;
        EXPECT_EQ(m_mark.View().GetMode(), c.m_nBits ? CMarkView::modeImage : CMarkView::modeNone) << strPath;
        EXPECT_EQ(m_mark.Title(), "Unbenannt - Lintora");
        if (c.m_nBits) {
            const CDIB& binary = m_mark.View().Conversion().m_binary;
            EXPECT_EQ(binary.GetPixel(30, 20), 0u) << strPath;
            EXPECT_EQ(binary.GetPixel(2, 2), 0xFFFFFFu) << strPath;
        }
    }
}

TEST_F(MarkImageInput, APhotoCdPictureComesInAtItsBaseSize) {
    const std::string strPath = m_mark.m_dir.File("foto.PCD");
    ASSERT_EQ(RunTool({"convert", "-size", "768x512", "xc:white", "-fill", "black", "-draw",
                       "rectangle 100,100 600,400", strPath})
                  .m_nExitCode,
              0);
    EXPECT_TRUE(Load(strPath).empty());
    const CTraceConversion& conversion = m_mark.View().Conversion();
    EXPECT_EQ(conversion.m_source.GetBitCount(), 24);
    EXPECT_EQ(conversion.m_source.GetWidth(), 768);
    EXPECT_EQ(conversion.m_source.GetHeight(), 512);
    EXPECT_EQ(conversion.m_binary.GetPixel(300, 250), 0u);
    EXPECT_EQ(conversion.m_binary.GetPixel(20, 20), 0xFFFFFFu);
    // One cut short gives the load's message.
    std::vector<uint8_t> bytes = ReadFileBytes(strPath);
    bytes.resize(0x30000 + 100);
    WriteFileBytes(strPath, bytes);
    EXPECT_EQ(Load(strPath, 1), std::vector<std::string>{"Fehler beim Laden der Bilddatei"});
}

TEST_F(MarkImageInput, AMetafileIsRefusedAndTheViewStaysAsItWas) {
    ASSERT_TRUE(Load(Drawn("balken.GIF")).empty());
    const std::vector<uint8_t> binary = m_mark.View().Conversion().m_binary.GetBlock();
    for (const char* pszName : {"zeichnung.WMF", "zeichnung.emf"}) {
        const std::string strPath = m_mark.m_dir.File(pszName);
        WriteFileBytes(strPath, {1, 0, 9, 0});
        EXPECT_EQ(Load(strPath, 1), std::vector<std::string>{"Nichtunterstützter Dateityp"}) << pszName;
        EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeImage) << pszName;
        EXPECT_EQ(m_mark.View().Conversion().m_binary.GetBlock(), binary) << pszName;
    }
    // A picture that its reader refuses, before anything was cleared, leaves the view too.
    const std::string strBroken = m_mark.m_dir.File("kaputt.tif");
    WriteFileBytes(strBroken, {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0});
    EXPECT_EQ(Load(strBroken, 1), std::vector<std::string>{"Fehler beim Laden der Bilddatei"});
    EXPECT_EQ(m_mark.View().Conversion().m_binary.GetBlock(), binary);
}

// A one-bit picture whose first colour is white shows and converts as drawn: black on white.
TEST_F(MarkImageInput, AOneBitPictureWithWhiteFirstIsTurnedRound) {
    const std::string strPath = Drawn("weiss.bmp", {"-type", "bilevel"}, "BMP3:");
    std::vector<uint8_t> bytes = ReadFileBytes(strPath);
    ASSERT_EQ(bytes[28], 1);
    const size_t nTable = 14 + 40, nBits = bytes[10] | (bytes[11] << 8);
    // Entry 0 white and entry 1 black, the pixels turned round to match.
    const bool bBlackFirst = bytes[nTable] == 0;
    if (bBlackFirst) {
        std::swap_ranges(bytes.begin() + long(nTable), bytes.begin() + long(nTable) + 4,
                         bytes.begin() + long(nTable) + 4);
        for (size_t i = nBits; i < bytes.size(); ++i)
            bytes[i] = uint8_t(~bytes[i]);
    }
    WriteFileBytes(strPath, bytes);
    CDIB asWritten;
    ASSERT_EQ(asWritten.LoadBmpFile(strPath), CDIB::loadOk);
    ASSERT_EQ(asWritten.GetPixel(30, 20), 0u);
    ASSERT_EQ(asWritten.GetBlock()[40], 0xFF); // white first
    ASSERT_TRUE(Load(strPath).empty());
    const CDIB& source = m_mark.View().Conversion().m_source;
    EXPECT_EQ(source.GetBlock()[40], 0x00); // black first now
    EXPECT_EQ(Pixels(source), Pixels(asWritten));
    EXPECT_EQ(Pixels(m_mark.View().Conversion().m_binary), Pixels(asWritten));
}

TEST_F(MarkImageInput, ARefusedBitmapIsReadThroughATemporaryFileThatGoes) {
    const CScopedVariable tmp("TMPDIR", (m_mark.m_dir.Path() / "tmp").c_str());
    std::filesystem::create_directories(m_mark.m_dir.Path() / "tmp");
    const std::string strRle = m_mark.m_dir.File("rle.bmp");
    ASSERT_TRUE(WriteRleBitmap(strRle));
    const std::vector<uint8_t> file = ReadFileBytes(strRle);
    ASSERT_EQ(file[30], 1); // RLE8
    std::vector<uint8_t> block(file.begin() + 14, file.end());
    CDIB refusing;
    std::vector<uint8_t> offered = block;
    ASSERT_EQ(refusing.Attach(offered), CDIB::attachRejected);
    CDIB direct;
    ASSERT_EQ(direct.LoadBmpFile(strRle), CDIB::loadOk);

    EXPECT_EQ(m_mark.View().DecodeViaTempFile(block), 1);
    EXPECT_EQ(Pixels(m_mark.View().Conversion().m_source), Pixels(direct));
    EXPECT_TRUE(std::filesystem::is_empty(m_mark.m_dir.Path() / "tmp"));
    // A block that is no bitmap at all fails, and leaves no file either.
    EXPECT_EQ(m_mark.View().DecodeViaTempFile({1, 2, 3, 4, 5}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(m_mark.m_dir.Path() / "tmp"));
}
