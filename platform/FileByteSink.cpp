/*
 * Writes bytes to a file that lasts only if Close succeeds. While m_path is set, Discard removes
 * that file.
 */
#include "platform/FileByteSink.h"

bool CFileByteSink::Create(const std::filesystem::path& path) {
    Discard();
    if (!m_file.Open(path.string(), CPosixFile::modeWrite | CPosixFile::modeCreate))
        return false;
    // Set only after a successful open, so a failed Create leaves nothing for Discard to remove.
    m_path = path;
    return true;
}

bool CFileByteSink::Write(std::string_view bytes) {
    if (!m_file.IsOpen())
        return false;
    try {
        m_file.Write(bytes.data(), bytes.size());
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool CFileByteSink::Close() {
    if (!m_file.IsOpen())
        return false;
    try {
        m_file.Close();
        // Forgetting the path keeps the finished file from the destructor's Discard.
        m_path.clear();
        return true;
    } catch (const CFileException&) {
        Discard();
        return false;
    }
}

void CFileByteSink::Discard() {
    m_file.Abort();
    if (!m_path.empty()) {
        std::error_code ec;
        // The error code overload reports failure without throwing, which matters in the
        // destructor.
        std::filesystem::remove(m_path, ec);
        m_path.clear();
    }
}
