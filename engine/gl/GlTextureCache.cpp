/*
 * Maps engine textures to GL names, uploading pixels on first use and again when a texture's
 * revision changes. get() takes pixels held in memory first, then the PNG file, then falls back to
 * a shared placeholder. Entries hold weak pointers, so the cache keeps no texture alive, and
 * collect() frees the GL side of those that have gone. All of it needs the GL context current.
 */
#include "engine/gl/GlTextureCache.h"

#include "engine/Log.h"
#include "engine/gl/MipChain.h"
#include "engine/gl/PngImage.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Leaves the new texture bound, and callers rely on that to change its filter or wrap mode
// straight afterwards.
unsigned GlTextureCache::upload(int width, int height, const std::uint8_t* pixels, bool mipmaps, bool trilinear) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps) {
        int level = 0;
        // Level 0 is the full image, so the smaller ones start at 1. The mipmap filters need the
        // chain to run down to 1x1: a 64x64 image takes levels 1 to 6.
        for (const MipChain::Level& smaller : MipChain::below(width, height, pixels)) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         smaller.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white, false);
    const Texture checker = Texture::makePlaceholder("");
    placeholder_ = upload(checker.width(), checker.height(), checker.pixels().data(), true);
    // Magnified without blending, so the checker's squares keep hard edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    constexpr int SPOT = 64;
    std::vector<std::uint8_t> spot(SPOT * SPOT * 4);
    for (int y = 0; y < SPOT; ++y) {
        for (int x = 0; x < SPOT; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / SPOT * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / SPOT * 2.0f - 1.0f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Squaring makes the falloff soft: halfway out, r = 0.5 gives a = 0.25 and an alpha
            // byte of 64. Beyond the circle r is capped at 1, so the corners are fully
            // transparent.
            const float a = (1.0f - r) * (1.0f - r);
            std::uint8_t* p = &spot[static_cast<std::size_t>(y * SPOT + x) * 4];
            // White even where alpha is 0, so filtering brings no dark fringe into the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    spot_ = upload(SPOT, SPOT, spot.data(), true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.owned) glDeleteTextures(1, &entry.name);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &placeholder_);
    glDeleteTextures(1, &spot_);
}

unsigned GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    Entry& entry = entries_[texture.get()];
    // The map is keyed by address, which a new texture may reuse after an old one dies; comparing
    // the locked weak pointer tells the two apart. A new entry has name 0 and falls through to the
    // upload.
    if (entry.name != 0 && entry.texture.lock() == texture && entry.revision == texture->revision()) return entry.name;
    if (entry.owned) glDeleteTextures(1, &entry.name);
    entry = Entry{};
    entry.texture = texture;
    entry.revision = texture->revision();
    if (!texture->pixels().empty()) {
        entry.name = upload(texture->width(), texture->height(), texture->pixels().data(), true, trilinear_);
        entry.owned = true;
        return entry.name;
    }
    RgbaImage image;
    std::string error;
    if (!texture->file().empty() && readPng(texture->file(), image, error)) {
        entry.name = upload(image.width, image.height, image.pixels.data(), true, trilinear_);
        entry.owned = true;
        return entry.name;
    }
    if (reported_.insert(texture->path()).second) {
        Log::error("Texture " + texture->path() + " cannot be drawn (" +
                   (texture->file().empty() ? std::string("no file") : error) + "); drawn as a placeholder");
    }
    // Borrowed, so owned stays false and the shared placeholder is not deleted with the entry. The
    // file is tried again only when the revision changes.
    entry.name = placeholder_;
    return entry.name;
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            if (it->second.owned) glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
