#pragma once
// An open printer queue that takes raw jobs, one job at a time; the plot output writes into the
// open job as into any byte sink. Closing is the destructor.

#include "platform/ByteSink.h"

#include <filesystem>
#include <string>
#include <string_view>

class CPrintQueue : public CByteSink {
public:
    // The jobs the queue still holds (waiting, held or printing); negative when it cannot tell.
    virtual int CountActiveJobs() = 0;

    // Starts a raw job under the document name. outputFile names the file of a file-port job and
    // is empty for every other queue.
    virtual bool StartJob(const std::string& strDocName, const std::filesystem::path& outputFile) = 0;
    // A failed write loses the job, which must then be aborted.
    bool Write(std::string_view bytes) override = 0;
    // Ends the job; true only when the queue delivered it.
    virtual bool EndJob() = 0;
    // Drops the current job, whatever its state; nothing of it is delivered that was not already.
    virtual void AbortJob() = 0;
};
