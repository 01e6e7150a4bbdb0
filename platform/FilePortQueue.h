#pragma once
// The file destination: a job's bytes are kept until it ends and then replace the named file as a
// whole, so that a failed or aborted job never leaves a half-written file in place of a good one.

#include "platform/PrintQueue.h"

#include <optional>

class CFilePortQueue : public CPrintQueue {
public:
    int CountActiveJobs() override { return 0; }
    bool StartJob(const std::string& strDocName, const std::filesystem::path& outputFile) override;
    bool Write(std::string_view bytes) override;
    bool EndJob() override;
    void AbortJob() override;

private:
    std::optional<std::filesystem::path> m_outputFile; // set while a job is open
    std::string m_strBytes;
};
