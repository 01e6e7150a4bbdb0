#include "platform/ProgressSink.h"

#include "platform/HeadlessProgressSink.h"

namespace {

CProgressSink* g_pInstalledSink = nullptr;

} // namespace

CProgressSink& CurrentProgressSink() {
    static CHeadlessProgressSink headless;
    return g_pInstalledSink ? *g_pInstalledSink : headless;
}

CProgressSink* InstallProgressSink(CProgressSink* pSink) {
    CProgressSink* pPrevious = g_pInstalledSink;
    g_pInstalledSink = pSink;
    return pPrevious;
}
