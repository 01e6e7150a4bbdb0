/*
 * Admits clients on a local socket but holds a conversation with one at a time. An accepted socket
 * waits as a guest until its first frame; a connect that the callback approves moves the link from
 * m_guests to m_pConversation, and anything else closes it. From then on OnConversationFrame
 * answers the client's requests, and PostAdvise sends data for items the client has asked to
 * follow. Links that end go through Retire, because they are often still running the callback that
 * ended them.
 */
#include "platform/qt/ConversationServer.h"

#include "platform/qt/LocalSocketFile.h"
#include "platform/qt/PeerUser.h"

#include <QTimer>
#include <algorithm>
#include <fstream>
#include <system_error>

CConversationServer::CConversationServer(CConversationCallbacks callbacks)
    : m_callbacks(std::move(callbacks)) {
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { Accept(); });
}

CConversationServer::~CConversationServer() {
    // Destroying the links runs none of their callbacks, so m_onDisconnected is not called on
    // shutdown.
    m_pConversation.reset();
    m_guests.clear();
    m_server.close();
    if (!m_socketFile.empty()) {
        std::error_code error;
        std::filesystem::remove(m_socketFile, error);
    }
}

bool CConversationServer::Listen(const std::filesystem::path& socketFile) {
    if (!ListenOnSocketFile(m_server, socketFile))
        return false;
    // An abstract socket has no file: an empty one in its place lets clients find it in the folder.
    if (LocalSocketName(socketFile).m_bAbstract && !std::ofstream(socketFile)) {
        m_server.close();
        return false;
    }
    // Remembered only after success, because the destructor removes the file at this path.
    m_socketFile = socketFile;
    return true;
}

void CConversationServer::Accept() {
    // One newConnection signal may stand for several waiting sockets, so all are taken.
    while (QLocalSocket* pSocket = m_server.nextPendingConnection()) {
        if (!IsOwnUserPeer(*pSocket)) {
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        auto pLink = std::make_unique<CConversationLink>(pSocket);
        CConversationLink* pGuest = pLink.get();
        pGuest->m_onFrame = [this, pGuest](const CConversationFrame& frame) { OnGuestFrame(pGuest, frame); };
        pGuest->m_onClosed = [this, pGuest] { Retire(TakeGuest(pGuest)); };
        m_guests.push_back(std::move(pLink));
    }
}

void CConversationServer::OnGuestFrame(CConversationLink* pLink, const CConversationFrame& frame) {
    // The link leaves m_guests before the callback runs; from here this function owns it and must
    // keep it or retire it.
    std::unique_ptr<CConversationLink> pGuest = TakeGuest(pLink);
    if (!pGuest)
        return;
    // The order matters: m_onConnect is asked only for a connect frame and only while no
    // conversation is open, so a second client is refused without asking.
    const bool bAccepted = frame.m_nKind == ConversationKind::connect && !m_pConversation &&
                           m_callbacks.m_onConnect &&
                           m_callbacks.m_onConnect(frame.m_strName, frame.m_strTopic);
    // A first frame of another kind gets no reply, just the close below.
    if (frame.m_nKind == ConversationKind::connect)
        Reply(*pGuest, ConversationKind::connectReply, bAccepted);
    if (!bAccepted) {
        pGuest->Close();
        Retire(std::move(pGuest));
        return;
    }
    pGuest->m_onFrame = [this](const CConversationFrame& next) { OnConversationFrame(next); };
    pGuest->m_onClosed = [this] {
        // The state is cleared before m_onDisconnected runs, so the callback finds no conversation
        // and no advises left over for the next client.
        m_advises.clear();
        Retire(std::move(m_pConversation));
        if (m_callbacks.m_onDisconnected)
            m_callbacks.m_onDisconnected();
    };
    m_pConversation = std::move(pGuest);
    if (m_callbacks.m_onConnected)
        m_callbacks.m_onConnected();
}

void CConversationServer::OnConversationFrame(const CConversationFrame& frame) {
    switch (frame.m_nKind) {
    case ConversationKind::connect:
        // A second connect is refused, but the open conversation goes on.
        Reply(*m_pConversation, ConversationKind::connectReply, false);
        break;
    case ConversationKind::poke:
        // Without a poke callback the answer is no.
        Reply(*m_pConversation, ConversationKind::pokeReply,
              m_callbacks.m_onPoke && m_callbacks.m_onPoke(frame.m_strName, frame.m_nValue, frame.m_data));
        break;
    case ConversationKind::adviseStart:
    case ConversationKind::adviseStop: {
        const bool bStart = frame.m_nKind == ConversationKind::adviseStart;
        const bool bYes =
            m_callbacks.m_onAdvise && m_callbacks.m_onAdvise(bStart, frame.m_strName, frame.m_nValue);
        // The list changes only when the callback agrees: a refused start adds nothing, and a
        // refused stop leaves the advise running.
        if (bYes && bStart)
            m_advises.emplace(frame.m_strName, frame.m_nValue);
        else if (bYes)
            m_advises.erase({frame.m_strName, frame.m_nValue});
        Reply(*m_pConversation,
              bStart ? ConversationKind::adviseStartReply : ConversationKind::adviseStopReply, bYes);
        break;
    }
    default:
        // The client's answers to advise data, and frames a client does not send.
        break;
    }
}

bool CConversationServer::PostAdvise(const std::string& strItem, uint32_t nFormat,
                                     std::span<const uint8_t> data, int nFlushTimeoutMs) {
    // Data for an item and format the client did not ask for is not sent.
    if (!m_pConversation || !IsAdvising(strItem, nFormat))
        return false;
    CConversationFrame frame;
    frame.m_nKind = ConversationKind::adviseData;
    frame.m_nValue = nFormat;
    frame.m_strName = strItem;
    frame.m_data.assign(data.begin(), data.end());
    // True means that the bytes were handed to the system in time, not that the client took the
    // data; its answer arrives later and is ignored. Flush handles events, so the conversation may
    // end during this call, which gives false.
    return m_pConversation->Send(frame) && m_pConversation && m_pConversation->Flush(nFlushTimeoutMs);
}

void CConversationServer::Reply(CConversationLink& link, ConversationKind nKind, bool bYes) {
    CConversationFrame frame;
    frame.m_nKind = nKind;
    frame.m_nValue = bYes ? 1 : 0;
    link.Send(frame);
}

std::unique_ptr<CConversationLink> CConversationServer::TakeGuest(CConversationLink* pLink) {
    const auto it = std::find_if(m_guests.begin(), m_guests.end(),
                                 [pLink](const auto& pGuest) { return pGuest.get() == pLink; });
    if (it == m_guests.end())
        return nullptr;
    // Ownership is moved out first, since erasing the entry would otherwise destroy the link.
    std::unique_ptr<CConversationLink> pGuest = std::move(*it);
    m_guests.erase(it);
    return pGuest;
}

void CConversationServer::Retire(std::unique_ptr<CConversationLink> pLink) {
    if (!pLink)
        return;
    m_retired.push_back(std::move(pLink));
    // Deletion waits for the event loop, so that the link's own ReadFrames can return first. With
    // m_server as context, the timer does nothing once the server is gone.
    QTimer::singleShot(0, &m_server, [this] { m_retired.clear(); });
}
