// One Move step of the text tool with a text of 255 characters following the pointer, against one
// build of the same text's outlines: the step erases and draws the text once each.
#include "bench/BenchDesign.h"
#include "bench/WidgetBenchmarkMain.h"
#include "model/TextObject.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>

namespace {

// Record supplies the text, face and size to both benchmarks, so the step and the plain build
// handle the same outlines. The move benchmark begins a text through the view once, then sends it
// Move events in the timed loop; the other calls BuildOutlines directly on an object of its own.
// Each reports its number of outline points, by which the two runs can be compared.
constexpr size_t kCharacters = CTextObject::kMaxTextBytes;

std::string Characters() {
    const std::string strSample = "The quick brown fox jumps over the lazy dog 0123456789. ";
    std::string text;
    // The sample has 56 characters, so five copies give 280, which resize cuts to the 255 wanted.
    // It is plain ASCII, so the cut can't split a multi-byte character.
    while (text.size() < kCharacters)
        text += strSample;
    text.resize(kCharacters);
    return text;
}

CTextSettings Record() {
    CTextSettings record;
    record.m_strText = Characters();
    record.m_strFaceName = "DejaVu Sans";
    record.m_dWidth = 3.0;
    record.m_dHeight = 6.0;
    return record;
}

void BM_TextMoveStep(benchmark::State& state) {
    CBenchDesign design;
    CKELMORNDoc& doc = design.m_doc;
    CKELMORNView& view = design.m_view;
    view.m_textRecord = Record();
    // Answers true at once and leaves the settings as they are, so no dialog waits for input and
    // the text keeps the values of Record.
    view.m_pfnRunTextSettingsDialog = [](CTextSettings&, bool, bool, CTextDiffers*) { return true; };
    doc.m_nToolMode = tmText;
    if (!view.BeginCreation(20000, 100000))
        throw std::runtime_error("the text did not begin");
    view.ClearFeedback();
    int nStep = 0;
    for (auto _ : state) {
        ++nStep;
        // The x coordinate alternates between 25000 on odd steps and 20000 on even ones. As
        // creation began at 20000, even the first step has a real distance to move.
        view.DispatchToolEvent(0, 20000 + (nStep % 2) * 5000, 100000, teMove);
    }
    const auto& text = static_cast<const CTextObject&>(*doc.m_selection.m_objects.at(0));
    state.counters["points"] = static_cast<double>(text.GetOutlinePoints().size());
}
BENCHMARK(BM_TextMoveStep)->Unit(benchmark::kMicrosecond);

void BM_TextBuildOutlines(benchmark::State& state) {
    const CTextSettings record = Record();
    CTextObject text;
    text.m_dWidth = record.m_dWidth;
    text.m_dHeight = record.m_dHeight;
    text.m_dWidthFactor = 1.0;
    text.SetFaceName(record.m_strFaceName);
    text.SetText(record.m_strText);
    for (auto _ : state) {
        text.BuildOutlines();
        benchmark::DoNotOptimize(text.GetOutlinePoints().data());
    }
    // Checked after the loop to stay out of the timing: without outlines the measured time would
    // say nothing about building them.
    if (text.GetOutlinePoints().empty())
        throw std::runtime_error("no outlines: is DejaVu Sans installed?");
    state.counters["points"] = static_cast<double>(text.GetOutlinePoints().size());
}
BENCHMARK(BM_TextBuildOutlines)->Unit(benchmark::kMicrosecond);

} // namespace

VOLTARI_WIDGET_BENCHMARK_MAIN()
