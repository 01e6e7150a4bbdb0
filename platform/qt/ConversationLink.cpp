/*
 * Turns the socket's byte stream into whole frames and hands them to m_onFrame one at a time. A
 * callback may destroy the link that is calling it, so functions that go on after one hold a copy
 * of m_pAlive and test it before touching any member.
 */
#include "platform/qt/ConversationLink.h"

#include "platform/qt/EventPump.h"

#include <QByteArray>

CConversationLink::CConversationLink(QLocalSocket* pSocket) : m_pSocket(pSocket) {
    QObject::connect(m_pSocket, &QLocalSocket::readyRead, m_pSocket, [this] { ReadFrames(); });
    QObject::connect(m_pSocket, &QLocalSocket::disconnected, m_pSocket, [this] { OnDisconnected(); });
    if (m_pSocket->state() != QLocalSocket::ConnectedState)
        m_bClosed = true;
    else if (m_pSocket->bytesAvailable() > 0)
        ReadFrames();
}

CConversationLink::~CConversationLink() {
    *m_pAlive = false;
    // The signals are cut before the abort, whose disconnected signal would otherwise reach an
    // object being destroyed.
    QObject::disconnect(m_pSocket, nullptr, nullptr, nullptr);
    m_pSocket->flush();
    m_pSocket->abort();
    m_pSocket->deleteLater();
}

bool CConversationLink::Send(const CConversationFrame& frame) {
    const std::optional<std::vector<uint8_t>> bytes = EncodeConversationFrame(frame);
    if (m_bClosed || !bytes)
        return false;
    const auto nSize = static_cast<qint64>(bytes->size());
    return m_pSocket->write(reinterpret_cast<const char*>(bytes->data()), nSize) == nSize;
}

bool CConversationLink::Flush(int nTimeoutMs) {
    const std::shared_ptr<bool> pAlive = m_pAlive;
    m_pSocket->flush();
    // m_pAlive is tested first, here and after the wait, because events handled meanwhile may
    // destroy the link.
    return PumpEventsUntil([&] { return !*pAlive || m_bClosed || m_pSocket->bytesToWrite() == 0; },
                           nTimeoutMs) &&
           *pAlive && !m_bClosed;
}

void CConversationLink::Close() {
    // Set before the abort, so that OnDisconnected returns at once and m_onClosed stays silent.
    m_bClosed = true;
    // What was sent last, a refusal say, still goes.
    m_pSocket->flush();
    m_pSocket->abort();
}

void CConversationLink::ReadFrames() {
    if (m_bClosed)
        return;
    const QByteArray bytes = m_pSocket->readAll();
    m_reader.Append(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    const std::shared_ptr<bool> pAlive = m_pAlive;
    CConversationFrame frame;
    // One read may hold several frames or part of one; the loop hands out the complete ones and
    // leaves the rest for the next read.
    for (;;) {
        const CConversationFrameReader::Status status = m_reader.Next(frame);
        if (status == CConversationFrameReader::Status::needMore)
            return;
        if (status == CConversationFrameReader::Status::broken) {
            Close();
            if (m_onClosed)
                m_onClosed();
            return;
        }
        if (m_onFrame)
            m_onFrame(frame);
        if (!*pAlive || m_bClosed)
            return;
    }
}

void CConversationLink::OnDisconnected() {
    if (m_bClosed)
        return;
    // What came before the close counts.
    const std::shared_ptr<bool> pAlive = m_pAlive;
    ReadFrames();
    // A broken stream found in ReadFrames has already run m_onClosed, which must not run twice.
    if (!*pAlive || m_bClosed)
        return;
    m_bClosed = true;
    if (m_onClosed)
        m_onClosed();
}
