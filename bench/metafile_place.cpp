// The press of the metafile tool that puts down a picture of 100,000 records with its 10,000 cut
// lines (conversion, pens switched off, one group, one commit), against pasting and committing the
// same 10,001 objects; the press should cost at most twice the paste.
#include "bench/CutLinePicture.h"
#include "bench/PlacementBench.h"
#include "bench/WidgetBenchmarkMain.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>

namespace {

constexpr size_t kPlacedObjects = kCutLinePictureCutLines + 1;

const std::string& PictureFile() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        const std::string strFile = dir.File("cut-lines.emf");
        const std::vector<uint8_t> bytes = CutLinePictureBytes();
        std::ofstream(strFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return strFile;
    }();
    return strPath;
}

// The design with the picture waiting to be put down.
std::unique_ptr<CBenchDesign> PendingDesign() {
    auto pDesign = std::make_unique<CBenchDesign>();
    pDesign->m_view.InsertMetafileFile(PictureFile());
    return pDesign;
}

void BM_PressPutsThePictureDown(benchmark::State& state) {
    MeasurePress(state, PendingDesign, kPlacedObjects, "the picture and its cut lines were not put down");
}

void BM_PasteAndCommit(benchmark::State& state) {
    MeasurePasteAndCommit(state, PendingDesign, kPlacedObjects);
}

} // namespace

BENCHMARK(BM_PressPutsThePictureDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAndCommit)->Unit(benchmark::kMillisecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
