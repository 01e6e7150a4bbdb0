#pragma once
// The status-bar progress of one file load or save: the text of the id with the file's name (no
// folder) for its "%s", shown from Begin to the end of the scope in every outcome.

#include "platform/ProgressSink.h"

#include <cstdint>
#include <string>

// The text of the id with the file's name (no folder) for its "%s".
std::string FileProgressText(uint32_t nTextId, const std::string& strPath);

class CFileProgress {
public:
    CFileProgress(CProgressSink& sink, uint32_t nTextId, const std::string& strPath, uint64_t nUpper);
    CFileProgress(const CFileProgress&) = delete;
    CFileProgress& operator=(const CFileProgress&) = delete;
    ~CFileProgress() { m_sink.End(); }

private:
    CProgressSink& m_sink;
};
