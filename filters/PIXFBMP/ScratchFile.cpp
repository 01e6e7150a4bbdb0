/*
 * Lets mkostemp fill in the pattern and keeps the path only on success, so a failed create leaves
 * nothing to unlink.
 */
#include "filters/PIXFBMP/ScratchFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

CScratchFile::~CScratchFile() {
    if (!m_strPath.empty()) {
        unlink(m_strPath.c_str());
    }
}

int CScratchFile::Create(std::string strPattern) {
    const int fd = mkostemp(strPattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        m_strPath = std::move(strPattern);
    }
    return fd;
}
