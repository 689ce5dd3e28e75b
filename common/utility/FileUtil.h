#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zanvo::Common::Utility {

class Stream;

// The older stand-alone save scheme: framed files written redundantly into numbered slot files
// P.0, P.1 ... (or P itself), loaded from the newest copy that verifies.
class FileUtil {
public:
    using Path = std::filesystem::path;
    using TimePoint = std::chrono::system_clock::time_point;

    // A `length` of -1 means everything from `offset` on.
    static void Save(const Path& path, std::span<const std::uint8_t> data, std::string_view secret = {},
                     std::int64_t offset = 0, std::int64_t length = -1, int redundancy = 0, int slots = 0,
                     const Path& alternatePath = {}, int alternateRedundancy = 0, int alternateSlots = 0);
    // Writes P_new, and only once that is complete and verifies, keeps the current P as P_old and
    // puts P_new in its place.
    static void SafeSave(const Path& path, std::span<const std::uint8_t> data, std::string_view secret = {},
                         std::int64_t offset = 0, std::int64_t length = -1);
    static std::vector<std::uint8_t> Load(const Path& path, std::string_view secret = {}, const Path& alternatePath = {},
                                          bool useLastModifiedPathIfNoSlots = false);
    static std::optional<std::vector<std::uint8_t>> TryLoadFile(const Path& path,
                                                                std::span<const std::uint8_t> secretBytes = {});

    // The decimal slot number of the path's extension; -1 when there is none.
    static int GetSlotForPath(const Path& path);
    // Slot files of the path (and, unless slotsOnly, the plain file), newest first.
    static std::vector<Path> GetFilesForPath(const Path& path, bool slotsOnly);
    static int GetMostRecentSlot(const Path& path, bool fixTimestamps);

    static void CopyFileOrDirectory(const Path& from, const Path& to, bool copySubDirs);
    static void CopyDirectory(const Path& sourceDirName, const Path& destDirName, bool copySubDirs);
    static void WriteAllBytes(const Path& filename, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ReadAllBytes(const Path& filename);
    static TimePoint GetLastWriteTimeUtc(const Path& path);
    static void SetLastWriteTimeUtc(const Path& path, TimePoint time);

    static void WriteStringStringDictionary(Stream& writer, const std::map<std::string, std::string>& dict);
    static std::map<std::string, std::string> ReadStringStringDictionary(Stream& reader);
};

}  // namespace Zanvo::Common::Utility
