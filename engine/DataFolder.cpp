/*
 * Turns the relative paths named by data files into real files and reads them. A path is first
 * checked by its form, then joined to the root and, when that gives nothing, to the overlays in
 * the order they were added. A file found is accepted if its canonical location still lies under
 * the folder searched. Folders are made canonical when they are set, because that check compares
 * path text.
 */
#include "engine/DataFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path canonicalFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    return ec ? folder : canonical;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(canonicalFolder(root)) {}

void DataFolder::addOverlay(const fs::path& folder) {
    if (!folder.empty()) overlays_.push_back(canonicalFolder(folder));
}

bool DataFolder::isSafeRelativePath(std::string_view path, std::string& reason) {
    if (path.empty()) {
        reason = "empty path";
        return false;
    }
    // A colon is refused anywhere in the path, which covers drive prefixes such as "C:".
    if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos) {
        reason = "path '" + std::string(path) + "' is not relative to the data folder";
        return false;
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        reason = "path '" + std::string(path) + "' has characters that are not allowed";
        return false;
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes. Without a slash,
        // substr takes all that is left.
        std::string_view part = rest.substr(0, slash);
        if (part == "..") {
            reason = "path '" + std::string(path) + "' leads outside the data folder";
            return false;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return true;
}

std::optional<fs::path> DataFolder::resolve(std::string_view relative, std::string& reason) const {
    if (!isSafeRelativePath(relative, reason)) return std::nullopt;
    if (root_.empty()) {
        reason = "no data folder";
        return std::nullopt;
    }
    if (auto found = resolveIn(root_, relative, reason)) return found;
    for (const fs::path& overlay : overlays_) {
        std::string overlayReason;
        if (auto found = resolveIn(overlay, relative, overlayReason)) return found;
        // A file that exists but is refused says more than "no such file" from the root.
        if (overlayReason != "no such file" && reason == "no such file") reason = overlayReason;
    }
    return std::nullopt;
}

std::optional<fs::path> DataFolder::resolveIn(const fs::path& root, std::string_view relative, std::string& reason) {
    fs::path candidate = root / fs::path(std::string(relative));
    std::error_code ec;
    fs::path real = fs::canonical(candidate, ec);
    if (ec) {
        // resolve() and DataLoader compare this exact text to tell an absent file from a refused
        // one, so the wording must stay the same in all of them.
        reason = "no such file";
        return std::nullopt;
    }
    // A symbolic link inside the folder must not lead out of it.
    const auto& rootText = root.native();
    const auto& realText = real.native();
    // The character after the prefix must be a separator: with root "/data", "/data2/x" matches
    // the first five characters but has '2' next and is refused.
    if (realText.compare(0, rootText.size(), rootText) != 0 ||
        (realText.size() > rootText.size() && realText[rootText.size()] != '/')) {
        reason = "path '" + std::string(relative) + "' leads outside the data folder";
        return std::nullopt;
    }
    if (!fs::is_regular_file(real, ec)) {
        reason = "not a file";
        return std::nullopt;
    }
    return real;
}

bool DataFolder::read(std::string_view relative, std::string& content, std::string& reason) const {
    auto file = resolve(relative, reason);
    if (!file) return false;
    // Binary mode keeps line endings as stored. An empty file gives empty content and true.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

}  // namespace engine
