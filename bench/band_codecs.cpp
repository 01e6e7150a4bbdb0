// One 512 x 512 band through the PNG codec against libpng called directly with the same rows and
// settings, and through the row codec against copying its rows.
#include "raster/PngCodec.h"
#include "raster/RowCodec.h"

#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace {

// A multiple of 8, so a one-bit row fills whole bytes: 512 / 8 = 64, against 512 * 3 = 1536 for a
// colour row, neither with padding.
constexpr int32_t kSide = 512;
constexpr int32_t kColourStride = kSide * 3;
constexpr int32_t kMonoStride = kSide / 8;

// Smooth shading with a little grain, as a scanned photograph's band looks.
const std::vector<uint8_t>& PhotoBand() {
    // Built on the first call and then shared, so both PNG benchmarks compress identical bytes.
    static const std::vector<uint8_t> band = [] {
        std::vector<uint8_t> b(size_t(kSide) * kColourStride);
        uint32_t seed = 1;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                seed = seed * 1103515245 + 12345;
                // The top three bits of the generator's state, so the grain runs from 0 to 7.
                const int grain = int(seed >> 29);
                uint8_t* p = &b[size_t(y) * kColourStride + size_t(x) * 3];
                // At x = 300, y = 100 and grain 4 the three bytes are 152, 52 and 104.
                p[0] = uint8_t((x + grain) / 2);
                p[1] = uint8_t((y + grain) / 2);
                p[2] = uint8_t((x + y) / 4 + grain);
            }
        return b;
    }();
    return band;
}

// The values travel through Arg as plain integers and are cast back from state.range(0), so they
// also appear in the benchmark names as /0, /1 and /2.
enum MonoContent { lineArt, allWhite, checkerboard };

// allWhite matches neither branch and keeps the zero fill. In lineArt the first match wins: row 40
// is solid 0xFF, row 5 has 0x18 at byte 9, and row 8 has 0x7E at byte 22, since 8 / 8 + 22 = 23.
std::vector<uint8_t> MonoBand(MonoContent content) {
    std::vector<uint8_t> b(size_t(kSide) * kMonoStride, 0);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t i = 0; i < kMonoStride; ++i) {
            uint8_t& byte = b[size_t(y) * kMonoStride + size_t(i)];
            if (content == checkerboard)
                byte = (y & 1) ? 0xAA : 0x55;
            else if (content == lineArt)
                // Strokes a few pixels wide and a frame, as a traced drawing has them.
                byte = (y % 40 < 3) ? 0xFF : (i % 9 == 0 ? 0x18 : (y / 8 + i) % 23 == 0 ? 0x7E : 0x00);
        }
    return b;
}

// One cursor serves both directions, so it must go back to 0 between writing and reading.
struct PngIo {
    std::vector<uint8_t> block;
    size_t nOffset = 0;
};

void Write(png_structp png, png_bytep pData, png_size_t n) {
    auto* pIo = static_cast<PngIo*>(png_get_io_ptr(png));
    // The block grows only when a write passes its end, so nOffset, not the block's size, tells
    // how much has been written.
    if (pIo->block.size() < pIo->nOffset + n)
        pIo->block.resize(pIo->nOffset + n);
    std::memcpy(pIo->block.data() + pIo->nOffset, pData, n);
    pIo->nOffset += n;
}
// Memory needs no flushing, but with a null function libpng would fall back on its own, which
// takes the io pointer for a FILE*.
void Flush(png_structp) {}
void Read(png_structp png, png_bytep pData, png_size_t n) {
    auto* pIo = static_cast<PngIo*>(png_get_io_ptr(png));
    std::memcpy(pData, pIo->block.data() + pIo->nOffset, n);
    pIo->nOffset += n;
}

bool DirectEncode(PngIo& io, const uint8_t* pRows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this one branch frees the structures for
    // any call below that fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &io, Write, Flush);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are handed over blue first; libpng swaps them to the RGB order the header declares.
    png_set_bgr(png);
    // The cast does not expose the shared band to change: libpng copies each row into its own
    // buffer before transforming it.
    for (int32_t r = 0; r < kSide; ++r)
        png_write_row(png, const_cast<png_bytep>(pRows + size_t(r) * kColourStride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Rows land kColourStride apart for kSide rows whatever the header says, so the stream must come
// from DirectEncode.
bool DirectDecode(PngIo& io, uint8_t* pRows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &io, Read);
    png_read_info(png, info);
    png_set_bgr(png);
    for (int32_t r = 0; r < kSide; ++r)
        png_read_row(png, pRows + size_t(r) * kColourStride, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_PngCodecEncodeDecode(benchmark::State& state) {
    const std::vector<uint8_t>& band = PhotoBand();
    std::vector<uint8_t> back(band.size());
    for (auto _ : state) {
        // Constructed inside the timed loop, as the direct benchmark creates its libpng structures
        // on every pass.
        CPngCodec codec(CPngCodec::kTrueColour);
        std::vector<uint8_t> stream(codec.MaxEncodedSize(kSide, kColourStride));
        const size_t n = codec.Encode(stream, band.data(), kSide, kSide, kColourStride);
        // Encode's result is the stream length that Decode needs, and 0 counts as failure.
        if (!n || !codec.Decode(back.data(), stream.data(), kSide, kSide, kColourStride, n))
            throw std::runtime_error("PNG band failed");
        benchmark::DoNotOptimize(back.data());
    }
}

void BM_PngDirectEncodeDecode(benchmark::State& state) {
    const std::vector<uint8_t>& band = PhotoBand();
    std::vector<uint8_t> back(band.size());
    for (auto _ : state) {
        PngIo io;
        // Room for the raw 786,432 bytes and 512 more, so that Write seldom, if ever, has to
        // reallocate during the measurement.
        io.block.resize(band.size() + 512);
        if (!DirectEncode(io, band.data()))
            throw std::runtime_error("libpng write failed");
        // Rewinds to the signature; without this the read would begin behind the data just
        // written.
        io.nOffset = 0;
        if (!DirectDecode(io, back.data()))
            throw std::runtime_error("libpng read failed");
        benchmark::DoNotOptimize(back.data());
    }
}

void BM_RowCodecEncodeDecode(benchmark::State& state) {
    const std::vector<uint8_t> band = MonoBand(MonoContent(state.range(0)));
    std::vector<uint8_t> back(band.size());
    // The store's block is allotted once per band; the codec's work is what is measured.
    std::vector<uint8_t> stream(CRowCodec().MaxEncodedSize(kSide, kMonoStride) + 5);
    for (auto _ : state) {
        CRowCodec codec;
        const size_t n = codec.Encode(stream, band.data(), kSide, kSide, kMonoStride);
        if (!n || !codec.Decode(back.data(), stream.data(), kSide, kSide, kMonoStride, n))
            throw std::runtime_error("row codec failed");
        benchmark::DoNotOptimize(back.data());
    }
}

// The floor for the row codec: 512 copies of 64 bytes, one way only, where the codec both encodes
// and decodes.
void BM_MemcpyRows(benchmark::State& state) {
    const std::vector<uint8_t> band = MonoBand(lineArt);
    std::vector<uint8_t> back(band.size());
    for (auto _ : state) {
        for (int32_t r = 0; r < kSide; ++r)
            std::memcpy(&back[size_t(r) * kMonoStride], &band[size_t(r) * kMonoStride], kMonoStride);
        benchmark::DoNotOptimize(back.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the copies.
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_PngCodecEncodeDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDirectEncodeDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowCodecEncodeDecode)
    ->Arg(lineArt)
    ->Arg(allWhite)
    ->Arg(checkerboard)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyRows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
