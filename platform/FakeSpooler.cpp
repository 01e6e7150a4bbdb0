/*
 * Plays back scripted printing for tests. OpenQueue hands out a queue for a name that was added,
 * and each queue writes its calls, jobs and counters into the spooler that made it, so several
 * queues share one log and one script. A call is logged before it can fail, so refused calls show
 * up in the log too.
 */
#include "platform/FakeSpooler.h"

#include <algorithm>

// Holds a reference to the spooler, which must therefore outlive each queue; even the destructor
// writes to its log.
class CFakeSpooler::CQueue : public CPrintQueue {
public:
    CQueue(CFakeSpooler& spooler, std::string strName) : m_spooler(spooler), m_strName(std::move(strName)) {}
    ~CQueue() override { m_spooler.m_calls.push_back("close"); }

    int CountActiveJobs() override {
        m_spooler.m_calls.push_back("count");
        if (m_spooler.m_activeCounts.empty())
            return 0;
        const int nCount = m_spooler.m_activeCounts.front();
        m_spooler.m_activeCounts.pop_front();
        return nCount;
    }

    bool StartJob(const std::string& strDocName, const std::filesystem::path&) override {
        m_spooler.m_calls.push_back("start " + strDocName);
        // A queue takes one job at a time; a second start is refused until EndJob succeeds or
        // AbortJob runs.
        if (m_nJob >= 0 || m_spooler.m_bFailStart)
            return false;
        m_nJob = static_cast<int>(m_spooler.m_jobs.size());
        m_spooler.m_jobs.push_back({m_strName, strDocName, {}, CFakeJob::State::open});
        return true;
    }

    bool Write(std::string_view bytes) override {
        m_spooler.m_calls.push_back("write");
        // Writes without an open job are not counted. The count spans all queues and starts at 1,
        // so a setting of 0 matches no write.
        if (m_nJob < 0 || ++m_spooler.m_nWrites == m_spooler.m_nFailWrite)
            return false;
        Job().m_strBytes.append(bytes);
        return true;
    }

    bool EndJob() override {
        m_spooler.m_calls.push_back("end");
        // A scripted failure leaves the job open, so AbortJob can still mark it aborted.
        if (m_nJob < 0 || m_spooler.m_bFailEnd)
            return false;
        Job().m_state = CFakeJob::State::ended;
        m_nJob = -1;
        return true;
    }

    void AbortJob() override {
        m_spooler.m_calls.push_back("abort");
        if (m_nJob >= 0)
            Job().m_state = CFakeJob::State::aborted;
        m_nJob = -1;
    }

private:
    CFakeJob& Job() { return m_spooler.m_jobs[static_cast<size_t>(m_nJob)]; }

    CFakeSpooler& m_spooler;
    std::string m_strName;
    // An index stays valid when the job list reallocates, as a pointer would not; -1 means no open
    // job.
    int m_nJob = -1; // the open job's index in the spooler's list
};

std::unique_ptr<CPrintQueue> CFakeSpooler::OpenQueue(const std::string& strName) {
    m_calls.push_back("open " + strName);
    const bool bKnown = std::ranges::any_of(m_queues, [&](const auto& q) { return q.m_strName == strName; });
    if (!bKnown)
        return nullptr;
    return std::make_unique<CQueue>(*this, strName);
}
