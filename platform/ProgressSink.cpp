#include "platform/ProgressSink.h"

#include "platform/HeadlessProgressSink.h"

namespace {

// Each thread has its own: a worker's stop must not reach the interface's loads, nor the other way.
thread_local CProgressSink* t_pInstalledSink = nullptr;

} // namespace

CProgressSink& CurrentProgressSink() {
    static CHeadlessProgressSink headless;
    return t_pInstalledSink ? *t_pInstalledSink : headless;
}

CProgressSink* InstallProgressSink(CProgressSink* pSink) {
    CProgressSink* pPrevious = t_pInstalledSink;
    t_pInstalledSink = pSink;
    return pPrevious;
}
