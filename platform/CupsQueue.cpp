#include "platform/CupsQueue.h"

#include "platform/ProgressSink.h"

#include <ctime>
#include <memory>

namespace {

// Between two looks at a job that is still printing.
constexpr long kLookIntervalNs = 100'000'000;

bool IsSuccess(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

struct IppDeleter {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// The state attribute of a job or printer, or 0 when the scheduler did not answer.
int AskState(http_t* pHttp, ipp_op_t op, const std::string& strName, int nJobId, const char* pszAttribute) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     strName.c_str());
    ipp_t* pRequest = ippNewRequest(op);
    ippAddString(pRequest, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    if (nJobId != 0)
        ippAddInteger(pRequest, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", nJobId);
    ippAddString(pRequest, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, pszAttribute);
    IppPtr response(cupsDoRequest(pHttp, pRequest, "/"));
    if (!response || !IsSuccess(ippGetStatusCode(response.get())))
        return 0;
    ipp_attribute_t* pState = ippFindAttribute(response.get(), pszAttribute, IPP_TAG_ENUM);
    return pState ? ippGetInteger(pState, 0) : 0;
}

} // namespace

std::unique_ptr<CCupsQueue> CCupsQueue::Open(const std::string& strName) {
    std::unique_ptr<CCupsQueue> queue(new CCupsQueue(strName));
    if (!queue->m_connection.Open())
        return nullptr;
    cups_dest_t* pDest = cupsGetNamedDest(queue->m_connection.Get(), strName.c_str(), nullptr);
    if (!pDest)
        return nullptr;
    cupsFreeDests(1, pDest);
    return queue;
}

CCupsQueue::~CCupsQueue() {
    // A job that was not delivered is not left behind to print later.
    AbortJob();
}

int CCupsQueue::CountActiveJobs() {
    cups_job_t* pJobs = nullptr;
    const int nJobs = cupsGetJobs2(m_connection.Get(), &pJobs, m_strName.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(nJobs > 0 ? nJobs : 0, pJobs);
    return nJobs;
}

bool CCupsQueue::StartJob(const std::string& strDocName, const std::filesystem::path& outputFile) {
    // A queue's device is the scheduler's; only the file destination writes a file of its own.
    if (m_nJobId != 0 || !outputFile.empty())
        return false;
    m_nJobId = cupsCreateJob(m_connection.Get(), m_strName.c_str(), strDocName.c_str(), 0, nullptr);
    if (m_nJobId == 0)
        return false;
    m_bSending = true;
    if (cupsStartDocument(m_connection.Get(), m_strName.c_str(), m_nJobId, strDocName.c_str(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        AbortJob();
        return false;
    }
    return true;
}

bool CCupsQueue::Write(std::string_view bytes) {
    if (!m_bSending || m_bBroken)
        return false;
    if (cupsWriteRequestData(m_connection.Get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        m_bBroken = true;
    return !m_bBroken;
}

bool CCupsQueue::EndJob() {
    if (!m_bSending || m_bBroken)
        return false;
    m_bSending = false;
    if (!IsSuccess(cupsFinishDocument(m_connection.Get(), m_strName.c_str())))
        return false;

    // Pumps the interface meanwhile: printing a page may take as long as the plotter cuts it.
    CProgressSink& sink = CurrentProgressSink();
    for (;;) {
        const JobOutcome outcome = LookAtJob();
        if (outcome != JobOutcome::pending) {
            if (outcome == JobOutcome::delivered)
                ForgetJob();
            return outcome == JobOutcome::delivered;
        }
        sink.Pump();
        if (sink.IsCancelled())
            return false;
        const timespec pause{0, kLookIntervalNs};
        nanosleep(&pause, nullptr);
    }
}

void CCupsQueue::AbortJob() {
    if (m_nJobId == 0)
        return;
    if (m_bSending) {
        // The document request is half sent on this connection: drop it and cancel from a fresh one.
        m_connection.Close();
        m_connection.Open();
    }
    if (m_connection.Get())
        cupsCancelJob2(m_connection.Get(), m_strName.c_str(), m_nJobId, 0);
    ForgetJob();
}

CCupsQueue::JobOutcome CCupsQueue::LookAtJob() {
    switch (AskState(m_connection.Get(), IPP_OP_GET_JOB_ATTRIBUTES, m_strName, m_nJobId, "job-state")) {
    case IPP_JSTATE_COMPLETED:
        return JobOutcome::delivered;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
        // A device failure stops the printer and puts the job back in line, where it would wait for
        // an administrator: for this job that is a failure.
        return IsPrinterStopped() ? JobOutcome::failed : JobOutcome::pending;
    default: // held, stopped, cancelled, aborted, or no answer
        return JobOutcome::failed;
    }
}

bool CCupsQueue::IsPrinterStopped() {
    const int nState =
        AskState(m_connection.Get(), IPP_OP_GET_PRINTER_ATTRIBUTES, m_strName, 0, "printer-state");
    return nState == 0 || nState == IPP_PSTATE_STOPPED;
}

void CCupsQueue::ForgetJob() {
    m_nJobId = 0;
    m_bSending = false;
    m_bBroken = false;
}
