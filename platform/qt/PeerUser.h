#pragma once
// Whether the program at a local socket's other end runs as this process's user.

class QLocalSocket;

bool IsOwnUserPeer(const QLocalSocket& socket);
