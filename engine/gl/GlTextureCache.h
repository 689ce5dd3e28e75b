#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Texture;

// GL textures of the engine's textures, with mipmaps. Files are decoded here on first use; a
// file that cannot be decoded is logged once with its path and drawn as the magenta
// placeholder, and play goes on. Entries of textures no one holds any more are freed by
// collect().
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL name to bind for a texture; null gives plain white.
    unsigned get(const std::shared_ptr<Texture>& texture);
    unsigned white() const { return white_; }
    unsigned placeholder() const { return placeholder_; }
    // A soft round spot (particles, glows).
    unsigned spot() const { return spot_; }
    void collect();
    std::size_t size() const { return entries_.size(); }

    // Mipmapped textures blend between two mip levels (trilinear) unless this is off: the
    // slow-device path samples the nearest level, which halves the cost in software.
    void setTrilinear(bool on) { trilinear_ = on; }
    // A GL texture from RGBA8 pixels, bottom row first, with mipmaps when asked.
    static unsigned upload(int width, int height, const std::uint8_t* pixels, bool mipmaps, bool trilinear = true);

private:
    bool trilinear_ = true;
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t revision = 0;
        unsigned name = 0;
        bool owned = false;
    };

    std::map<const Texture*, Entry> entries_;
    std::set<std::string> reported_;
    unsigned white_ = 0;
    unsigned placeholder_ = 0;
    unsigned spot_ = 0;
};

}  // namespace engine
