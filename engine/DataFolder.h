#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder data files are read from. Every path a data file names is relative to it and is
// refused when it would lead outside: absolute paths, "..", and symbolic links that point out.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    bool empty() const { return root_.empty(); }

    // Checks a relative path's form only (no file system access); false with the reason.
    static bool isSafeRelativePath(std::string_view path, std::string& reason);
    // The file for a relative path, or nothing with the reason (also when it does not exist).
    std::optional<std::filesystem::path> resolve(std::string_view relative, std::string& reason) const;
    // Reads a whole file; false with the reason.
    bool read(std::string_view relative, std::string& content, std::string& reason) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
