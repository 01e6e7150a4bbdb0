/*
 * Starts a program through two forks and reports whether its exec succeeded. The grandchild
 * becomes the program, the middle process exits at once, and the caller waits for that one only.
 * The caller then reads the pipe, which brings either an errno from one of the children or a plain
 * end of file.
 */
#include "platform/DetachedStart.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool WriteAll(int fd, const void* pData, size_t nBytes) {
    const auto* pBytes = static_cast<const char*>(pData);
    while (nBytes > 0) {
        const ssize_t nWritten = ::write(fd, pBytes, nBytes);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pBytes += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
    }
    return true;
}

// In the grandchild, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecOrReport(const char* pszProgram, char* const* argv, int reportFd) {
    // The signal mask and ignored signals survive an exec, so both are reset here; otherwise the
    // program would inherit them from the caller.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int nSignal = 1; nSignal < NSIG; ++nSignal)
        sigaction(nSignal, &byDefault, nullptr);
    setsid();
    execve(pszProgram, argv, environ);
    // Saved at once, since the write may change errno.
    const int error = errno;
    WriteAll(reportFd, &error, sizeof error);
    _exit(127);
}

} // namespace

// A middle process starts the program and ends at once: the program is then the system's child,
// and the middle one is reaped here. A pipe that closes on exec carries a failed exec's errno back.
int StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::string programText = program.string();
    // Built before the fork, because allocating memory in the child is not async-signal-safe;
    // execve also wants writable strings.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.push_back(programText.data());
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (middle == 0) {
        ::close(report[0]);
        const pid_t program = ::fork();
        if (program == 0)
            ExecOrReport(programText.c_str(), argv.data(), report[1]);
        if (program < 0) {
            const int error = errno;
            WriteAll(report[1], &error, sizeof error);
        }
        // Skips the exit handlers and the flushing of stdio buffers, which belong to the caller.
        _exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t nRead;
    // The read ends without data once the exec has closed the last write end, so it waits until
    // the start is decided.
    do {
        nRead = ::read(report[0], &error, sizeof error);
    } while (nRead < 0 && errno == EINTR);
    ::close(report[0]);
    if (nRead == static_cast<ssize_t>(sizeof error))
        return error;
    // No bytes mean that the exec succeeded; a failed read or a partial errno becomes EIO.
    return nRead == 0 ? 0 : EIO;
}
