#pragma once

#include "level/controller/LevelScreens.h"

#include "engine/Component.h"
#include "engine/gui/TextAnchor.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace level {

// Plain in-level screens for a scene that has no screen templates of its own (the test
// course): a star and the star count in the top-left corner, a throw hint while the disc waits, and at the
// end of an attempt its header ("LEVEL COMPLETE", "TRY AGAIN", ...) with the medal (picture and
// name), stars, coins
// and XP over a dimmed scene; a tap (or click) then starts the next attempt. It sits on the
// level controller's object and hands itself to the controller when it is created, before the
// first attempt starts.
class BasicLevelScreens : public engine::Component, public LevelScreens {
public:
    // Seconds the end screen ignores taps, so a hurried tap does not skip it; a finger held
    // since before it appeared never counts.
    static constexpr double TAP_DELAY = 0.75;

    void init() override;
    void showLevelStart(bool throwTextOnly) override;
    void hideLevelStart() override;
    void setStarCount(int stars) override;
    void showLevelComplete(const LevelResult& result) override;

    bool endScreenShown() const { return endShown_; }
    bool medalShown() const;
    const std::string& headerText() const;
    const std::string& detailsText() const;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    // A text with a dark copy a little below it, which keeps it readable on grass and sky.
    struct ShadowedText {
        engine::GuiText* text = nullptr;
        engine::GuiText* shadow = nullptr;
    };
    ShadowedText makeText(const std::string& name, float x, float y, int fontSize, engine::TextAnchor anchor, int depth,
                          const glm::vec2& pixelOffset = {0.0f, 0.0f});
    void setText(ShadowedText& t, const std::string& text);
    void show(ShadowedText& t, bool shown);
    int scaledFontSize(int size) const;
    float scaled(float pixels) const;
    engine::GuiTexture* makeIcon(const std::string& name, const std::string& texture, float x, float y, float size,
                                 int depth, bool centred);

    ShadowedText stars_;
    ShadowedText hint_;
    ShadowedText header_;
    ShadowedText details_;
    ShadowedText prompt_;
    engine::GuiTexture* dim_ = nullptr;
    engine::GuiTexture* medalIcon_ = nullptr;
    bool endShown_ = false;
    bool tapBegan_ = false;
    double endShownAt_ = 0.0;
};

}  // namespace level
