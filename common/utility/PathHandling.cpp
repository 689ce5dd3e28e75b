/*
 * Converts paths between absolute and relative form as plain text, and shows a path in the
 * desktop's file browser. A conversion splits both paths into components, drops or adds some, and
 * joins the rest with the platform's separator, without checking that anything exists. The
 * overloads that take no base use a shared data path.
 */
#include "common/utility/PathHandling.h"

#include "common/utility/LibraryLog.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

// Held for each access to dataPath; readers get a copy, so they need no lock afterwards.
std::mutex dataPathMutex;
fs::path dataPath;

// Splits at either kind of slash and drops empty components, so "/a//b/" gives a and b. The
// leading slash is lost, which is why Join is told separately whether the path is absolute.
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

// With no components left the result is empty, or a lone separator when absolute.
std::string Join(const std::vector<std::string>& parts, std::size_t from, bool absolute) {
    std::string path = absolute ? std::string(1, fs::path::preferred_separator) : std::string();
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from) {
            path += fs::path::preferred_separator;
        }
        path += parts[i];
    }
    return path;
}

bool IsAbsolute(std::string_view path) {
    return !path.empty() && (path.front() == '/' || path.front() == '\\');
}

}  // namespace

void PathHandling::SetDataPath(const fs::path& path) {
    std::lock_guard lock(dataPathMutex);
    dataPath = path;
}

fs::path PathHandling::DataPath() {
    std::lock_guard lock(dataPathMutex);
    if (dataPath.empty()) {
        // With an error_code, a failure gives an empty path instead of an exception.
        std::error_code error;
        return fs::current_path(error);
    }
    return dataPath;
}

std::string PathHandling::UnifyDirectorySeparators(std::string_view path) {
    std::string unified(path);
    std::replace_if(unified.begin(), unified.end(), [](char c) { return c == '/' || c == '\\'; },
                    fs::path::preferred_separator);
    return unified;
}

std::string PathHandling::RelativeToAbsolutePath(std::string_view filePath) {
    return RelativeToAbsolutePath(filePath, DataPath().string());
}

std::string PathHandling::RelativeToAbsolutePath(std::string_view filePath, std::string_view basePath) {
    if (IsAbsolute(filePath)) {
        return UnifyDirectorySeparators(filePath);
    }
    std::vector<std::string> base = Components(basePath);
    const std::vector<std::string> file = Components(filePath);
    std::size_t i = 0;
    // Stops at the first ordinary name; later dots are kept. With base "/a/b", "../c/../d" gives
    // "/a/c/../d".
    for (; i < file.size() && (file[i] == ".." || file[i] == "."); ++i) {
        // Once the base is used up, further ".." components are dropped.
        if (file[i] == ".." && !base.empty()) {
            base.pop_back();
        }
    }
    base.insert(base.end(), file.begin() + static_cast<std::ptrdiff_t>(i), file.end());
    return Join(base, 0, IsAbsolute(basePath));
}

std::string PathHandling::AbsoluteToRelativePath(std::string_view filePath) {
    return AbsoluteToRelativePath(filePath, DataPath().string());
}

std::string PathHandling::AbsoluteToRelativePath(std::string_view filePath, std::string_view basePath) {
    const std::vector<std::string> file = Components(filePath);
    const std::vector<std::string> base = Components(basePath);
    std::size_t shared = 0;
    // For "/a/x" and base "/a/b/c" one component is shared, two are left in the base, and the
    // result is "../../x". Equal paths give an empty string.
    while (shared < file.size() && shared < base.size() && file[shared] == base[shared]) {
        ++shared;
    }
    std::vector<std::string> parts(base.size() - shared, "..");
    parts.insert(parts.end(), file.begin() + static_cast<std::ptrdiff_t>(shared), file.end());
    return Join(parts, 0, false);
}

void PathHandling::OpenPathInExplorer(std::string_view path) {
    std::error_code error;
    // An absolute path also cannot be taken for an option by the launched program, even if the
    // name begins with a dash.
    const fs::path target = fs::absolute(fs::path(path), error);
    if (path.empty() || !fs::exists(target, error)) {
        LibraryLog::Error("Unable to find path: " + std::string(path));
        return;
    }
#if defined(__linux__) || defined(__APPLE__)
#if defined(__APPLE__)
    std::vector<std::string> arguments{"open", "-R", target.string()};
#else
    // File browsers have no common "select this file" request: open the folder that holds it.
    const fs::path folder = fs::is_directory(target, error) ? target : target.parent_path();
    std::vector<std::string> arguments{"xdg-open", folder.string()};
#endif
    // The path goes to the program as one argument, never through a shell.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The argument list must end in a null pointer. Its pointers lead into arguments, which must
    // stay unchanged until the spawn.
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        LibraryLog::Error("Unable to open path: " + std::string(path));
        return;
    }
    int status = 0;
    // Reaps the child so that no zombie remains; the call blocks until the launcher exits.
    waitpid(child, &status, 0);
#else
    LibraryLog::Error("Unsupported platform");
#endif
}

}  // namespace Zanvo::Common::Utility
