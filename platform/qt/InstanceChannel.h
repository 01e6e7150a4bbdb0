#pragma once
// The hand-over between two starts of a program, on a local socket in the user's run-time folder
// (named by LocalSocketName, so that a folder path too long for a socket address still meets).
// The running instance listens; a later start connects, which activates the running one, and may
// send one copy-data record before it disconnects. Connections of other users are refused, and a
// later start sends nothing to a listener of another user.

#include "platform/CopyData.h"

#include <QLocalServer>
#include <filesystem>
#include <functional>
#include <optional>

class CInstanceChannel {
public:
    CInstanceChannel(std::function<void()> onActivate, std::function<void(const CCopyData&)> onCopyData);

    // Listens on the socket file. A file left there is taken over: the caller holds the instance
    // lock, so it can only be the stale socket of an instance that crashed. A failure is reported
    // on standard error with the path and the reason; the program then runs on as a lone instance.
    bool Listen(const std::filesystem::path& socketFile);

private:
    void Accept();

    QLocalServer m_server;
    std::function<void()> m_onActivate;
    std::function<void(const CCopyData&)> m_onCopyData;
};

// Connects to the instance that listens on the socket file and sends it the record (none only
// activates it). False when no instance listens there.
bool SendToInstance(const std::filesystem::path& socketFile, const std::optional<CCopyData>& record);
