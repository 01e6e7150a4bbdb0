#pragma once
// A spooler for tests: keeps every call and every job in memory, answers the busy checks from a
// script and fails the calls it is told to fail.

#include "platform/PrintSpooler.h"

#include <deque>
#include <initializer_list>

struct CFakeJob {
    enum class State { open, ended, aborted };

    std::string m_strQueue;
    std::string m_strDocName;
    std::string m_strBytes;
    State m_state = State::open;
};

class CFakeSpooler : public CPrintSpooler {
public:
    void AddQueue(CPrintQueueInfo info) { m_queues.push_back(std::move(info)); }

    // The answers of the next busy checks, in order; once they are used up every queue is idle.
    void QueueActiveCounts(std::initializer_list<int> counts) {
        m_activeCounts.insert(m_activeCounts.end(), counts);
    }
    // The nth write to any queue fails (1 is the first); 0 fails none.
    void FailNthWrite(int nWrite) { m_nFailWrite = nWrite; }
    void FailStart() { m_bFailStart = true; }
    void FailEnd() { m_bFailEnd = true; }

    // "open <name>", "count", "start <document name>", "write", "end", "abort", "close", in order.
    const std::vector<std::string>& Calls() const { return m_calls; }
    const std::vector<CFakeJob>& Jobs() const { return m_jobs; }

    std::unique_ptr<CPrintQueue> OpenQueue(const std::string& strName) override;

protected:
    std::vector<CPrintQueueInfo> ListSpoolerQueues() override { return m_queues; }

private:
    class CQueue;

    std::vector<CPrintQueueInfo> m_queues;
    std::deque<int> m_activeCounts;
    int m_nFailWrite = 0;
    int m_nWrites = 0;
    bool m_bFailStart = false;
    bool m_bFailEnd = false;
    std::vector<std::string> m_calls;
    std::vector<CFakeJob> m_jobs;
};
