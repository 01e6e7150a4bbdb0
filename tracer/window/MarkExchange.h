#pragma once
// mark's side of the exchange with the design program: the conversation server on a socket of its
// own in the user's run-time folder, the image that a poke hands over in a shared block, and the
// result file's path that goes back as advise data. The design program's close of the
// conversation is its end.

#include "platform/qt/ConversationServer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mark {

class CMarkExchange {
public:
    // The longest result path the design program takes.
    static constexpr size_t kMaxResultPath = 260;

    // onImage runs when a poke has brought an image, which then waits to be taken.
    explicit CMarkExchange(std::function<void()> onImage);

    // Listens on the socket UserRuntimeFolder("TRACELOOM")/<process id>; false when it cannot.
    bool Start();
    const std::filesystem::path& SocketFile() const { return m_socketFile; }
    // Whether the design program waits for a result path: it has started its advise on it.
    bool IsAwaitingResult() const;
    // The bitmap the last poke brought; the next poke's replaces one not taken yet.
    std::optional<std::vector<uint8_t>> TakePendingImage();
    // Sends the path, zero-terminated, to the design program and waits until it has gone; false
    // for a path longer than the design program takes, without a conversation or when it could
    // not go.
    bool SendResultPath(const std::string& strPath);

private:
    bool OnPoke(const std::vector<uint8_t>& data);

    std::function<void()> m_onImage;
    std::filesystem::path m_socketFile;
    std::optional<std::vector<uint8_t>> m_pendingImage;
    CConversationServer m_server;
};

} // namespace mark
