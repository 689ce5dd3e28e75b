/*
 * Turns lines of text into GL textures with SDL2_ttf and keeps them, so a text that stays on
 * screen is rasterised once. line() answers from its map and on a miss renders with a font from
 * open(), which keeps its handles too. endFrame() advances the frame counter that line() stamps on
 * entries and frees stale ones. A GL context must be current whenever textures are made or freed,
 * the destructor included.
 */
#include "engine/gl/GlTextCache.h"

#include "engine/Log.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/TtfStyle.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace engine {

struct GlTextCache::OpenFont {
    TTF_Font* font = nullptr;
    ~OpenFont() {
        if (font != nullptr) TTF_CloseFont(font);
    }
};

GlTextCache::GlTextCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::error(std::string("Texts cannot be drawn: ") + TTF_GetError());
}

GlTextCache::~GlTextCache() {
    for (auto& [key, cached] : lines_) {
        if (cached.line.texture != 0) glDeleteTextures(1, &cached.line.texture);
    }
    // Fonts must close before TTF_Quit; left to member destruction, they would close after it.
    fonts_.clear();
    if (ready_) TTF_Quit();
}

GlTextCache::OpenFont* GlTextCache::open(const Font& font, int size, FontStyle style) {
    if (!ready_) return nullptr;
    // The same face and synthetic style the measurer picks, so drawn lines match measured ones.
    const Font::Face face = font.faceFor(style);
    const FaceKey key{face.file, size, face.synthetic};
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    // A file that failed once is not tried again at any size, so its error is logged once.
    if (failed_.count(face.file) != 0) return nullptr;
    TTF_Font* opened = TTF_OpenFont(face.file.c_str(), size);
    if (opened == nullptr) {
        failed_.insert(face.file);
        Log::error("Cannot open font " + face.file + " (" + TTF_GetError() + "); its texts are not drawn");
        return nullptr;
    }
    TTF_SetFontStyle(opened, ttfStyle(face.synthetic));
    auto entry = std::make_unique<OpenFont>();
    entry->font = opened;
    return fonts_.emplace(key, std::move(entry)).first->second.get();
}

// The reference points into a map whose nodes stay put as others are added, so it holds until
// endFrame() drops the entry.
const GlTextCache::Line& GlTextCache::line(const std::string& text, const Font& font, int size, FontStyle style) {
    if (text.empty()) return empty_;
    const int px = TextMeasurer::effectiveSize(font, size);
    auto key = std::make_tuple(font.faceFor(style).file, px, style, text);
    if (auto found = lines_.find(key); found != lines_.end()) {
        found->second.lastUsed = frame_;
        return found->second.line;
    }
    // Stored before rendering: a failure below leaves texture 0 in the entry, and later calls
    // return that instead of retrying every frame.
    Cached& cached = lines_[key];
    cached.lastUsed = frame_;
    OpenFont* face = open(font, px, style);
    if (face == nullptr) return cached.line;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return cached.line;
    // RGBA32 is R, G, B, A bytes in memory on little- and big-endian machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return cached.line;
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // GL rows go bottom first.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        // Copied row by row because the surface's pitch may exceed w * 4 bytes. With h = 3, source
        // row 0 lands in row 2.
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * w * 4u, src, static_cast<std::size_t>(w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    cached.line.texture = GlTextureCache::upload(w, h, pixels.data(), false);
    // upload() leaves the texture bound and repeating; clamping stops linear filtering from
    // blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cached.line.width = w;
    cached.line.height = h;
    return cached.line;
}

void GlTextCache::endFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // A line last used in frame 10 goes when frame_ reaches 131: 131 - 10 = 121 is the first
        // difference above 120.
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.line.texture != 0) glDeleteTextures(1, &it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
