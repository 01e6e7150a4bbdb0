#pragma once
// A byte sink into a file of its own: created (or emptied) by Create, kept by Close, removed by
// Discard. A file that is neither closed nor discarded is removed with the object.

#include "platform/ByteSink.h"
#include "platform/file/PosixFile.h"

#include <filesystem>

class CFileByteSink : public CByteSink {
public:
    CFileByteSink() = default;
    CFileByteSink(const CFileByteSink&) = delete;
    CFileByteSink& operator=(const CFileByteSink&) = delete;
    ~CFileByteSink() override { Discard(); }

    bool Create(const std::filesystem::path& path);
    bool Write(std::string_view bytes) override;
    // True when every byte reached the file.
    bool Close();
    void Discard();

private:
    CPosixFile m_file;
    std::filesystem::path m_path; // empty unless a file of this sink exists
};
