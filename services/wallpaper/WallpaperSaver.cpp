/*
 * Copies an image into the desktop's pictures folder in two steps: first to a hidden temporary
 * file beside the target, then by a rename onto the final name. The folder is worked out again on
 * each call by running the desktop's own lookup program and then falling back to environment
 * variables. File system errors come back as error codes and end as a log line and false.
 */
#include "services/wallpaper/WallpaperSaver.h"

#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace Zanvo::Plugins {

namespace {

namespace fs = std::filesystem;

constexpr const char* TAG = "WallpaperSaver: ";

// An unset variable and an empty one both read as empty, so callers test only for that.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// What xdg-user-dir PICTURES prints, or empty when it is missing or fails.
std::string askUserDirs() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these actions in the order they are added: the pipe's write end must become
    // standard output before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string program = WallpaperSaver::USER_DIR_PROGRAM;
    std::string kind = "PICTURES";
    char* argv[] = {program.data(), kind.data(), nullptr};
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its own write end before reading. While it stays open, read never
    // reports the end of the output and the loop below would hang.
    close(pipeFds[1]);
    std::string output;
    if (started == 0) {
        std::array<char, 512> buffer{};
        ssize_t n = 0;
        // Zero marks the end of the output. The pipe is drained before the child is waited for,
        // since a child blocked on a full pipe would never exit.
        while ((n = read(pipeFds[0], buffer.data(), buffer.size())) != 0) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            output.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    close(pipeFds[0]);
    if (started != 0) return {};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

}  // namespace

std::string WallpaperSaver::PicturesFolder() {
    const std::string home = environment("HOME");
    const std::string asked = askUserDirs();
    // Without a configured folder xdg-user-dir answers the home folder itself: not a place to
    // drop pictures into.
    if (!asked.empty() && asked.front() == '/' && fs::path(asked) != fs::path(home)) return asked;
    // Relative values are ignored, because they would depend on the directory the game was started
    // from.
    const std::string variable = environment("XDG_PICTURES_DIR");
    if (!variable.empty() && variable.front() == '/') return variable;
    if (!home.empty()) return home + "/Pictures";
    return {};
}

bool WallpaperSaver::IsAvailable() { return true; }

bool WallpaperSaver::PutInAlbum(const std::string& filename) {
    std::error_code ec;
    const fs::path source(filename);
    // A path ending in a slash has no file name, and so nothing to name the copy after.
    if (source.filename().empty() || !fs::is_regular_file(source, ec)) {
        engine::Log::error(std::string(TAG) + "no image to save at " + filename);
        return false;
    }
    const std::string folder = PicturesFolder();
    if (folder.empty()) {
        engine::Log::error(std::string(TAG) + "the desktop names no pictures folder (set HOME or XDG_PICTURES_DIR)");
        return false;
    }
    // A folder that already exists is not an error here.
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::error(std::string(TAG) + "cannot make the pictures folder " + folder + ": " + ec.message());
        return false;
    }
    const fs::path target = fs::path(folder) / source.filename();
    // For cat.png this is .cat.png.part. It lies in the target folder so that the rename stays
    // within one file system and replaces an earlier copy in one step; a reader never sees a
    // half-written picture.
    const fs::path partial = fs::path(folder) / ("." + source.filename().string() + ".part");
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(partial, target, ec);
    if (ec) {
        // The clean-up has its own error code so that ec still holds the reason for the log line
        // below.
        std::error_code ignored;
        fs::remove(partial, ignored);
        engine::Log::error(std::string(TAG) + "cannot save " + source.filename().string() + " into " + folder + ": " +
                           ec.message());
        return false;
    }
    engine::Log::info(std::string(TAG) + "saved " + target.string());
    return true;
}

}  // namespace Zanvo::Plugins
