#pragma once
// An open printer queue that takes raw jobs, one job at a time. Closing is the destructor.

#include <filesystem>
#include <string>
#include <string_view>

class CPrintQueue {
public:
    virtual ~CPrintQueue() = default;

    // The jobs the queue still holds (waiting, held or printing); negative when it cannot tell.
    virtual int CountActiveJobs() = 0;

    // Starts a raw job under the document name. outputFile names the file of a file-port job and
    // is empty for every other queue.
    virtual bool StartJob(const std::string& strDocName, const std::filesystem::path& outputFile) = 0;
    // False when the queue did not take all of the bytes; the job is then lost and must be aborted.
    virtual bool Write(std::string_view bytes) = 0;
    // Ends the job; true only when the queue delivered it.
    virtual bool EndJob() = 0;
    // Drops the current job, whatever its state; nothing of it is delivered that was not already.
    virtual void AbortJob() = 0;
};
