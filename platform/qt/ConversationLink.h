#pragma once
// One end of a conversation's local socket: frames out, frames in as they come, and the socket's
// close, which is how either side learns that the conversation ended. A broken stream is closed.

#include "platform/ConversationFrame.h"

#include <QLocalSocket>
#include <functional>
#include <memory>

class CConversationLink {
public:
    // Takes the socket over.
    explicit CConversationLink(QLocalSocket* pSocket);
    CConversationLink(const CConversationLink&) = delete;
    CConversationLink& operator=(const CConversationLink&) = delete;
    // Closes the socket; neither callback runs any more.
    ~CConversationLink();

    bool IsOpen() const { return !m_bClosed; }
    // False when the link is closed or the frame too large.
    bool Send(const CConversationFrame& frame);
    // Waits, handling events, until everything sent has gone to the system; false when the time
    // ran out first or the link closed.
    bool Flush(int nTimeoutMs);
    // Closes the socket without the closed callback, once what was sent has been handed over.
    void Close();

    std::function<void(const CConversationFrame&)> m_onFrame;
    // The other side closed, or the stream broke.
    std::function<void()> m_onClosed;

private:
    void ReadFrames();
    void OnDisconnected();

    QLocalSocket* m_pSocket; // owned; deleted later, as its signals may still be on their way
    CConversationFrameReader m_reader;
    bool m_bClosed = false;
    // Cleared by the destructor, which a frame's callback may have run.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
