#pragma once

#include <string>

namespace Zanvo::Plugins {

// Puts a bought wallpaper where the player keeps pictures: on the desktop the XDG pictures
// folder (xdg-user-dir PICTURES, else $XDG_PICTURES_DIR, else ~/Pictures).
class WallpaperSaver {
public:
    static constexpr const char* USER_DIR_PROGRAM = "xdg-user-dir";

    // Copies the image file into the pictures folder under its own file name, replacing an
    // earlier copy. False, with the reason in the log, when the image cannot be read or the
    // folder cannot be written; a failed save leaves no partial file behind.
    static bool PutInAlbum(const std::string& filename);
    static bool IsAvailable();
    // Where PutInAlbum saves; empty when the desktop names no folder.
    static std::string PicturesFolder();
};

}  // namespace Zanvo::Plugins
