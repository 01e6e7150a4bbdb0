#pragma once
// Child processes of a test: started so that they die with the test, stopped by their process id.

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// fork() for a child of the test: it gets a process group of its own (so that whatever it starts
// can be stopped with it) and is ended when the test process dies, even by a crash.
inline pid_t ForkTestChild() {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) // the test died before the request took hold
            _exit(127);
    }
    return pid;
}

// Ends a child started by ForkTestChild and everything left in its group, then reaps it.
inline void StopTestChild(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    siginfo_t info{};
    for (int i = 0; i < 100; ++i) { // at most about five seconds for an orderly end
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            break;
        const timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
    }
    // The child is still unreaped, so its group id cannot have passed to anyone else.
    kill(-pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}
