#pragma once
// A device on a loopback port for the private scheduler's socket queue: a child process that takes
// each connection into a file of its own, so that a test sees how many connections came and exactly
// what each brought.

#include "platform/tests/TestChild.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <vector>

class CLoopbackListener {
public:
    CLoopbackListener() = default;
    CLoopbackListener(const CLoopbackListener&) = delete;
    CLoopbackListener& operator=(const CLoopbackListener&) = delete;
    ~CLoopbackListener() { Stop(); }

    // Listens on a free loopback port; each connection lands in folder/conn-<n>. With nCloseAfter
    // set, every connection is reset once that many bytes have come, like a device that drops off.
    bool Start(const std::filesystem::path& folder, size_t nCloseAfter = std::numeric_limits<size_t>::max()) {
        m_folder = folder;
        std::filesystem::create_directories(folder);
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(fd);
            return false;
        }
        m_nPort = ntohs(address.sin_port);
        m_pid = ForkTestChild();
        if (m_pid == 0)
            Serve(fd, nCloseAfter);
        close(fd);
        return m_pid > 0;
    }

    void Stop() {
        StopTestChild(m_pid);
        m_pid = -1;
    }

    int Port() const { return m_nPort; }
    std::string DeviceUri() const { return "socket://127.0.0.1:" + std::to_string(m_nPort); }

    // What each connection brought, in the order they came.
    std::vector<std::string> Connections() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            files.push_back(entry.path());
        std::ranges::sort(files);
        std::vector<std::string> received;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            received.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return received;
    }

private:
    [[noreturn]] void Serve(int fd, size_t nCloseAfter) const {
        for (int n = 1;; ++n) {
            const int connection = accept(fd, nullptr, nullptr);
            if (connection < 0)
                _exit(errno == EINTR ? 0 : 1);
            char name[32];
            snprintf(name, sizeof name, "conn-%04d", n);
            const int out = open((m_folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            char buf[65536];
            size_t nTotal = 0;
            for (;;) {
                const size_t nWant = std::min(sizeof buf, nCloseAfter - nTotal);
                const ssize_t nRead = read(connection, buf, nWant);
                if (nRead <= 0)
                    break;
                if (write(out, buf, static_cast<size_t>(nRead)) != nRead)
                    _exit(1);
                nTotal += static_cast<size_t>(nRead);
                if (nTotal == nCloseAfter) {
                    const linger reset{1, 0}; // a reset, not an orderly end: the sender's writes fail
                    setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    break;
                }
            }
            // The file is complete before the sender can see the end of the connection.
            close(out);
            close(connection);
        }
    }

    std::filesystem::path m_folder;
    int m_nPort = 0;
    pid_t m_pid = -1;
};
