/*
 * Draws a simple dialog from engine GUI objects, with a caption, text lines and a row of buttons,
 * and reports which button was clicked. open builds everything under one root object, and close
 * destroys that root and forgets the pointers into it. While it is open, the owner polls
 * pollPressedButton, which remembers where a touch began and compares that with where it ends. The
 * getters answer with empty values when the overlay is closed or an index is out of range.
 */
#include "services/desktopui/DesktopOverlay.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Zanvo::Plugins {

namespace {

// The text getters return references, so their empty answer must outlive the call.
const std::string EMPTY;

constexpr glm::vec4 BOX_COLOR{0.04f, 0.05f, 0.08f, 0.45f};
constexpr glm::vec4 BUTTON_COLOR{0.12f, 0.18f, 0.3f, 0.5f};
constexpr glm::vec4 TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// GUI textures draw only with a picture: the plain white one, tinted by the colours above.
constexpr const char* PLAIN_TEXTURE = "Textures/GUI/white";

engine::SceneObject& child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = parent.engine().createObject(name, &parent.transform());
    return object;
}

// position places the label in fractions of the screen and offset then shifts it in pixels, so
// margins stay the same at any resolution. The returned pointer is borrowed from the object and
// ends with it.
engine::GuiText* addText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                         const glm::vec3& position, const glm::vec2& offset, engine::TextAnchor anchor) {
    engine::SceneObject& object = child(parent, name);
    object.transform().setPosition(position);
    engine::GuiText* label = object.addComponent<engine::GuiText>();
    label->setText(text);
    label->setAnchor(anchor);
    label->setAlignment(engine::TextAlignment::Center);
    label->setPixelOffset(offset);
    label->setColor(TEXT_COLOR);
    return label;
}

// The touch the overlay follows: the first finger, or the mouse seen as one.
const engine::Touch* firstTouch(const engine::Input& input) {
    if (const engine::Touch* touch = input.touchOfFinger(0)) return touch;
    return input.mouseTouch();
}

}  // namespace

// Gives back this overlay's share of the open count and removes its objects if it is still
// showing.
DesktopOverlay::~DesktopOverlay() { close(); }

void DesktopOverlay::open(engine::SceneObject& holder, const std::string& caption,
                          const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
    // Opening again replaces the current dialog; without this the old objects would stay and the
    // count would rise twice.
    close();
    root_ = &child(holder, "Overlay");
    open_ = true;
    ++openCount_;
    root_->transform().setPosition({0.5f, 0.5f, DEPTH});
    root_->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    const std::shared_ptr<engine::Texture> plain = holder.engine().resources().load<engine::Texture>(PLAIN_TEXTURE);
    engine::GuiTexture* box = root_->addComponent<engine::GuiTexture>();
    box->setTexture(plain);
    box->setColor(BOX_COLOR);

    const glm::vec2 screen = engine::Screen::size();
    caption_ = addText(*root_, "Caption", caption, {0.5f, 1.0f, DEPTH + 1.0f}, {0.0f, -MARGIN},
                       engine::TextAnchor::UpperCenter);
    // Lines start 60 pixels below the caption and step down by 50, so the third sits 160 below it.
    float y = -MARGIN - 60.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines_.push_back(addText(*root_, "Line" + std::to_string(i), lines[i], {0.5f, 1.0f, DEPTH + 1.0f},
                                 {0.0f, y}, engine::TextAnchor::UpperCenter));
        y -= 50.0f;
    }

    // Counting at least one button avoids a division by zero when none are given.
    const float count = static_cast<float>(std::max<std::size_t>(buttons.size(), 1));
    // n buttons share the width left by n + 1 margins. If the margin were 20 on a 1000 pixel
    // screen, two buttons would be (1000 - 60) / 2 = 470 wide, starting at 20 and 510 and leaving
    // 20 at the right edge.
    const float width = (screen.x - MARGIN * (count + 1.0f)) / count;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::SceneObject& button = child(*root_, "Button" + std::to_string(i));
        button.transform().setPosition({0.0f, 0.0f, DEPTH + 1.0f});
        button.transform().setLocalScale({0.0f, 0.0f, 1.0f});
        const float x = MARGIN + static_cast<float>(i) * (width + MARGIN);
        engine::GuiTexture* face = button.addComponent<engine::GuiTexture>();
        face->setPixelInset({x, MARGIN, width, BUTTON_HEIGHT});
        face->setTexture(plain);
        face->setColor(BUTTON_COLOR);
        buttons_.push_back(face);
        // Beside the face, not under it: the face's object is scaled to nothing (its size is all
        // pixel inset), which would take a child's position with it.
        buttonLabels_.push_back(addText(*root_, "ButtonLabel" + std::to_string(i), buttons[i], {0.0f, 0.0f, DEPTH + 2.0f},
                                        {x + width * 0.5f, MARGIN + BUTTON_HEIGHT * 0.5f},
                                        engine::TextAnchor::MiddleCenter));
    }
    // A touch already down when the overlay opens has no remembered button, so letting go of it
    // does not count as a click.
    pressedFinger_ = -1;
    pressedButton_ = -1;
}

void DesktopOverlay::close() {
    if (root_) root_->destroy();
    // Tied to open_ rather than to the root, so the count drops once per open even if close runs
    // repeatedly.
    if (open_) --openCount_;
    open_ = false;
    root_.reset();
    // These pointers belong to components under the destroyed root and must not be used after it.
    caption_ = nullptr;
    lines_.clear();
    buttons_.clear();
    buttonLabels_.clear();
    pressedFinger_ = -1;
    pressedButton_ = -1;
}

void DesktopOverlay::setLine(std::size_t index, const std::string& text) {
    if (isOpen() && index < lines_.size()) lines_[index]->setText(text);
}

const std::string& DesktopOverlay::line(std::size_t index) const {
    return isOpen() && index < lines_.size() ? lines_[index]->text() : EMPTY;
}

const std::string& DesktopOverlay::caption() const { return isOpen() && caption_ ? caption_->text() : EMPTY; }

const std::string& DesktopOverlay::buttonText(std::size_t index) const {
    return isOpen() && index < buttonLabels_.size() ? buttonLabels_[index]->text() : EMPTY;
}

engine::ScreenRect DesktopOverlay::buttonRect(std::size_t index) const {
    return isOpen() && index < buttons_.size() ? buttons_[index]->screenRect() : engine::ScreenRect{};
}

// Returns a button's index once, on the poll that sees the release, and -1 otherwise. It has to
// run often enough to see both the Began and the Ended phase. Pressing button 1 and releasing over
// it returns 1; sliding to button 0 before releasing returns -1.
int DesktopOverlay::pollPressedButton() {
    const engine::Input* input = engine::Input::current();
    if (!isOpen() || !input) return -1;
    const engine::Touch* touch = firstTouch(*input);
    if (!touch) {
        // With the touch gone and no end seen, the press is abandoned.
        pressedFinger_ = -1;
        return -1;
    }
    int under = -1;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->screenRect().contains(touch->position)) under = static_cast<int>(i);
    }
    if (touch->phase == engine::TouchPhase::Began) {
        pressedFinger_ = touch->fingerId;
        // May be -1 for a press beside the buttons; sliding onto one afterwards then does not
        // click it.
        pressedButton_ = under;
        return -1;
    }
    // Only the finger whose start was recorded can finish the click.
    if ((touch->phase == engine::TouchPhase::Ended) && touch->fingerId == pressedFinger_) {
        const int pressed = under == pressedButton_ ? under : -1;
        pressedFinger_ = -1;
        pressedButton_ = -1;
        return pressed;
    }
    return -1;
}

}  // namespace Zanvo::Plugins
