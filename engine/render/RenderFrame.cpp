#include "engine/render/RenderFrame.h"

namespace engine {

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
    for (auto it = gui.rbegin(); it != gui.rend(); ++it) {
        if (it->rect.contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace engine
