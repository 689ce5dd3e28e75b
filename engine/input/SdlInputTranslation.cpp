/*
 * Translates one SDL event at a time into input changes, with SdlInputState carrying what must be
 * remembered between events. The left mouse button and touches share one set of finger slots, so
 * each press claims a slot that its moves and release then look up. Arrow keys and the left stick
 * combine into a single tilt. Positions are turned from SDL's top-left origin to pixels from the
 * bottom-left. Events must be passed in the order they arrive, with the same state.
 */
#include "engine/input/SdlInputTranslation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Mouse fingers are not SDL touches; this id never comes from a touch device.
constexpr std::int64_t MOUSE_ID = -1000;

// The used flag is tested as well, because a released slot keeps its old id.
int fingerOf(const SdlInputState& s, std::int64_t id) {
    for (int i = 0; i < Input::MAX_FINGERS; ++i) {
        if (s.fingerUsed[i] && s.touchIds[i] == id) return i;
    }
    return -1;
}

// Takes the lowest free slot. With none free the touch is dropped, and its later moves and lift
// find no slot and are ignored too.
int claimFinger(SdlInputState& s, std::int64_t id) {
    for (int i = 0; i < Input::MAX_FINGERS; ++i) {
        if (!s.fingerUsed[i]) {
            s.fingerUsed[i] = true;
            s.touchIds[i] = id;
            return i;
        }
    }
    return -1;
}

// Falls back to the window size while no drawable size is known. The two differ on high-density
// displays.
glm::ivec2 pixels(const SdlInputState& s) {
    return s.pixelSize.x > 0 && s.pixelSize.y > 0 ? s.pixelSize : s.windowSize;
}

// SDL gives touches as fractions from the top-left corner. On a 1000 by 500 screen, (0.25, 0.2)
// becomes (250, 400).
glm::vec2 touchPosition(const SdlInputState& s, float x, float y) {
    const glm::ivec2 size = pixels(s);
    return {x * static_cast<float>(size.x), (1.0f - y) * static_cast<float>(size.y)};
}

// The mouse reports window units, so they are scaled when the pixel size differs. With an 800 by
// 600 window of 1600 by 1200 pixels, (200, 150) becomes (400, 900). The max with 1 avoids dividing
// by zero.
glm::vec2 mousePosition(const SdlInputState& s, int x, int y) {
    if (pixels(s) == s.windowSize) return {static_cast<float>(x), static_cast<float>(s.windowSize.y - y)};
    return touchPosition(s, static_cast<float>(x) / static_cast<float>(std::max(s.windowSize.x, 1)),
                         static_cast<float>(y) / static_cast<float>(std::max(s.windowSize.y, 1)));
}

// The clamp matters for -32768, which would otherwise come out just below -1.
float stickValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < STICK_DEAD_ZONE ? 0.0f : v;
}

// Opposite arrows cancel out, and keys and stick add up before the clamp. An unchanged tilt is not
// sent, which also silences repeated key-down events.
void retilt(SdlInputState& s, std::vector<InputChange>& out) {
    const float x = static_cast<float>(s.right - s.left) * KEY_TILT + s.stick.x;
    const float y = static_cast<float>(s.up - s.down) * KEY_TILT + s.stick.y;
    const glm::vec3 tilt{std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f), Input::RESTING_ACCELERATION.z};
    if (tilt == s.tilt) return;
    s.tilt = tilt;
    out.push_back(InputChange::tilt(tilt));
}

bool arrowKey(SDL_Keycode key, SdlInputState& s, bool pressed) {
    switch (key) {
    case SDLK_LEFT: s.left = pressed; return true;
    case SDLK_RIGHT: s.right = pressed; return true;
    case SDLK_UP: s.up = pressed; return true;
    case SDLK_DOWN: s.down = pressed; return true;
    default: return false;
    }
}

}  // namespace

std::vector<InputChange> translateSdlEvent(const SDL_Event& event, SdlInputState& s) {
    std::vector<InputChange> out;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; they are skipped because the touch arrives
        // as a finger event too.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || s.mouseDown) break;
        // A touch already holds finger 0. Leaving mouseDown false makes the rest of this click
        // ignored as well.
        if (s.fingerUsed[0]) break;
        s.fingerUsed[0] = true;
        s.touchIds[0] = MOUSE_ID;
        s.mouseDown = true;
        out.push_back(InputChange::fingerDown(0, mousePosition(s, event.button.x, event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
        out.push_back(InputChange::fingerMove(0, mousePosition(s, event.motion.x, event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !s.mouseDown) break;
        s.mouseDown = false;
        s.fingerUsed[0] = false;
        out.push_back(InputChange::fingerUp(0, mousePosition(s, event.button.x, event.button.y)));
        break;
    case SDL_FINGERDOWN: {
        // A second down for an id that is still held must not claim another slot.
        if (fingerOf(s, event.tfinger.fingerId) >= 0) break;
        const int finger = claimFinger(s, event.tfinger.fingerId);
        if (finger >= 0) out.push_back(InputChange::fingerDown(finger, touchPosition(s, event.tfinger.x, event.tfinger.y)));
        break;
    }
    case SDL_FINGERMOTION: {
        const int finger = fingerOf(s, event.tfinger.fingerId);
        if (finger >= 0) out.push_back(InputChange::fingerMove(finger, touchPosition(s, event.tfinger.x, event.tfinger.y)));
        break;
    }
    case SDL_FINGERUP: {
        const int finger = fingerOf(s, event.tfinger.fingerId);
        if (finger < 0) break;
        s.fingerUsed[finger] = false;
        out.push_back(InputChange::fingerUp(finger, touchPosition(s, event.tfinger.x, event.tfinger.y)));
        break;
    }
    case SDL_KEYDOWN:
        // Holding the key counts as one press, so repeats are left out.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat) {
            out.push_back(InputChange::backKey());
        } else if (arrowKey(event.key.keysym.sym, s, true)) {
            retilt(s, out);
        }
        break;
    case SDL_KEYUP:
        if (arrowKey(event.key.keysym.sym, s, false)) retilt(s, out);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            s.stick.x = stickValue(event.caxis.value);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // The stick's y grows downwards; pushing it away tilts forwards.
            s.stick.y = -stickValue(event.caxis.value);
        } else {
            break;
        }
        retilt(s, out);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 && event.window.data2 > 0) {
            // pixelSize is only read here, so it has to be up to date before this event is
            // translated.
            s.windowSize = {event.window.data1, event.window.data2};
            out.push_back(InputChange::screen(pixels(s)));
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The releases may never reach a window without focus, so held fingers are canceled
            // now. Clearing mouseDown keeps a late button release from lifting finger 0 again.
            for (int i = 0; i < Input::MAX_FINGERS; ++i) {
                if (!s.fingerUsed[i]) continue;
                s.fingerUsed[i] = false;
                out.push_back(InputChange::fingerCancel(i));
            }
            s.mouseDown = false;
        }
        break;
    default: break;
    }
    return out;
}

}  // namespace engine
