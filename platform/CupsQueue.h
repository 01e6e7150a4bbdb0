#pragma once
// A CUPS queue that takes raw jobs over a connection of its own. A job is delivered when the
// scheduler reports it completed: a device that fails or drops the connection mid-job ends it
// otherwise, and that is no success.

#include "platform/CupsConnection.h"
#include "platform/PrintQueue.h"

class CCupsQueue : public CPrintQueue {
public:
    // Null when the scheduler cannot be reached or has no queue of that name.
    static std::unique_ptr<CCupsQueue> Open(const std::string& strName);
    ~CCupsQueue() override;

    int CountActiveJobs() override;
    bool StartJob(const std::string& strDocName, const std::filesystem::path& outputFile) override;
    bool Write(std::string_view bytes) override;
    bool EndJob() override;
    void AbortJob() override;

private:
    enum class JobOutcome { delivered, failed, pending };

    explicit CCupsQueue(std::string strName) : m_strName(std::move(strName)) {}
    JobOutcome LookAtJob();
    bool IsPrinterStopped();
    void ForgetJob();

    std::string m_strName;
    CCupsConnection m_connection;
    int m_nJobId = 0;        // the current job; 0 when none
    bool m_bSending = false; // its document request is open on the connection
    bool m_bBroken = false;  // a write failed: the document is incomplete
};
