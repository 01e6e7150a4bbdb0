#pragma once
// A display of its own for one test: an X server that draws into memory, on the first free display
// number, which the server itself picks and reports.

#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <unistd.h>

class CVirtualDisplay {
public:
    CVirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // Only the end that the server writes its number to is passed on to it.
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const bool bStarted =
            m_server.Start("/usr/bin/Xvfb", {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                             "1280x800x24", "-nolisten", "tcp"});
        close(fds[1]);
        if (bStarted)
            m_strName = ReadNumber(fds[0]);
        close(fds[0]);
    }
    // Ended by a signal it handles, so that it takes its lock file and socket along: a server
    // killed outright leaves them in /tmp for the next one to find.
    ~CVirtualDisplay() {
        if (m_server.Id() > 0 && !m_server.HasEnded()) {
            kill(m_server.Id(), SIGTERM);
            m_server.WaitForEnd(5000);
        }
    }
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    // ":<number>" once the server accepts clients; empty when it could not start.
    const std::string& Name() const { return m_strName; }

private:
    // The server writes its number and a line end once it is ready; the pipe ends without it when
    // the server gives up.
    static std::string ReadNumber(int fd) {
        std::string strNumber;
        pollfd ready{fd, POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 30000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            strNumber += c;
        return c == '\n' && !strNumber.empty() ? ":" + strNumber : std::string();
    }

    CChildProcess m_server;
    std::string m_strName;
};
