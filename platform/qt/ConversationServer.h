#pragma once
// The server side of a conversation: it listens on a local socket file (an empty file stands for an
// abstract socket of a path too long for a socket address) and holds one conversation
// at a time. A client of another user is dropped; while a conversation is open every further
// client is refused. The client's pokes and advise starts and stops go to the callbacks, whose
// answers are sent back; PostAdvise sends data on an item the client has started an advise on.
// The client's close ends the conversation.

#include "platform/qt/ConversationLink.h"

#include <QLocalServer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct CConversationCallbacks {
    // Whether a conversation on the service and topic is accepted.
    std::function<bool(const std::string& strService, const std::string& strTopic)> m_onConnect;
    // The accepted conversation is open.
    std::function<void()> m_onConnected;
    // Whether the poke was processed.
    std::function<bool(const std::string& strItem, uint32_t nFormat, const std::vector<uint8_t>& data)>
        m_onPoke;
    // Whether the advise on the item may start (true) or stop (false).
    std::function<bool(bool bStart, const std::string& strItem, uint32_t nFormat)> m_onAdvise;
    std::function<void()> m_onDisconnected;
};

class CConversationServer {
public:
    explicit CConversationServer(CConversationCallbacks callbacks);
    CConversationServer(const CConversationServer&) = delete;
    CConversationServer& operator=(const CConversationServer&) = delete;
    // Ends the conversation and removes the socket's file.
    ~CConversationServer();

    bool Listen(const std::filesystem::path& socketFile);
    bool IsConnected() const { return m_pConversation != nullptr; }
    // Whether the client has an advise going on the item and format.
    bool IsAdvising(const std::string& strItem, uint32_t nFormat) const {
        return m_advises.contains({strItem, nFormat});
    }
    // Sends the data to the client when it has an advise on the item and format, and waits until
    // it has gone; false when there is none or it could not go within the time.
    bool PostAdvise(const std::string& strItem, uint32_t nFormat, std::span<const uint8_t> data,
                    int nFlushTimeoutMs);

private:
    void Accept();
    void OnGuestFrame(CConversationLink* pLink, const CConversationFrame& frame);
    void OnConversationFrame(const CConversationFrame& frame);
    void Reply(CConversationLink& link, ConversationKind nKind, bool bYes);
    // The link leaves at the next turn of the event loop: its own callback may be running.
    std::unique_ptr<CConversationLink> TakeGuest(CConversationLink* pLink);
    void Retire(std::unique_ptr<CConversationLink> pLink);

    CConversationCallbacks m_callbacks;
    QLocalServer m_server;
    std::filesystem::path m_socketFile;
    // Connected, not yet in a conversation.
    std::vector<std::unique_ptr<CConversationLink>> m_guests;
    std::unique_ptr<CConversationLink> m_pConversation;
    std::set<std::pair<std::string, uint32_t>> m_advises;
    std::vector<std::unique_ptr<CConversationLink>> m_retired;
};
