/*
 * Reserves a uniquely named file through mkstemp and keeps its path, which the destructor unlinks.
 */
#include "platform/TempFile.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

CTempFile::~CTempFile() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

bool CTempFile::Create(std::string_view strPrefix, const std::filesystem::path& given) {
    std::error_code ec;
    const std::filesystem::path folder = given.empty() ? std::filesystem::temp_directory_path(ec) : given;
    if (ec)
        return false;
    const std::string strTemplate = (folder / std::string(strPrefix).append("XXXXXX")).string();
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    // mkstemp writes the name over the X's, so it needs a writable, zero-terminated copy.
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    // Kept before the close, so that a failed close still leaves the file to the destructor.
    m_path = name.data();
    return ::close(fd) == 0;
}
