// A cold folder scan of the thumbnail browser: 500 designs, each holding one image of its own (a
// third each 1-bit BMP 2400 x 1800, grey TIFF 800 x 600 and colour JPEG 640 x 480, made by
// ImageMagick when the benchmark starts), to the last item listed, against ImageMagick's mogrify
// making 88 x 88 PNG thumbnails of the same 500 images in the same run; and the warm visit after.
#include "bench/WidgetBenchmarkMain.h"
#include "document/DocumentFile.h"
#include "document/ImagePlacement.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/RasterImage.h"
#include "view/BrowseDoc.h"
#include "view/ThumbnailCache.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDesigns = 500;

// The images and the designs, made once outside the timing.
class CFolders {
public:
    CFolders() {
        // ImageMagick shares the machine's cores as the scan does: four.
        setenv("MAGICK_THREAD_LIMIT", "4", 1);
        std::filesystem::create_directories(Images());
        std::filesystem::create_directories(Designs());
        MakeImages(166, "bmp",
                   {"-size", "2400x1800", "pattern:checkerboard", "-monochrome", "-type", "bilevel"},
                   "BMP3:");
        MakeImages(167, "tif", {"-size", "800x600", "gradient:", "-colorspace", "Gray", "-depth", "8"}, "");
        MakeImages(167, "jpg", {"-size", "640x480", "gradient:red-blue"}, "");
        CFakeDocumentHost host;
        for (const std::string& strImage : m_images) {
            CKELMORNDoc doc(host);
            int32_t nDpi = 0;
            std::unique_ptr<CRasterImage> pImage = doc.LoadImageFile(strImage, &nDpi);
            if (!pImage || !PlaceImage(doc, std::move(pImage), nDpi, {10, 10}))
                throw std::runtime_error("cannot place " + strImage);
            const std::string strDesign =
                (Designs() / (std::filesystem::path(strImage).stem().string() + ".zvd")).string();
            if (SaveDocument(strDesign, doc.m_layers, doc.m_page, doc.m_jobSettings) != DocSaveResult::saved)
                throw std::runtime_error("cannot save " + strDesign);
        }
    }

    std::filesystem::path Images() const { return m_dir.Path() / "images"; }
    std::filesystem::path Designs() const { return m_dir.Path() / "designs"; }
    const std::vector<std::string>& ImagePaths() const { return m_images; }
    std::filesystem::path Scratch(const std::string& strName) const { return m_dir.Path() / strName; }

private:
    // Images of one kind: ImageMagick makes the first, the others are its copies.
    void MakeImages(int nCount, const std::string& strExtension, std::vector<std::string> args,
                    const std::string& strPrefix) {
        const int nFirst = static_cast<int>(m_images.size());
        const std::string strFirst =
            (Images() / ("image" + std::to_string(nFirst) + "." + strExtension)).string();
        args.insert(args.begin(), "convert");
        args.push_back(strPrefix + strFirst);
        if (RunTool(args).m_nExitCode != 0)
            throw std::runtime_error("ImageMagick failed (installed?)");
        m_images.push_back(strFirst);
        for (int i = 1; i < nCount; ++i) {
            const std::string strCopy =
                (Images() / ("image" + std::to_string(nFirst + i) + "." + strExtension)).string();
            std::filesystem::copy_file(strFirst, strCopy);
            m_images.push_back(strCopy);
        }
    }

    CTempDir m_dir;
    std::vector<std::string> m_images;
};

const CFolders& Folders() {
    static const CFolders folders;
    return folders;
}

// Seconds from the open to the last item listed.
double ScanSeconds(CBrowseDoc& doc, const std::filesystem::path& folder) {
    QElapsedTimer timer;
    timer.start();
    doc.OnOpenDocument(folder);
    while (doc.IsBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double dSeconds = timer.nsecsElapsed() / 1e9;
    if (doc.GetItemCount() != kDesigns)
        throw std::runtime_error("the scan listed " + std::to_string(doc.GetItemCount()) + " designs");
    return dSeconds;
}

double MogrifySeconds(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    std::vector<std::string> args{"mogrify", "-path", out.string(), "-format", "png", "-thumbnail", "88x88"};
    args.insert(args.end(), Folders().ImagePaths().begin(), Folders().ImagePaths().end());
    QElapsedTimer timer;
    timer.start();
    if (RunTool(args).m_nExitCode != 0)
        throw std::runtime_error("mogrify failed");
    return timer.nsecsElapsed() / 1e9;
}

void BM_ColdScanAgainstMogrify(benchmark::State& state) {
    const CFolders& folders = Folders();
    int nRun = 0;
    for (auto _ : state) {
        const std::string strRun = std::to_string(nRun++);
        const double dMogrify = MogrifySeconds(folders.Scratch("mogrify" + strRun));
        CBrowseDoc doc;
        doc.SetCache(std::make_unique<CThumbnailCache>(folders.Scratch("cache" + strRun)));
        const double dCold = ScanSeconds(doc, folders.Designs());
        const double dWarm = ScanSeconds(doc, folders.Designs());
        state.SetIterationTime(dCold);
        state.counters["mogrify_s"] = dMogrify;
        state.counters["cold_s"] = dCold;
        state.counters["warm_s"] = dWarm;
        state.counters["cold_per_mogrify"] = dCold / dMogrify;
        state.counters["warm_per_cold"] = dWarm / dCold;
    }
}
BENCHMARK(BM_ColdScanAgainstMogrify)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

VOLTARI_WIDGET_BENCHMARK_MAIN()
