/*
 * Saves byte blocks as framed files with a digest over a secret and the payload, and loads the
 * first copy whose digest matches. Save spreads copies over rotating slot files and succeeds if
 * one is written, while SafeSave replaces a single file through renames. Load gathers candidates
 * from slots, plain files and SafeSave's leftovers, and TryLoadFile judges each. File modification
 * times decide which slot is newest, both for loading and for choosing the next slot to write, so
 * the two depend on a sane clock. Helpers for copying, timestamps and string dictionaries complete
 * the set.
 */
#include "common/utility/FileUtil.h"

#include "common/utility/Digest.h"
#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"
#include "common/utility/LibraryLog.h"
#include "common/utility/StreamExtensions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <system_error>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

// The size of a SHA-1 digest in bytes; it is also written at the start of each frame and checked
// on reading.
constexpr std::int32_t DIGEST_LENGTH = 20;
// Two 4-byte lengths and the 20-byte digest: 4 + 20 + 4 = 28. A payload of 100 bytes thus makes a
// file of 128.
constexpr std::int64_t HEADER_LENGTH = 28;

// Checks the offset first, so the subtraction below can't wrap around. For 10 bytes and offset 4,
// 6 are available: a length of -1 becomes 6, and 7 is refused. An offset equal to the size is
// allowed and gives an empty range.
std::span<const std::uint8_t> Range(std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t length) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > data.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    const std::uint64_t available = data.size() - static_cast<std::uint64_t>(offset);
    if (length == -1) {
        length = static_cast<std::int64_t>(available);
    }
    if (length < 0 || static_cast<std::uint64_t>(length) > available) {
        throw ArgumentOutOfRangeException("length");
    }
    // The frame stores the payload length as a signed 32-bit number, so a larger block couldn't be
    // described.
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw ArgumentOutOfRangeException("length");
    }
    return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Secret first, then payload. The order is part of the file format: changing it would make
// existing files fail to verify.
std::vector<std::uint8_t> DigestOf(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> payload) {
    Digest digest(DigestKind::SHA1);
    digest.Update(secret);
    digest.Update(payload);
    return digest.Finish();
}

// Layout: digest length, digest, payload length, payload. TryLoadFile reads the same order, so the
// two must change together. The flush comes before closing, so that SafeSave's renames only ever
// concern content already sent to disk.
void WriteFrame(const fs::path& target, std::span<const std::uint8_t> digest, std::span<const std::uint8_t> payload) {
    FileStream output(target, FileMode::Create, FileAccess::Write);
    StreamExtensions::WriteInt32(output, DIGEST_LENGTH);
    output.Write(digest);
    StreamExtensions::WriteInt32(output, static_cast<std::int32_t>(payload.size()));
    output.Write(payload);
    output.FlushToDisk();
    output.Close();
}

// An empty text is refused explicitly, because all_of is true for an empty range.
bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is needed because tolower is undefined for negative
               // values, which a plain char can hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.native() + suffix);
}

// An error while looking, such as a missing path, gives false instead of an exception.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Picks the files one save writes, starting after the most recent slot and wrapping around. With
// slots = 3, redundancy = 1 and P.1 newest, the targets are P.2 and P.0, so P.1 stays as the
// previous version. With no file yet the most recent slot is -1 and writing starts at P.0. With
// neither slots nor redundancy it is P itself.
std::vector<fs::path> SlotTargets(const fs::path& path, int redundancy, int slots) {
    if (redundancy < 1 && slots < 1) {
        return {path};
    }
    std::vector<fs::path> targets;
    // Passing true may rewrite file times on disk, so choosing targets isn't a pure lookup.
    int slot = FileUtil::GetMostRecentSlot(path, true);
    for (int i = 0; i <= redundancy; ++i) {
        slot = slot + 1 < slots ? slot + 1 : 0;
        targets.push_back(fs::path(path.native() + "." + std::to_string(slot)));
    }
    return targets;
}

// A length read from a file, checked against what the file still holds.
std::int64_t RemainingBytes(Stream& stream) {
    // A stream that can't seek can't tell what is left, so the largest value is returned and
    // length checks against it pass.
    return stream.CanSeek() ? stream.Length() - stream.Position() : std::numeric_limits<std::int64_t>::max();
}

// Reads seven bits per byte, lowest group first; a set top bit means more follow. The bytes AC 02
// give 44 + (2 << 7) = 300. At most five bytes are accepted, enough for 32 bits, so a run of
// continuation bytes can't go on endlessly. The result may be negative, which the caller has to
// reject.
std::int32_t Read7BitEncodedInt(Stream& reader) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const int byte = reader.ReadByte();
        if (byte < 0) {
            throw EndOfStreamException();
        }
        result |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return static_cast<std::int32_t>(result);
        }
    }
    throw IOException("Invalid string dictionary data.");
}

void Write7BitEncodedInt(Stream& writer, std::uint32_t value) {
    while (value >= 0x80) {
        // The cast keeps the low eight bits: 300 is written as AC, then 300 >> 7 = 2 is written as
        // 02. Values below 128 take one byte.
        writer.WriteByte(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    writer.WriteByte(static_cast<std::uint8_t>(value));
}

std::string ReadLengthPrefixedString(Stream& reader) {
    const std::int32_t length = Read7BitEncodedInt(reader);
    if (length < 0) {
        throw IOException("Invalid string dictionary data.");
    }
    // Refuses an impossible length at once where the stream knows its size; the loop below covers
    // streams that don't.
    if (length > RemainingBytes(reader)) {
        throw EndOfStreamException();
    }
    // Grown piece by piece, so a length the stream cannot back is never allocated up front.
    std::string text;
    std::array<std::uint8_t, 4096> block{};
    std::size_t left = static_cast<std::size_t>(length);
    while (left > 0) {
        const std::size_t piece = std::min(left, block.size());
        StreamExtensions::ReadFully(reader, std::span<std::uint8_t>(block.data(), piece));
        text.append(reinterpret_cast<const char*>(block.data()), piece);
        left -= piece;
    }
    return text;
}

void WriteLengthPrefixedString(Stream& writer, const std::string& text) {
    // The reader treats the length as a signed 32-bit number and rejects negative ones, so longer
    // text couldn't be read back.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentOutOfRangeException("dict");
    }
    Write7BitEncodedInt(writer, static_cast<std::uint32_t>(text.size()));
    writer.Write(Bytes(text));
}

}  // namespace

// Writes the same frame to each target, with the digest computed once. Slots of the alternate path
// are chosen by that path's own files, independently of the main one.
void FileUtil::Save(const Path& path, std::span<const std::uint8_t> data, std::string_view secret, std::int64_t offset,
                    std::int64_t length, int redundancy, int slots, const Path& alternatePath, int alternateRedundancy,
                    int alternateSlots) {
    if (path.empty()) {
        throw ArgumentNullException("path");
    }
    const std::span<const std::uint8_t> payload = Range(data, offset, length);
    const std::vector<std::uint8_t> digest = DigestOf(Bytes(secret), payload);
    std::vector<fs::path> targets = SlotTargets(path, redundancy, slots);
    if (!alternatePath.empty()) {
        std::vector<fs::path> alternates = SlotTargets(alternatePath, alternateRedundancy, alternateSlots);
        targets.insert(targets.end(), alternates.begin(), alternates.end());
    }
    int written = 0;
    for (const fs::path& target : targets) {
        try {
            WriteFrame(target, digest, payload);
            ++written;
        } catch (const std::exception& e) {
            // One failed target doesn't stop the others. A torn file it may leave behind fails
            // verification in Load, which then moves on to another copy.
            LibraryLog::Error("[FileUtil] Error saving file: " + target.string() + ": " + e.what());
        }
    }
    if (written == 0) {
        throw IOException("All attempts to write failed");
    }
}

void FileUtil::SafeSave(const Path& path, std::span<const std::uint8_t> data, std::string_view secret,
                        std::int64_t offset, std::int64_t length) {
    if (path.empty()) {
        throw ArgumentNullException("path");
    }
    const std::span<const std::uint8_t> payload = Range(data, offset, length);
    const std::vector<std::uint8_t> digest = DigestOf(Bytes(secret), payload);
    const fs::path fresh = WithSuffix(path, "_new");
    const fs::path old = WithSuffix(path, "_old");
    try {
        WriteFrame(fresh, digest, payload);
    } catch (...) {
        // A write cut short (a full disk) must never be promoted over the good file.
        std::error_code ignored;
        fs::remove(fresh, ignored);
        throw;
    }
    // Reads the new file back before the current one is touched. If it doesn't verify, the save
    // ends here with the path still holding its earlier content.
    if (!TryLoadFile(fresh, Bytes(secret))) {
        throw IOException("Error saving file: " + fresh.string() + " does not verify");
    }
    std::error_code error;
    // The error is ignored on purpose: if the old copy is really in the way, the rename below
    // reports it.
    fs::remove(old, error);
    if (IsFile(path)) {
        // Between this rename and the next, nothing exists under the real name; a save cut off
        // here leaves the new and old side files, which Load looks for.
        fs::rename(path, old, error);
        if (error) {
            throw IOException("Cannot move '" + path.string() + "': " + error.message());
        }
    }
    fs::rename(fresh, path, error);
    if (error) {
        throw IOException("Cannot move '" + fresh.string() + "': " + error.message());
    }
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Syncing the directory makes the renames themselves durable, as flushing the file covered
    // only its content.
    FileStream::SyncDirectory(directory);
}

// Builds an ordered list of candidates and returns the first that verifies. Files of the main path
// come before those of the alternate, so an older main copy wins over a newer alternate one,
// except among the plain files added below.
std::vector<std::uint8_t> FileUtil::Load(const Path& path, std::string_view secret, const Path& alternatePath,
                                         bool useLastModifiedPathIfNoSlots) {
    if (path.empty()) {
        throw ArgumentNullException("path");
    }
    // In this mode plain files are left out of the first search and added after the slots of both
    // paths, sorted by time across the two.
    const bool slotsOnly = !alternatePath.empty() && useLastModifiedPathIfNoSlots;
    std::vector<fs::path> candidates = GetFilesForPath(path, slotsOnly);
    if (!alternatePath.empty()) {
        std::vector<fs::path> alternates = GetFilesForPath(alternatePath, slotsOnly);
        candidates.insert(candidates.end(), alternates.begin(), alternates.end());
    }
    if (slotsOnly) {
        std::vector<fs::path> plain;
        for (const fs::path& p : {path, alternatePath}) {
            if (IsFile(p)) {
                plain.push_back(p);
            }
        }
        // Newest first; with equal times the stable sort keeps the main path ahead of the
        // alternate.
        std::stable_sort(plain.begin(), plain.end(), [](const fs::path& a, const fs::path& b) {
            return GetLastWriteTimeUtc(a) > GetLastWriteTimeUtc(b);
        });
        candidates.insert(candidates.end(), plain.begin(), plain.end());
    }
    // What SafeSave leaves behind when it was cut short between its renames.
    for (const fs::path& base : {path, alternatePath}) {
        // Without this an empty alternate path would turn into a file named "_new" in the working
        // directory.
        if (base.empty()) {
            continue;
        }
        // The new file is tried before the old one, since it holds the later content. Both come
        // last, after regular copies.
        for (const char* suffix : {"_new", "_old"}) {
            const fs::path side = WithSuffix(base, suffix);
            if (IsFile(side)) {
                candidates.push_back(side);
            }
        }
    }
    for (const fs::path& candidate : candidates) {
        if (std::optional<std::vector<std::uint8_t>> payload = TryLoadFile(candidate, Bytes(secret))) {
            return std::move(*payload);
        }
    }
    // Two different failures: candidates existed but none verified, or there was nothing to try.
    if (!candidates.empty()) {
        throw IOException("File is corrupt along with all redundant files");
    }
    throw FileNotFoundException("Could not find file '" + path.string() + "'.");
}

// Returns the payload, or nothing for whatever goes wrong, so callers can simply try the next
// copy. A digest mismatch is silent, while unreadable or malformed files are logged.
std::optional<std::vector<std::uint8_t>> FileUtil::TryLoadFile(const Path& path, std::span<const std::uint8_t> secretBytes) {
    try {
        FileStream input(path, FileMode::Open, FileAccess::Read);
        const std::int64_t fileLength = input.Length();
        if (StreamExtensions::ReadInt32(input) != DIGEST_LENGTH) {
            throw IOException("Invalid digest length");
        }
        std::array<std::uint8_t, DIGEST_LENGTH> stored{};
        StreamExtensions::ReadFully(input, stored);
        const std::int32_t length = StreamExtensions::ReadInt32(input);
        // Bounds the allocation below by the real file size: in a file of 128 bytes the length may
        // be at most 100. A file shorter than the header makes the bound negative, so it is
        // refused too.
        if (length < 0 || length > fileLength - HEADER_LENGTH) {
            throw IOException("Invalid data length");
        }
        std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
        StreamExtensions::ReadFully(input, payload);
        const std::vector<std::uint8_t> digest = DigestOf(secretBytes, payload);
        // Compares both lengths as well as the bytes, as the four-iterator form of equal does.
        if (!std::equal(digest.begin(), digest.end(), stored.begin(), stored.end())) {
            return std::nullopt;
        }
        return payload;
    } catch (const std::exception& e) {
        LibraryLog::Error(std::string("[FileUtil] FileUtil.TryLoadFile: ") + e.what());
        return std::nullopt;
    }
}

int FileUtil::GetSlotForPath(const Path& path) {
    const std::string extension = path.extension().string();
    // "save.12" gives 12, while "save.dat", "save." and a name without an extension give -1.
    if (extension.size() < 2 || !IsDigits(std::string_view(extension).substr(1))) {
        return -1;
    }
    try {
        const long slot = std::stol(extension.substr(1));
        // Numbers too large for an int count as no slot; those too large for long make stol throw
        // and end up the same.
        return slot <= std::numeric_limits<int>::max() ? static_cast<int>(slot) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

std::vector<fs::path> FileUtil::GetFilesForPath(const Path& path, bool slotsOnly) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string fileName = path.filename().string();
    std::vector<std::pair<fs::path, fs::file_time_type>> found;
    std::error_code error;
    // The error-code forms keep a missing or unreadable directory from throwing: the loop ends and
    // the caller gets what was found so far, perhaps nothing.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        // Only P.<digits> is a slot of P: "profile10.3" is no slot of "profile1".
        const bool slot = name.size() > fileName.size() + 1 && name.compare(0, fileName.size(), fileName) == 0 &&
                          name[fileName.size()] == '.' && IsDigits(std::string_view(name).substr(fileName.size() + 1));
        // Slots must match the name's case exactly, the plain file needn't.
        const bool plain = !slotsOnly && EqualsIgnoringCase(name, fileName);
        if (slot || plain) {
            // A path given without a directory yields bare names, not "./name", so results have
            // the same form as the input.
            const fs::path entry = path.has_parent_path() ? directory / name : fs::path(name);
            found.emplace_back(entry, it->last_write_time(entryError));
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Newest first; equal times fall back to path order, so the result doesn't depend on how
        // the directory lists its entries.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (auto& entry : found) {
        files.push_back(std::move(entry.first));
    }
    return files;
}

// Returns -1 when there are no files, or when the newest one is a plain file without a numeric
// extension.
int FileUtil::GetMostRecentSlot(const Path& path, bool fixTimestamps) {
    const std::vector<fs::path> files = GetFilesForPath(path, false);
    if (files.empty()) {
        return -1;
    }
    if (fixTimestamps) {
        const TimePoint now = std::chrono::system_clock::now();
        const TimePoint newest = GetLastWriteTimeUtc(files.front());
        // A file dated in the future would keep looking newest after later saves. All files move
        // back by the same amount, so their order holds: if the newest is 10 minutes ahead, the
        // shift is 11 and it lands one minute in the past.
        if (newest > now) {
            const auto shift = (newest - now) + std::chrono::minutes(1);
            for (const fs::path& file : files) {
                SetLastWriteTimeUtc(file, GetLastWriteTimeUtc(file) - shift);
            }
        }
    }
    return GetSlotForPath(files.front());
}

void FileUtil::CopyFileOrDirectory(const Path& from, const Path& to, bool copySubDirs) {
    std::error_code error;
    if (fs::is_directory(from, error)) {
        CopyDirectory(from, to, copySubDirs);
        return;
    }
    // An existing target file is overwritten. For a single file `copySubDirs` has no effect.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        throw IOException("Cannot copy '" + from.string() + "' to '" + to.string() + "': " + error.message());
    }
}

// Merges into the destination: files of the same name are overwritten and others there stay. An
// error part way leaves what was copied so far.
void FileUtil::CopyDirectory(const Path& sourceDirName, const Path& destDirName, bool copySubDirs) {
    std::error_code error;
    if (!fs::is_directory(sourceDirName, error)) {
        throw FileNotFoundException("Source directory does not exist or could not be found: " + sourceDirName.string());
    }
    fs::create_directories(destDirName, error);
    if (error) {
        throw IOException("Cannot create directory '" + destDirName.string() + "': " + error.message());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDirName)) {
        const fs::path target = destDirName / entry.path().filename();
        if (entry.is_directory()) {
            // Without `copySubDirs`, subdirectories are skipped entirely and not even created
            // empty.
            if (copySubDirs) {
                CopyDirectory(entry.path(), target, true);
            }
        } else {
            CopyFileOrDirectory(entry.path(), target, false);
        }
    }
}

// Writes raw bytes with no frame, digest or flush to disk, so TryLoadFile can't be used on the
// result.
void FileUtil::WriteAllBytes(const Path& filename, std::span<const std::uint8_t> bytes) {
    FileStream output(filename, FileMode::Create, FileAccess::Write);
    output.Write(bytes);
    output.Close();
}

std::vector<std::uint8_t> FileUtil::ReadAllBytes(const Path& filename) {
    FileStream input(filename, FileMode::Open, FileAccess::Read);
    return StreamExtensions::ReadAllBytes(input);
}

FileUtil::TimePoint FileUtil::GetLastWriteTimeUtc(const Path& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) {
        throw FileNotFoundException("Could not find file '" + path.string() + "'.");
    }
    // Converts from the file clock to the system clock so that the result can be compared with
    // now(), as GetMostRecentSlot does.
    return std::chrono::time_point_cast<TimePoint::duration>(std::chrono::file_clock::to_sys(time));
}

void FileUtil::SetLastWriteTimeUtc(const Path& path, TimePoint time) {
    std::error_code error;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(time), error);
    if (error) {
        throw IOException("Cannot set the time of '" + path.string() + "': " + error.message());
    }
}

// Writes the number of pairs, then each key and value with its length in front. The map is sorted,
// so equal dictionaries give identical bytes.
void FileUtil::WriteStringStringDictionary(Stream& writer, const std::map<std::string, std::string>& dict) {
    StreamExtensions::WriteInt32(writer, static_cast<std::int32_t>(dict.size()));
    for (const auto& [key, value] : dict) {
        WriteLengthPrefixedString(writer, key);
        WriteLengthPrefixedString(writer, value);
    }
}

std::map<std::string, std::string> FileUtil::ReadStringStringDictionary(Stream& reader) {
    const std::int32_t count = StreamExtensions::ReadInt32(reader);
    // Every entry takes at least two bytes (two empty strings).
    if (count < 0 || static_cast<std::int64_t>(count) * 2 > RemainingBytes(reader)) {
        throw IOException("Invalid string dictionary data.");
    }
    std::map<std::string, std::string> dict;
    for (std::int32_t i = 0; i < count; ++i) {
        // The key needs a statement of its own: in an assignment the right side is evaluated
        // first, so reading both in one line would take the value before the key. If a key
        // repeats, the last value wins.
        std::string key = ReadLengthPrefixedString(reader);
        dict[std::move(key)] = ReadLengthPrefixedString(reader);
    }
    return dict;
}

}  // namespace Zanvo::Common::Utility
