#include "platform/ProcessWait.h"

namespace {

// How long one look blocks: short enough that the interface answers at once to the eye.
constexpr int kLookMs = 30;

} // namespace

CProcessExit WaitPumping(CChildProcess& process, const std::function<void()>& pump,
                         const std::function<bool()>& abortRequested) {
    while (!process.HasEnded()) {
        pump();
        if (abortRequested()) {
            process.Kill();
            break;
        }
        process.WaitForEnd(kLookMs);
    }
    return process.Exit();
}
