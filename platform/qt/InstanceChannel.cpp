/*
 * Carries one hand-over per connection, with the end of the connection as the end of the record.
 * The listening side activates as soon as a peer of the same user connects, gathers bytes while
 * they arrive, and decodes them once the sender disconnects. The sending side blocks on its socket
 * and needs no event loop.
 */
#include "platform/qt/InstanceChannel.h"

#include "platform/qt/LocalSocketFile.h"
#include "platform/qt/PeerUser.h"

#include <QByteArray>
#include <QLocalSocket>
#include <iostream>
#include <memory>
#include <span>

namespace {

// Applies to each single wait, so a whole send can take longer.
constexpr int kSendTimeoutMs = 5000;

} // namespace

CInstanceChannel::CInstanceChannel(std::function<void()> onActivate,
                                   std::function<void(const CCopyData&)> onCopyData)
    : m_onActivate(std::move(onActivate)), m_onCopyData(std::move(onCopyData)) {
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { Accept(); });
}

bool CInstanceChannel::Listen(const std::filesystem::path& socketFile) {
    if (ListenOnSocketFile(m_server, socketFile))
        return true;
    const CLocalSocketName name = LocalSocketName(socketFile);
    std::cerr << "cannot listen for later starts on " << socketFile.string()
              << (name.m_bAbstract ? " (as the abstract socket " + name.m_strName + ")" : std::string())
              << ": " << m_server.errorString().toStdString() << '\n';
    return false;
}

void CInstanceChannel::Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* pSocket = m_server.nextPendingConnection()) {
        // Connected before the user check, so that a refused socket is deleted too. The deletion
        // is deferred, which leaves the socket readable in the handler below.
        QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        if (!IsOwnUserPeer(*pSocket)) {
            pSocket->abort();
            continue;
        }
        m_onActivate();
        struct CReceived {
            QByteArray m_bytes;
            bool m_bDropped = false;
        };
        // Shared by the two handlers below and freed with their connections when the socket goes.
        auto pReceived = std::make_shared<CReceived>();
        QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, pReceived] {
            pReceived->m_bytes.append(pSocket->readAll());
            // More than one whole record can hold is no hand-over: read no further.
            if (static_cast<size_t>(pReceived->m_bytes.size()) > kCopyDataHeaderBytes + kMaxCopyDataBytes) {
                // Set before abort(), which can emit disconnected at once and so run the handler
                // below.
                pReceived->m_bDropped = true;
                pSocket->abort();
            }
        });
        QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, [this, pSocket, pReceived] {
            if (pReceived->m_bDropped)
                return;
            // Picks up bytes that are still in the socket's buffer when the connection ends.
            pReceived->m_bytes.append(pSocket->readAll());
            const auto* pBytes = reinterpret_cast<const uint8_t*>(pReceived->m_bytes.constData());
            if (const std::optional<CCopyData> record =
                    DecodeCopyData(std::span(pBytes, static_cast<size_t>(pReceived->m_bytes.size()))))
                m_onCopyData(*record);
        });
    }
}

bool SendToInstance(const std::filesystem::path& socketFile, const std::optional<CCopyData>& record) {
    QLocalSocket socket;
    ConnectToSocketFile(socket, socketFile);
    if (!socket.waitForConnected(kSendTimeoutMs))
        return false;
    if (!IsOwnUserPeer(socket)) {
        socket.abort();
        return false;
    }
    if (record) {
        const std::vector<uint8_t> message = EncodeCopyData(*record);
        socket.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
        // One wait may send only part of the message, so it is repeated until the buffer is empty
        // or a wait fails.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kSendTimeoutMs)) {
        }
    }
    socket.disconnectFromServer();
    // The disconnect may already be complete, and Qt does not allow waiting for it then.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSendTimeoutMs);
    return true;
}
