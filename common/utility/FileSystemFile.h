#pragma once

#include "common/utility/FileSystemEntry.h"
#include "common/utility/IFile.h"

namespace Zanvo::Common::Utility {

// A file of a SafeFileSystem. Side files next to F: F.temp (new content being written), F.bak,
// F.bak.bak ... (backups, newest first), F.bak.temp (left by older versions that moved F aside)
// and F.bak.baktmp (a backup moved aside during a revert).
class FileSystemFile : public FileSystemEntry, public virtual IFile {
public:
    using FileSystemEntry::FileSystemEntry;
    using IFile::Load;

    bool exists() const override;
    std::int64_t GetSize() const override;
    void Delete() override;
    void CopyTo(const IFile& destination, bool overwrite) override;
    void MoveTo(const IFile& destination) override;
    std::unique_ptr<Stream> OpenRead() override;
    std::unique_ptr<Stream> OpenWrite(bool replaceExisting) override;
    void Save(const WriteDataFunc& writeDataFunc) override;
    void Load(const ReadDataFunc& readDataFunc) override;
    bool Revert() override;

private:
    bool Verifies(const std::filesystem::path& path) const;
    void RestoreMovedAside() const;
    void Backup(const std::filesystem::path& path, int level, bool keepPath) const;
    bool Revert(const std::filesystem::path& path, int level) const;
};

}  // namespace Zanvo::Common::Utility
