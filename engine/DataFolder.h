#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The folder data files are read from. Every path a data file names is relative to it and is
// refused when it would lead outside: absolute paths, "..", and symbolic links that point out.
//
// Content made at build time (textures, meshes, sounds) lives in a second folder laid out the
// same way; it is added as an overlay and searched after the data folder, with the same rules.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    bool empty() const { return root_.empty(); }

    // Searched after the root (and earlier overlays) for files the root does not have.
    void addOverlay(const std::filesystem::path& folder);
    const std::vector<std::filesystem::path>& overlays() const { return overlays_; }

    // Checks a relative path's form only (no file system access); false with the reason.
    static bool isSafeRelativePath(std::string_view path, std::string& reason);
    // The file for a relative path, or nothing with the reason (also when it does not exist).
    std::optional<std::filesystem::path> resolve(std::string_view relative, std::string& reason) const;
    // Reads a whole file; false with the reason.
    bool read(std::string_view relative, std::string& content, std::string& reason) const;

private:
    static std::optional<std::filesystem::path> resolveIn(const std::filesystem::path& root,
                                                          std::string_view relative, std::string& reason);

    std::filesystem::path root_;
    std::vector<std::filesystem::path> overlays_;
};

}  // namespace engine
