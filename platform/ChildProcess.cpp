/*
 * Starts, watches and reaps one child process at a time. A positive m_pid marks a child not yet
 * waited for; HasEnded and Kill wait for it, and both lead to Forget, after which Start may be
 * used again. The process descriptor only lets WaitForEnd sleep until the end, while the exit
 * status comes from waitpid.
 */
#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CChildProcess::~CChildProcess() {
    if (m_pid > 0)
        Kill();
}

bool CChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args) {
    if (m_pid > 0)
        return false;
    std::string programText = program.string();
    std::vector<char*> argv;
    argv.push_back(programText.data());
    // argv points into these copies and into programText, so neither may change or go away before
    // the spawn call.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The program starts with default signal handling and nothing blocked, whatever this process set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, programText.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);

    m_exit = CProcessExit{};
    if (error != 0)
        return false;
    m_pid = pid;
    m_pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

bool CChildProcess::HasEnded() {
    if (m_pid <= 0)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    if (result == m_pid) {
        Reaped(status);
    } else {
        // Reaped elsewhere: how it ended is unknown, which is no success.
        m_exit.m_end = ProcessEnd::crashed;
        Forget();
    }
    return true;
}

bool CChildProcess::WaitForEnd(int timeoutMs) {
    if (HasEnded())
        return true;
    // Without a descriptor the whole timeout is slept through, even if the program ends early:
    // 1500 ms becomes 1 s and 500000000 ns.
    if (m_pidFd >= 0) {
        pollfd entry{m_pidFd, POLLIN, 0};
        poll(&entry, 1, timeoutMs);
    } else {
        const timespec pause{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    }
    return HasEnded();
}

void CChildProcess::Kill() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    // This wait blocks, which is short after SIGKILL, and it keeps the child from staying behind
    // as a zombie.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_exit.m_end = ProcessEnd::aborted;
    Forget();
}

void CChildProcess::Reaped(int status) {
    if (WIFEXITED(status)) {
        m_exit.m_end = ProcessEnd::exited;
        m_exit.m_nExitCode = WEXITSTATUS(status);
    } else {
        m_exit.m_end = ProcessEnd::crashed;
    }
    Forget();
}

// A reaped process id may be given to a new process, so it is dropped here and a later Kill cannot
// hit a stranger.
void CChildProcess::Forget() {
    if (m_pidFd >= 0)
        close(m_pidFd);
    m_pidFd = -1;
    m_pid = -1;
}
