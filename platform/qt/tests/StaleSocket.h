#pragma once
// What an instance that crashed leaves behind: a socket file that nobody listens on.

#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

inline bool LeaveStaleSocket(const std::filesystem::path& file) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bBound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bBound;
}
