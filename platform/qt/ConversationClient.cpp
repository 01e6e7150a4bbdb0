/*
 * Runs each request as a blocking call on top of asynchronous frames. Transact sends a frame,
 * notes the reply kind it expects and pumps events until OnFrame stores the answer, the link
 * closes or the time runs out. Because events go on during the wait, callbacks can run inside a
 * request, and m_awaited keeps a second request from starting there. Advise data takes its own way
 * through OnFrame to the callback and back.
 */
#include "platform/qt/ConversationClient.h"

#include "platform/qt/EventPump.h"
#include "platform/qt/LocalSocketFile.h"
#include "platform/qt/PeerUser.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

CConversationFrame ItemFrame(ConversationKind nKind, const std::string& strItem, uint32_t nFormat) {
    CConversationFrame frame;
    frame.m_nKind = nKind;
    frame.m_nValue = nFormat;
    frame.m_strName = strItem;
    return frame;
}

} // namespace

CConversationClient::~CConversationClient() = default;

bool CConversationClient::Connect(const std::filesystem::path& socketFile, const std::string& strService,
                                  const std::string& strTopic) {
    // An earlier conversation is dropped first, and stays dropped even if this attempt fails.
    Disconnect();
    auto* pSocket = new QLocalSocket;
    ConnectToSocketFile(*pSocket, socketFile);
    PumpEventsUntil([pSocket] { return pSocket->state() != QLocalSocket::ConnectingState; }, m_nTimeoutMs);
    // Until the link takes the socket over, this function owns it and must dispose of it on
    // failure.
    if (pSocket->state() != QLocalSocket::ConnectedState || !IsOwnUserPeer(*pSocket)) {
        pSocket->abort();
        pSocket->deleteLater();
        return false;
    }
    m_pLink = std::make_unique<CConversationLink>(pSocket);
    // The callbacks must be in place before the request goes out, since the reply arrives through
    // OnFrame.
    m_pLink->m_onFrame = [this](const CConversationFrame& frame) { OnFrame(frame); };
    m_pLink->m_onClosed = [this] { OnClosed(); };
    CConversationFrame request;
    request.m_nKind = ConversationKind::connect;
    request.m_strName = strService;
    request.m_strTopic = strTopic;
    // m_bOpen is still false during this exchange, so a close by the server here does not reach
    // m_onDisconnected.
    if (Transact(request, ConversationKind::connectReply) != ConversationReply::yes) {
        Disconnect();
        return false;
    }
    m_bOpen = true;
    return true;
}

std::optional<std::filesystem::path> CConversationClient::ConnectAny(const std::filesystem::path& folder,
                                                                     const std::string& strService,
                                                                     const std::string& strTopic) {
    std::vector<std::filesystem::path> sockets;
    std::error_code error;
    // A folder that cannot be opened sets the error and yields no entries, so the result is
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        sockets.push_back(entry.path());
    std::sort(sockets.begin(), sockets.end());
    // Each attempt may wait twice, for the connection and for the reply: with the default 3000 ms,
    // a silent server can hold up the search for about 6 seconds.
    for (const std::filesystem::path& socketFile : sockets)
        if (Connect(socketFile, strService, strTopic))
            return socketFile;
    return std::nullopt;
}

ConversationReply CConversationClient::Poke(const std::string& strItem, uint32_t nFormat,
                                            std::span<const uint8_t> data) {
    CConversationFrame request = ItemFrame(ConversationKind::poke, strItem, nFormat);
    request.m_data.assign(data.begin(), data.end());
    return Transact(request, ConversationKind::pokeReply);
}

ConversationReply CConversationClient::AdviseStart(const std::string& strItem, uint32_t nFormat) {
    return Transact(ItemFrame(ConversationKind::adviseStart, strItem, nFormat),
                    ConversationKind::adviseStartReply);
}

ConversationReply CConversationClient::AdviseStop(const std::string& strItem, uint32_t nFormat) {
    return Transact(ItemFrame(ConversationKind::adviseStop, strItem, nFormat),
                    ConversationKind::adviseStopReply);
}

void CConversationClient::Disconnect() {
    m_bOpen = false;
    m_pLink.reset();
}

ConversationReply CConversationClient::Transact(const CConversationFrame& request,
                                                ConversationKind nReplyKind) {
    // A request made from a callback while another one waits is turned away as unanswered, without
    // being sent.
    if (!IsConnected() || m_awaited || !m_pLink->Send(request))
        return ConversationReply::unanswered;
    m_awaited = nReplyKind;
    m_reply.reset();
    PumpEventsUntil([this] { return m_reply.has_value() || !IsConnected(); }, m_nTimeoutMs);
    m_awaited.reset();
    if (!m_reply)
        return ConversationReply::unanswered;
    // A reply value of 0 is stored as false and becomes no; any other value becomes yes. An empty
    // m_reply means that no answer came.
    return *m_reply ? ConversationReply::yes : ConversationReply::no;
}

void CConversationClient::OnFrame(const CConversationFrame& frame) {
    // Only the first frame of the awaited kind counts as the answer. Other frames, advise data
    // included, are still handled below during the wait.
    if (m_awaited && frame.m_nKind == *m_awaited && !m_reply) {
        m_reply = frame.m_nValue != 0;
        return;
    }
    if (frame.m_nKind != ConversationKind::adviseData)
        return;
    const bool bTaken = m_onAdviseData && m_onAdviseData(frame.m_strName, frame.m_nValue, frame.m_data);
    CConversationFrame reply;
    reply.m_nKind = ConversationKind::adviseDataReply;
    reply.m_nValue = bTaken ? 1 : 0;
    // The callback may have called Disconnect, which leaves no link to answer on.
    if (m_pLink)
        m_pLink->Send(reply);
}

void CConversationClient::OnClosed() {
    // A server that refuses the conversation closes too; only an open one ends.
    if (!std::exchange(m_bOpen, false))
        return;
    if (m_onDisconnected)
        m_onDisconnected();
}
