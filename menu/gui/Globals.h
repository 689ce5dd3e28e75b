#pragma once

#include "menu/gui/ScreenType.h"

#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/ScreenRect.h"
#include "engine/input/Touch.h"

#include <glm/vec2.hpp>

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace gui {

// Constants shared by the whole game and the helpers every screen uses. Static only.
class Globals {
public:
    Globals() = delete;

    static constexpr int STAR_TO_COIN_RATIO = 3;

    static constexpr int WATER_LAYER = 4;
    static constexpr int GROUND_LAYER = 8;
    static constexpr int VOLISK_LAYER = 9;
    static constexpr int SHADOWGROUND_LAYER = 10;
    static constexpr int LEVELCOMPLETE_BUTTONS_LAYER = 11;

    static constexpr std::uint32_t VOLISK_LAYER_MASK = 1u << VOLISK_LAYER;
    static constexpr std::uint32_t GROUND_LAYER_MASK = 1u << GROUND_LAYER;
    static constexpr std::uint32_t WATER_LAYER_MASK = 1u << WATER_LAYER;
    static constexpr std::uint32_t SHADOWGROUND_LAYER_MASK = 1u << SHADOWGROUND_LAYER;
    static constexpr std::uint32_t GROUND_AND_WATER_LAYER_MASK = GROUND_LAYER_MASK | WATER_LAYER_MASK;
    static constexpr std::uint32_t GROUND_AND_WATER_AND_SHADOWGROUND_LAYER_MASK =
        GROUND_LAYER_MASK | WATER_LAYER_MASK | SHADOWGROUND_LAYER_MASK;
    static constexpr std::uint32_t LEVELCOMPLETE_BUTTONS_LAYERMASK = 2048;

    // The flight model is tuned to this physics step.
    static constexpr float FIXED_DELTA_TIME = 0.025f;

    // The mouse stands in for the finger only inside a development editor; this build has none,
    // so both stay off. Kept writable so that a tool host (or a test) can turn them on.
    static inline bool ENABLE_MOUSE_VOLISK_CONTROL = false;
    static inline bool ENABLE_MOUSE_TO_TOUCH_CONVERSION = false;

    // Development switches, compiled in and off.
    static constexpr bool ENABLE_CHEAP_ITEMS = false;
    static constexpr bool ENABLE_CHEAP_UPGRADES = false;
    static constexpr bool ENABLE_ALL_LEVELS = false;
    static constexpr bool ENABLE_ALL_BONUS_LEVELS = false;
    static constexpr bool DISABLE_TUTORIALS = false;
    static constexpr bool EDITOR_IS_SLOW_DEVICE = false;

    static constexpr glm::vec4 SCREENFADER_LOADING_COLOR{0.015686275f, 0.064705886f, 0.092156865f, 1.0f};
    static constexpr float SCREENFADER_LOADING_TIME = 0.3f;
    static constexpr int SCREENFADER_GUIZ_ONTOP = 1000;
    static constexpr int SCREENFADER_GUIZ_BEHIND_GUI = -1000;

    // --- Screen type --------------------------------------------------------------------------

    // Cached by getScreenType; a test (or a changed screen) sets it back to _Uninitialized.
    static inline ScreenType screenType = ScreenType::_Uninitialized;

    // The type of the engine's screen, resolved on the first call.
    static ScreenType getScreenType();
    // Every type but the reference screen.
    static bool isHighResScreenType();
    // Classifies a screen of the given pixel size and logs how it decided. Does not cache.
    static ScreenType resolveScreenType(int width, int height);

    // --- Touch -----------------------------------------------------------------------------------

    // The first finger (finger id 0) as the one touch every screen shares, or null when it is not
    // down (while another finger may be). It is the engine's input's own touch of this frame, the
    // same for every caller until the next frame begins, paused or not; never keep it across
    // frames. With ENABLE_MOUSE_TO_TOUCH_CONVERSION the left mouse button stands in for it.
    static const engine::Touch* getFirstTouch();

    // --- Hit tests ----------------------------------------------------------------------------

    // The element's screen rectangle scaled about its centre: width × scaleX, height × scaleY.
    static engine::ScreenRect GetEnlargedScreenRect(const engine::ScreenRect& rect, float scaleX, float scaleY);
    static engine::ScreenRect GetEnlargedScreenRect(const engine::GuiTexture& element, float scaleX, float scaleY);
    static engine::ScreenRect GetEnlargedScreenRect(const engine::GuiText& element, float scaleX, float scaleY);
    // Left and bottom edges inside, right and top edges outside. Every menu button is tested so.
    static bool EnlargedHitTest(const engine::ScreenRect& rect, const glm::vec2& position, float scaleX, float scaleY);
    static bool EnlargedHitTest(const engine::GuiTexture& element, const glm::vec2& position, float scaleX,
                                float scaleY);
    static bool EnlargedHitTest(const engine::GuiText& element, const glm::vec2& position, float scaleX, float scaleY);

    // --- GUI text ---------------------------------------------------------------------------------

    // Breaks the text at spaces so that no line is wider than maxWidth pixels (a single word
    // wider than that keeps a line of its own). Returns the text's new screen rectangle.
    static engine::ScreenRect wrapGuiText(engine::GuiText& guiText, float maxWidth);
    // Shortens a one-line text wider than maxWidth until it fits with truncateChars appended.
    // When truncateChars alone is too wide, the text becomes just truncateChars.
    static void truncateSingleLineGuiText(engine::GuiText& guiText, std::string_view truncateChars, float maxWidth);

    // Switches every direct child object of the transform on or off.
    static void setChildrenActive(engine::Transform& transform, bool active);

    // --- Text and numbers -----------------------------------------------------------------------

    // "LEVEL 7 (43%)": progress 0..1 as a whole percent, halves rounded to even.
    static std::string getLevelbarText(int level, float progress);

    // Splits at the first character of delim and parses each piece as a 32-bit integer. Any bad
    // piece logs an error and gives an empty array.
    static std::vector<std::int32_t> parseIntArray(std::string_view src, std::string_view delim);
    static std::string intArrayToString(const std::vector<std::int32_t>& src, std::string_view delim);

    // The first maxLength elements (all of them when the array is not longer).
    static std::vector<std::int32_t> truncateArray(const std::vector<std::int32_t>& src, int maxLength);
    static std::vector<std::string> truncateArray(const std::vector<std::string>& src, int maxLength);

    // Wraps at spaces so that lines stay within wrapCharCount characters where the words allow.
    static std::string wrapString(std::string_view text, int wrapCharCount);

    // speed² / (2 × deceleration), and its inverse; a zero divisor warns and gives +infinity.
    static float calcStoppingDistance(float speedPerSecond, float decellerationPerSecond);
    static float calcDecelleration(float speedPerSecond, float stoppingDistance);
};

}  // namespace gui
