/*
 * Gathers one job at a time in memory and touches the output file only in EndJob.
 */
#include "platform/FilePortQueue.h"

#include "platform/WholeFile.h"

bool CFilePortQueue::StartJob(const std::string&, const std::filesystem::path& outputFile) {
    if (m_outputFile || outputFile.empty())
        return false;
    m_outputFile = outputFile;
    m_strBytes.clear();
    return true;
}

bool CFilePortQueue::Write(std::string_view bytes) {
    if (!m_outputFile)
        return false;
    m_strBytes.append(bytes);
    return true;
}

bool CFilePortQueue::EndJob() {
    if (!m_outputFile)
        return false;
    const bool bWritten = WriteWholeFileSafely(*m_outputFile, m_strBytes);
    // The job closes whether or not the write worked, so a failed job must be started again.
    AbortJob();
    return bWritten;
}

void CFilePortQueue::AbortJob() {
    m_outputFile.reset();
    m_strBytes.clear();
    // clear alone may keep a large job's capacity.
    m_strBytes.shrink_to_fit();
}
