#pragma once

#include "engine/DataFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

// A sound (WAV or Ogg Vorbis) known by its resource path. Its length and format come from the
// file's header, so headless runs know when a sound would have ended; an audio backend decodes
// the file itself when it first plays it.
class SoundClip {
public:
    SoundClip(std::string path, std::string file, double length, int frequency, int channels)
        : path_(std::move(path)), file_(std::move(file)), length_(length), frequency_(frequency), channels_(channels) {}

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    // Seconds; 0 when the header does not tell.
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

private:
    std::string path_;
    std::string file_;
    double length_;
    int frequency_;
    int channels_;
};

// Finds sounds by resource path in the data folder: the path as given, or with ".ogg" or
// ".wav" added. A missing or unreadable sound is logged once with its path and gives null, so
// whatever would play it stays silent and play goes on.
class SoundClipLoader {
public:
    explicit SoundClipLoader(DataFolder folder) : folder_(std::move(folder)) {}

    std::shared_ptr<SoundClip> load(const std::string& path);

private:
    DataFolder folder_;
    std::unordered_set<std::string> reported_;
};

// Length, rate and channels from a WAV or Ogg Vorbis header; false when the bytes are neither.
struct SoundFormat {
    double length = 0.0;
    int frequency = 0;
    int channels = 0;
};
bool readSoundFormat(const std::string& bytes, SoundFormat& format);
// The same of a file, read only as far as it takes; false too when it cannot be read.
bool readSoundFileFormat(const std::filesystem::path& file, SoundFormat& format);

}  // namespace engine
