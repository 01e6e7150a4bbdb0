#pragma once
// The client side of a conversation: it connects to a server's socket file (or to the first one of
// a folder that accepts), opens the conversation on a service and topic, and sends pokes and
// advise starts and stops, each waiting for its answer while the interface's events go on being
// handled. Advise data from the server goes to a callback, whose answer is sent back. The server's
// close ends the conversation.

#include "platform/qt/ConversationLink.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ConversationReply { yes, no, unanswered };

class CConversationClient {
public:
    static constexpr int kTimeoutMs = 3000;

    CConversationClient() = default;
    CConversationClient(const CConversationClient&) = delete;
    CConversationClient& operator=(const CConversationClient&) = delete;
    ~CConversationClient();

    // True when a server of this user listens there and accepts the conversation.
    bool Connect(const std::filesystem::path& socketFile, const std::string& strService,
                 const std::string& strTopic);
    // Tries the folder's sockets in the order of their names and keeps the first conversation
    // accepted; that socket's path, or nothing.
    std::optional<std::filesystem::path> ConnectAny(const std::filesystem::path& folder,
                                                    const std::string& strService,
                                                    const std::string& strTopic);
    bool IsConnected() const { return m_pLink && m_pLink->IsOpen(); }

    ConversationReply Poke(const std::string& strItem, uint32_t nFormat, std::span<const uint8_t> data);
    ConversationReply AdviseStart(const std::string& strItem, uint32_t nFormat);
    ConversationReply AdviseStop(const std::string& strItem, uint32_t nFormat);
    // Ends the conversation; the disconnect callback does not run.
    void Disconnect();

    // Whether the server's advise data was taken.
    std::function<bool(const std::string& strItem, uint32_t nFormat, const std::vector<uint8_t>& data)>
        m_onAdviseData;
    // The server closed the conversation it had accepted.
    std::function<void()> m_onDisconnected;
    // How long a transaction waits for its answer.
    int m_nTimeoutMs = kTimeoutMs;

private:
    ConversationReply Transact(const CConversationFrame& request, ConversationKind nReplyKind);
    void OnFrame(const CConversationFrame& frame);
    void OnClosed();

    std::unique_ptr<CConversationLink> m_pLink;
    // The server accepted the conversation.
    bool m_bOpen = false;
    std::optional<ConversationKind> m_awaited;
    std::optional<bool> m_reply;
};
