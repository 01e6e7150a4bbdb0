// Building and flattening the glyph contours of a 1,000-character text (the font is made once and
// kept by the font cache, as it is between two draws of the same text).
#include "model/TextObject.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

std::string Characters(size_t nCount) {
    const std::string strSample = "The quick brown fox jumps over the lazy dog 0123456789. ";
    std::string text;
    while (text.size() < nCount) {
        text += strSample;
    }
    text.resize(nCount);
    return text;
}

void BM_TextOutlines(benchmark::State& state) {
    constexpr size_t kCharacters = 1000;
    CTextObject text;
    text.m_dWidth = 5.0;
    text.m_dHeight = 10.0;
    text.m_dWidthFactor = 1.0;
    text.SetFaceName("DejaVu Sans");
    // Longer than one stored field holds, which only the writer refuses; the outlines are built
    // the same way.
    text.m_strText = Characters(kCharacters);
    text.m_nCharCount = static_cast<int32_t>(kCharacters);
    for (auto _ : state) {
        text.BuildOutlines();
        benchmark::DoNotOptimize(text.GetOutlinePoints().data());
    }
    if (text.GetOutlinePoints().empty()) {
        throw std::runtime_error("no outlines: is DejaVu Sans installed?");
    }
    state.counters["points"] = static_cast<double>(text.GetOutlinePoints().size());
    state.counters["contours"] = static_cast<double>(text.GetContourSizes().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCharacters));
}
BENCHMARK(BM_TextOutlines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
