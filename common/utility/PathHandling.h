#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Zanvo::Common::Utility {

// Path helpers for development tools.
class PathHandling {
public:
    static std::string UnifyDirectorySeparators(std::string_view path);
    // Resolves leading ".." components against the base (by default the application's data folder).
    static std::string RelativeToAbsolutePath(std::string_view filePath);
    static std::string RelativeToAbsolutePath(std::string_view filePath, std::string_view basePath);
    // The path relative to the base, with ".." for each base component not shared.
    static std::string AbsoluteToRelativePath(std::string_view filePath);
    static std::string AbsoluteToRelativePath(std::string_view filePath, std::string_view basePath);
    // Reveals an existing file or folder in the desktop file browser.
    static void OpenPathInExplorer(std::string_view path);

    // The application's data folder; the working directory until the application sets it.
    static void SetDataPath(const std::filesystem::path& path);
    static std::filesystem::path DataPath();
};

}  // namespace Zanvo::Common::Utility
