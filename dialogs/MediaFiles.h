#pragma once
// The file work of the media list on the condition files of a folder, named by medium (without the
// extension); every medium is found without regard to case. Tests put a failing stand-in in place.

#include "output/CutCondition.h"

#include <filesystem>
#include <string>

class CMediaFiles {
public:
    virtual ~CMediaFiles() = default;

    // The folder exists as a folder afterwards.
    virtual bool CreateFolder(const std::filesystem::path& folder) = 0;
    virtual bool Exists(const std::filesystem::path& folder, const std::string& strName) const = 0;
    // Into the medium's file, the one found or a new one.
    virtual bool Write(const std::filesystem::path& folder, const std::string& strName,
                       const CCutCondition& condition) = 0;
    virtual bool Rename(const std::filesystem::path& folder, const std::string& strOld,
                        const std::string& strNew) = 0;
    // Replaces the target's file, if any, only once the copy is whole.
    virtual bool Copy(const std::filesystem::path& fromFolder, const std::string& strFrom,
                      const std::filesystem::path& toFolder, const std::string& strTo) = 0;
    virtual bool Remove(const std::filesystem::path& folder, const std::string& strName) = 0;
};

class CDiskMediaFiles : public CMediaFiles {
public:
    bool CreateFolder(const std::filesystem::path& folder) override;
    bool Exists(const std::filesystem::path& folder, const std::string& strName) const override;
    bool Write(const std::filesystem::path& folder, const std::string& strName,
               const CCutCondition& condition) override;
    bool Rename(const std::filesystem::path& folder, const std::string& strOld,
                const std::string& strNew) override;
    bool Copy(const std::filesystem::path& fromFolder, const std::string& strFrom,
              const std::filesystem::path& toFolder, const std::string& strTo) override;
    bool Remove(const std::filesystem::path& folder, const std::string& strName) override;
};
