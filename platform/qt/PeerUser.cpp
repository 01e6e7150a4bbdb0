/*
 * Asks the kernel for the user id of the socket's peer and compares it with this process's; a
 * failed query gives false.
 */
#include "platform/qt/PeerUser.h"

#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

bool IsOwnUserPeer(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &size) == 0 &&
           credentials.uid == getuid();
}
