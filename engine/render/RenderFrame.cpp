/*
 * Compares scene draws and searches a finished frame. The searches are linear and return null when
 * nothing matches; a found pointer leads into the frame's own vectors, so it must not be kept
 * across a rebuild.
 */
#include "engine/render/RenderFrame.h"

namespace engine {

namespace {

// Returns the first match in drawing order when several draws share a name.
template <class Draw> const Draw* named(const std::vector<Draw>& draws, const std::string& objectName) {
    for (const Draw& draw : draws) {
        if (draw.objectName == objectName) {
            return &draw;
        }
    }
    return nullptr;
}

}  // namespace

bool SceneDraw::operator==(const SceneDraw& o) const {
    // Two null texts are equal by the first test, and the null checks guard the comparison of
    // contents. Material and mesh below compare by pointer, so equal copies count as different.
    const bool sameText = text == o.text || (text != nullptr && o.text != nullptr && *text == *o.text);
    return kind == o.kind && objectName == o.objectName && layer == o.layer && queue == o.queue &&
           distance == o.distance && model == o.model && worldBounds == o.worldBounds && material == o.material &&
           mesh == o.mesh && sameText;
}

const TrailDraw* CameraPass::findTrail(const std::string& objectName) const { return named(trails, objectName); }

const ParticleDraw* CameraPass::findParticles(const std::string& objectName) const {
    return named(particles, objectName);
}

const GlowDraw* CameraPass::findGlow(const std::string& objectName) const { return named(glows, objectName); }

const GuiDraw* RenderFrame::findGuiText(const std::string& text) const {
    for (const GuiDraw& draw : gui) {
        if (draw.kind == GuiDraw::Kind::Text && draw.text == text) {
            return &draw;
        }
    }
    return nullptr;
}

const GuiDraw* RenderFrame::findGui(const std::string& objectName) const {
    for (const GuiDraw& draw : gui) {
        if (draw.objectName == objectName) {
            return &draw;
        }
    }
    return nullptr;
}

const GuiDraw* RenderFrame::guiAt(const glm::vec2& point) const {
    // gui runs from the lowest depth up, so the first hit from the back is the one drawn last.
    for (auto it = gui.rbegin(); it != gui.rend(); ++it) {
        if (it->rect.contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace engine
