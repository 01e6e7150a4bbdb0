#pragma once

#include "common/Exception.h"

#include <string>
#include <utility>

// A refused open, read, write, seek or close, with the system's reason.
class CFileException : public CException {
public:
    enum Cause { none, generic, fileNotFound, badPath, accessDenied, diskFull, hardIO, badSeek, endOfFile };

    CFileException() = default;
    CFileException(Cause cause, int nOsError, std::string strFileName)
        : m_cause(cause), m_nOsError(nOsError), m_strFileName(std::move(strFileName)) {}

    const char* what() const noexcept override { return "file error"; }

    Cause m_cause = none;
    int m_nOsError = 0; // errno
    std::string m_strFileName;
};
