#pragma once
// Listening on and connecting to a socket file of the suite at its address (LocalSocketName): the
// file itself, or the abstract name of a path too long for a socket address.

#include "platform/LocalSocketName.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <filesystem>

// A socket file left there is taken over: only a program that ended can have left it. False, with
// the reason in the server's error, when it cannot listen.
bool ListenOnSocketFile(QLocalServer& server, const std::filesystem::path& socketFile);
// Starts connecting to the socket file.
void ConnectToSocketFile(QLocalSocket& socket, const std::filesystem::path& socketFile);
