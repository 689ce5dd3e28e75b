#pragma once

#include "common/utility/IDirectory.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Zanvo::Common::Utility {

// A file system confined to one root directory. Its files are framed and salted, replaced
// atomically through a temporary file, keep `backups` rotating backups and can be reverted.
// The object only holds settings; copies are cheap and share the salt.
class SafeFileSystem : public virtual IDirectory {
public:
    SafeFileSystem(const std::filesystem::path& path, std::optional<std::vector<std::uint8_t>> salt = std::nullopt,
                   int backups = 0);

    SafeFileSystem WithPath(std::string_view newPath) const;
    SafeFileSystem WithSalt(std::optional<std::vector<std::uint8_t>> newSalt) const;
    SafeFileSystem WithBackups(int newBackups) const;

    const std::filesystem::path& absolutePath() const override { return absolutePath_; }
    // The directory nothing of this system leaves: its root, or the root of the system it was
    // made from with WithPath.
    const std::filesystem::path& confinementRoot() const { return confinementRoot_; }
    std::string name() const override { return name_; }
    int backups() const { return backups_; }
    // Empty when there is no salt.
    std::span<const std::uint8_t> salt() const;
    bool hasSalt() const { return salt_ != nullptr; }

    bool exists() const override;
    std::string GetPath(const IDirectory& relativeTo) const override;
    std::shared_ptr<IDirectory> GetParent() const override { return nullptr; }

    std::vector<std::shared_ptr<IDirectory>> GetSubdirectories() const override;
    std::vector<std::shared_ptr<IFile>> GetFiles() const override;
    std::shared_ptr<IFile> File(std::string_view path) const override;
    std::shared_ptr<IDirectory> Subdirectory(std::string_view path) const override;
    std::string ToRelativePath(const std::filesystem::path& absolutePath) const override;
    void Delete(bool recursive) override;

    // `path` resolved against `root`; refused unless it is the root or lies below it, also after
    // following symbolic links.
    static std::filesystem::path AbsolutePath(const std::filesystem::path& root, std::string_view path);
    static std::string ToRelativePath(const std::filesystem::path& directory, const std::filesystem::path& absolutePath);

    // The entries of `directory` (the root or a directory below it) of this file system.
    std::vector<std::shared_ptr<IDirectory>> SubdirectoriesOf(const std::filesystem::path& directory) const;
    std::vector<std::shared_ptr<IFile>> FilesOf(const std::filesystem::path& directory) const;
    std::shared_ptr<IFile> FileIn(const std::filesystem::path& directory, std::string_view path) const;
    std::shared_ptr<IDirectory> SubdirectoryIn(const std::filesystem::path& directory, std::string_view path) const;
    bool DirectoryExists(const std::filesystem::path& directory) const;
    void DeleteDirectory(const std::filesystem::path& directory, bool recursive) const;
    // `path` (the root or below it) relative to the confinement root.
    std::filesystem::path BelowConfinementRoot(const std::filesystem::path& path) const;

    // Names a file of the system may not have, because its side files use them.
    static bool IsReservedFileName(std::string_view fileName);

private:
    SafeFileSystem(std::filesystem::path absolutePath, std::shared_ptr<const std::vector<std::uint8_t>> salt,
                   int backups, bool);

    std::filesystem::path absolutePath_;
    std::filesystem::path confinementRoot_;
    std::string name_;
    int backups_ = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> salt_;
};

}  // namespace Zanvo::Common::Utility
