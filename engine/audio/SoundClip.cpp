#include "engine/audio/SoundClip.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// b is the file's first bytes, total its whole length: a data chunk runs to the file's end at most.
bool readWav(const std::string& b, std::size_t total, SoundFormat& f) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    std::size_t at = 12;
    std::uint32_t blockAlign = 0;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            f.channels = le16(b, body + 2);
            f.frequency = static_cast<int>(le32(b, body + 4));
            blockAlign = le16(b, body + 12);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || blockAlign == 0 || f.frequency <= 0) return false;
            // A stream cut short still plays what is there.
            const std::size_t available = std::min<std::size_t>(size, total - body);
            f.length = static_cast<double>(available / blockAlign) / f.frequency;
            return true;
        }
        at = body + size + (size & 1u);
    }
    return false;
}

// b is the file's first bytes, end its last ones (or the same bytes when they are all of it).
bool readOgg(const std::string& b, const std::string& end, SoundFormat& f) {
    // The first page holds the Vorbis identification header.
    if (b.size() < 58 || b.compare(0, 4, "OggS") != 0) return false;
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0) return false;
    f.channels = static_cast<unsigned char>(b[packet + 11]);
    f.frequency = static_cast<int>(le32(b, packet + 12));
    if (f.frequency <= 0) return false;
    // The last page's granule position is the stream's length in samples.
    const std::size_t last = end.rfind("OggS");
    if (last == std::string::npos || last + 14 > end.size()) return true;
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(end[last + 6 + static_cast<std::size_t>(i)]);
    if (granule != ~std::uint64_t{0}) f.length = static_cast<double>(granule) / f.frequency;
    return true;
}

// An Ogg page is at most 65307 bytes long, so the last one starts in the file's last END.
constexpr std::size_t HEAD = 64 * 1024;
constexpr std::size_t END = 66 * 1024;

std::string readBytes(std::ifstream& in, std::size_t from, std::size_t count) {
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(from));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    in.clear();
    return bytes;
}

}  // namespace

bool readSoundFormat(const std::string& bytes, SoundFormat& format) {
    format = {};
    return readWav(bytes, bytes.size(), format) || readOgg(bytes, bytes, format);
}

bool readSoundFileFormat(const std::filesystem::path& file, SoundFormat& format) {
    format = {};
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff end = in.tellg();
    const std::size_t size = end > 0 ? static_cast<std::size_t>(end) : 0;
    // Music runs to megabytes of which the length needs a few: its head, and an Ogg stream's
    // last page. Anything the head does not settle is read whole, as a short file is.
    if (size > HEAD + END) {
        const std::string head = readBytes(in, 0, HEAD);
        if (head.size() == HEAD) {
            if (readWav(head, size, format)) return true;
            format = {};
            if (head.compare(0, 4, "OggS") == 0) {
                const std::string tail = readBytes(in, size - END, END);
                if (tail.find("OggS") != std::string::npos && readOgg(head, tail, format)) return true;
                format = {};
            } else if (head.compare(0, 4, "RIFF") != 0) {
                return false;
            }
        }
    }
    return readSoundFormat(readBytes(in, 0, size), format);
}

std::shared_ptr<SoundClip> SoundClipLoader::load(const std::string& path) {
    std::string reason;
    for (const std::string& candidate : {path, path + ".ogg", path + ".wav"}) {
        const auto file = folder_.resolve(candidate, reason);
        if (!file || !std::filesystem::is_regular_file(*file)) continue;
        SoundFormat format;
        if (!readSoundFileFormat(*file, format)) {
            if (reported_.insert(path).second) Log::error("Sound " + candidate + " is neither WAV nor Ogg Vorbis; it stays silent");
            return nullptr;
        }
        return std::make_shared<SoundClip>(path, file->string(), format.length, format.frequency, format.channels);
    }
    if (reported_.insert(path).second) Log::error("Missing sound, it stays silent: " + path);
    return nullptr;
}

}  // namespace engine
