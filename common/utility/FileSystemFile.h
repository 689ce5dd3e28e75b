#pragma once

#include "common/utility/FileSystemEntry.h"
#include "common/utility/IFile.h"

#include <string>

namespace Zanvo::Common::Utility {

class ConfinedDirectory;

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
    // Each works on entries of F's directory, opened beneath the root.
    bool Verifies(const ConfinedDirectory& directory, const std::string& name) const;
    void RestoreMovedAside(const ConfinedDirectory& directory, const std::string& name) const;
    void Backup(const ConfinedDirectory& directory, const std::string& name, int level, bool keepPath) const;
    bool Revert(const ConfinedDirectory& directory, const std::string& name, int level) const;
};

}  // namespace Zanvo::Common::Utility
