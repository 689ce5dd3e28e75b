/*
 * Classifies the screen, hit-tests enlarged GUI rectangles, fits text to a width and converts
 * small values to and from text. The functions share no state but the cached screen type. The text
 * fitters work by trial: they put a candidate into the GUI element, read its measured width and
 * write the final string last. The string and array helpers split through one common function,
 * which returns views into its argument.
 */
#include "menu/gui/Globals.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gui {

namespace {

// Seven significant digits, the way the log has always shown single floats ("0.1666667",
// "1.5", "1.5E-05").
std::string formatFloat(float value) {
    // "%.7g" of a float takes at most 13 characters, as in "-1.234568e-05", so the buffer cannot
    // truncate it.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text(buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result is never empty. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal 32-bit integer with optional surrounding white space and sign.
bool parseInt32(std::string_view piece, std::int32_t& out) {
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, out);
    // The error code catches values outside 32 bits, and the pointer check catches trailing
    // characters: "12x" parses as 12 but stops before the end, so it is refused.
    return ec == std::errc() && ptr == end;
}

// Drops the last UTF-8 character.
void dropLastCharacter(std::string& text) {
    // Bytes go from the end until one that is not of the form 10xxxxxx has been removed. For "é"
    // (C3 A9) the loop drops A9, goes on, drops C3 and stops, so no half character is left to
    // draw.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0u) != 0x80u) return;  // not a continuation byte: the character is gone
    }
}

// Measuring replaces the element's text and does not restore it, so the caller must set the final
// text afterwards.
float widthOf(engine::GuiText& guiText, const std::string& text) {
    guiText.setText(text);
    return guiText.metrics().width;
}

template <typename T>
std::vector<T> firstElements(const std::vector<T>& src, int maxLength) {
    // The size is compared as a signed number; converted to unsigned, a negative maxLength would
    // become huge and keep the whole array.
    if (static_cast<long long>(src.size()) <= maxLength) return src;
    // A negative length cannot keep anything.
    std::size_t keep = maxLength < 0 ? 0 : static_cast<std::size_t>(maxLength);
    return std::vector<T>(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(keep));
}

}  // namespace

ScreenType Globals::getScreenType() {
    // The size is read once, so a later change of screen goes unnoticed until the cache is set
    // back to _Uninitialized.
    if (screenType == ScreenType::_Uninitialized) {
        screenType = resolveScreenType(engine::Screen::width(), engine::Screen::height());
    }
    return screenType;
}

bool Globals::isHighResScreenType() { return getScreenType() != ScreenType::IPhone320x480; }

const engine::Touch* Globals::getFirstTouch() {
    const engine::Input* input = engine::Input::current();
    if (!input) return nullptr;
    return ENABLE_MOUSE_TO_TOUCH_CONVERSION ? input->mouseTouch() : input->touchOfFinger(0);
}

void Globals::setChildrenActive(engine::Transform& transform, bool active) {
    // A copy: switching an object may run code that changes the hierarchy.
    const std::vector<engine::Transform*> children = transform.children();
    for (engine::Transform* child : children) child->sceneObject().setActive(active);
}

ScreenType Globals::resolveScreenType(int width, int height) {
    // Known sizes are matched exactly first, then small screens, and only the rest go by aspect
    // ratio. The tests expect landscape sizes, with the width as the longer side.
    ScreenType type = ScreenType::IPhone640x960;
    if (width == 960 && height == 640) {
        type = ScreenType::IPhone640x960;
    } else if (width == 1024 && height == 768) {
        type = ScreenType::IPad768x1024;
    } else if (width == 1136 && height == 640) {
        type = ScreenType::IPhone640x1136;
    } else if (width == 2048 && height == 1536) {
        type = ScreenType::IPad768x1024;
    } else if (width <= 480 && height <= 320) {
        type = ScreenType::IPhone320x480;
    } else {
        // The nearest aspect ratio wins. For 1280 by 800 the aspect is 1.6, the deltas are about
        // 0.267, 0.1, 0.175 and 0.456, and the smallest, dIphone, gives IPhone640x960.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const float dIpad = std::fabs(1.3333334f - aspect);
        const float dIphone = std::fabs(1.5f - aspect);
        const float dIphone5 = std::fabs(1.775f - aspect);
        const float dGalaxy = std::fabs(2.0555556f - aspect);
        engine::Log::info("iPadDelta " + formatFloat(dIpad) + "  iPhoneDelta " + formatFloat(dIphone) +
                          "  iPhone5Delta " + formatFloat(dIphone5) + "  samsungGalaxyS9Delta " +
                          formatFloat(dGalaxy) + "  thisAspect " + formatFloat(aspect));
        // Comparing with dIphone alone is enough here: an aspect nearer to 4:3 than to 3:2 lies
        // below both, or just above 4:3, and is farther still from the two wider shapes. Ties
        // between the others fall through to IPhone640x960.
        if (dIpad < dIphone) {
            type = ScreenType::IPad768x1024;
        } else if (dIphone5 < dIphone && dIphone5 < dGalaxy) {
            type = ScreenType::IPhone640x1136;
        } else if (dGalaxy < dIphone5 && dGalaxy < dIphone) {
            type = ScreenType::SamsungGalaxyS9;
        } else {
            type = ScreenType::IPhone640x960;
        }
    }
    engine::Log::info("screenType resolved to " + std::string(screenTypeName(type)));
    return type;
}

engine::ScreenRect Globals::GetEnlargedScreenRect(const engine::ScreenRect& rect, float scaleX, float scaleY) {
    return rect.scaledAboutCenter(scaleX, scaleY);
}

engine::ScreenRect Globals::GetEnlargedScreenRect(const engine::GuiTexture& element, float scaleX, float scaleY) {
    return GetEnlargedScreenRect(element.screenRect(), scaleX, scaleY);
}

engine::ScreenRect Globals::GetEnlargedScreenRect(const engine::GuiText& element, float scaleX, float scaleY) {
    return GetEnlargedScreenRect(element.screenRect(), scaleX, scaleY);
}

bool Globals::EnlargedHitTest(const engine::ScreenRect& rect, const glm::vec2& position, float scaleX, float scaleY) {
    return GetEnlargedScreenRect(rect, scaleX, scaleY).contains(position);
}

bool Globals::EnlargedHitTest(const engine::GuiTexture& element, const glm::vec2& position, float scaleX,
                              float scaleY) {
    return EnlargedHitTest(element.screenRect(), position, scaleX, scaleY);
}

bool Globals::EnlargedHitTest(const engine::GuiText& element, const glm::vec2& position, float scaleX, float scaleY) {
    return EnlargedHitTest(element.screenRect(), position, scaleX, scaleY);
}

engine::ScreenRect Globals::wrapGuiText(engine::GuiText& guiText, float maxWidth) {
    // A copy is needed because the words below are views into it while each measurement overwrites
    // the element's own text.
    const std::string text = guiText.text();
    std::string result;
    for (std::string_view word : splitAt(text, ' ')) {
        // Empty pieces from leading spaces leave the result empty, so this branch runs again and
        // those spaces disappear.
        if (result.empty()) {
            result = std::string(word);
            continue;
        }
        std::string candidate = result + " " + std::string(word);
        // The break goes before the word that made the candidate too wide, and the rest of the
        // text continues from there. Lines already broken are never joined again.
        if (widthOf(guiText, candidate) > maxWidth) {
            result += '\n';
            result += word;
        } else {
            result = std::move(candidate);
        }
    }
    // The last measurement may have left a rejected candidate in the element, so the result is set
    // before the rectangle is read.
    guiText.setText(result);
    return guiText.screenRect();
}

void Globals::truncateSingleLineGuiText(engine::GuiText& guiText, std::string_view truncateChars, float maxWidth) {
    std::string text = guiText.text();
    float lastWidth = guiText.metrics().width;
    // This must come before the suffix is measured, since a text that fits has to stay in the
    // element untouched.
    if (lastWidth <= maxWidth) return;
    const float suffixWidth = widthOf(guiText, std::string(truncateChars));
    if (maxWidth - suffixWidth <= 0.0f) {
        // Nothing of the text fits beside the marks; they alone say that it was cut.
        guiText.setText(std::string(truncateChars));
        return;
    }
    // The suffix's share is reserved up front: with maxWidth 100 and a suffix 12 wide, the text
    // shrinks until it measures 88 or less.
    while (lastWidth > maxWidth - suffixWidth && !text.empty()) {
        // Spaces uncovered by the cut go as well, so the marks do not follow a gap.
        dropLastCharacter(text);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        lastWidth = widthOf(guiText, text);
    }
    guiText.setText(text + std::string(truncateChars));
}

std::string Globals::getLevelbarText(int level, float progress) {
    // rint rounds halves to even in the default rounding mode.
    const float percent = std::rint(progress * 100.0f);
    // NaN and infinity show as 0%. The clamp keeps the cast defined, because converting a float
    // outside the integer's range is undefined behaviour. As for the rounding, 0.125 gives 12.5
    // and shows 12%, while 0.375 gives 37.5 and shows 38%.
    long long whole = 0;
    if (std::isfinite(percent)) {
        whole = static_cast<long long>(std::clamp(percent, -1.0e9f, 1.0e9f));
    }
    return "LEVEL " + std::to_string(level) + " (" + std::to_string(whole) + "%)";
}

std::vector<std::int32_t> Globals::parseIntArray(std::string_view src, std::string_view delim) {
    std::vector<std::string_view> pieces;
    // Without a delimiter the whole text has to be a single number.
    if (delim.empty()) {
        pieces.push_back(src);
    } else {
        pieces = splitAt(src, delim.front());
    }
    std::vector<std::int32_t> values;
    values.reserve(pieces.size());
    // Empty pieces count as bad, so an empty src and a trailing delimiter as in "1,2," both log
    // the error and return an empty array. Values parsed before the bad piece are dropped.
    for (std::string_view piece : pieces) {
        std::int32_t value = 0;
        if (!parseInt32(piece, value)) {
            engine::Log::error("Failed to pase int array from string: " + std::string(src));
            return {};
        }
        values.push_back(value);
    }
    return values;
}

// An empty array gives an empty string, which parseIntArray rejects. With the delimiter ", " the
// values 1 and 2 become "1, 2", which parseIntArray reads back because it splits at the comma and
// trims the space.
std::string Globals::intArrayToString(const std::vector<std::int32_t>& src, std::string_view delim) {
    std::string text;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (i > 0) text += delim;
        text += std::to_string(src[i]);
    }
    return text;
}

std::vector<std::int32_t> Globals::truncateArray(const std::vector<std::int32_t>& src, int maxLength) {
    return firstElements(src, maxLength);
}

std::vector<std::string> Globals::truncateArray(const std::vector<std::string>& src, int maxLength) {
    return firstElements(src, maxLength);
}

std::string Globals::wrapString(std::string_view text, int wrapCharCount) {
    // A text that is short enough is returned as it stands, leading spaces included.
    if (static_cast<long long>(text.size()) <= wrapCharCount) return std::string(text);
    std::string result;
    result.reserve(text.size());
    long long lineLength = 0;
    for (std::string_view word : splitAt(text, ' ')) {
        // No separator is written at the start of a line, so empty pieces there add nothing and
        // leading spaces vanish. It also lets an overlong word stand alone without a blank line
        // before it.
        if (lineLength > 0) {
            if (lineLength + static_cast<long long>(word.size()) > wrapCharCount) {
                result += '\n';
                lineLength = 0;
            } else {
                result += ' ';
                lineLength += 1;
            }
        }
        result += word;
        lineLength += static_cast<long long>(word.size());
    }
    return result;
}

float Globals::calcStoppingDistance(float speedPerSecond, float decellerationPerSecond) {
    // The early return also covers a speed of zero, where the division would give NaN instead of
    // infinity. A speed of 10 and a deceleration of 5 give 100 / 10 = 10.
    if (decellerationPerSecond == 0.0f) {
        engine::Log::warning("decellerationPerSecond should not be 0");
        return std::numeric_limits<float>::infinity();
    }
    return speedPerSecond * speedPerSecond / (2.0f * decellerationPerSecond);
}

float Globals::calcDecelleration(float speedPerSecond, float stoppingDistance) {
    // The same formula solved for the deceleration: a speed of 10 and a distance of 10 give 100 /
    // 20 = 5, which matches the example of calcStoppingDistance.
    if (stoppingDistance == 0.0f) {
        engine::Log::warning("stoppingDistance should not be 0");
        return std::numeric_limits<float>::infinity();
    }
    return speedPerSecond * speedPerSecond / (2.0f * stoppingDistance);
}

}  // namespace gui
