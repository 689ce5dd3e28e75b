/*
 * Checks how SDL's mouse, touch, key, controller and window events are turned into the input
 * changes of a phone. Small builders make events with the fields that matter for each kind, and
 * the tests pass them one at a time to translateSdlEvent. An SdlInputState goes along with each
 * call and carries what later events depend on, such as which fingers are down and how big the
 * window is. The changes returned are those of the one event just passed, so an empty list means
 * that it had no effect.
 */
#include "engine/input/SdlInputTranslation.h"

#include <SDL2/SDL_events.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// SDL counts y downwards from the top of the window. The value of which names the mouse;
// SDL_TOUCH_MOUSEID there marks an event that SDL made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Touch coordinates are fractions of the window from 0 to 1, not pixels, again with y counted from
// the top.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL sets repeat to a non-zero value on the key-down events that it sends while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// An axis runs from -32768 to 32767; on the vertical one negative values mean up, away from the
// player.
SDL_Event stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// For a size change SDL puts the new width and height in data1 and data2, so the default of 0 is
// for events without a size.
SDL_Event window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

using Changes = std::vector<InputChange>;

// z stays at -1 in each tilt expected here; only x and y follow the arrow keys and the stick.
InputChange tiltOf(float x, float y) { return InputChange::tilt({x, y, -1.0f}); }

}  // namespace

// Each sequence starts from a fresh 1136 × 640 window; the expected changes are those of its
// last event.
TEST(SdlInputTranslation, DesktopEventsStandInForAPhone) {
    struct Case {
        const char* label;
        std::vector<SDL_Event> events;
        Changes expected;
    };
    // Positions are flipped to count from the bottom: y 40 in a window 640 high gives 600. A touch
    // at 0.25, 0.25 gives 0.25 * 1136 = 284 and 640 - 160 = 480. The mouse and the touches draw on
    // the same finger numbers: a touch gets 1 while the mouse holds 0, and a number is given out
    // again once its finger is lifted. The stick's y changes sign, so -32767 becomes a tilt of 1,
    // and a small deflection such as 3000 counts as no movement at all.
    const Case cases[] = {
        {"left button down is finger 0, y from the bottom", {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40)},
         {InputChange::fingerDown(0, {100, 600})}},
        {"moving while held", {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40), mouseMotion(110, 50)},
         {InputChange::fingerMove(0, {110, 590})}},
        {"moving without the button does nothing", {mouseMotion(110, 50)}, {}},
        {"left button up", {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40), mouseButton(SDL_MOUSEBUTTONUP, 120, 640)},
         {InputChange::fingerUp(0, {120, 0})}},
        {"other buttons do nothing", {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)}, {}},
        {"mouse events made from touches are not counted twice",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, {}},
        {"a touch is scaled to the window", {finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f)},
         {InputChange::fingerDown(0, {284, 480})}},
        {"a second touch takes the next finger", {finger(SDL_FINGERDOWN, 77, 0, 0), finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f)},
         {InputChange::fingerDown(1, {568, 320})}},
        {"a touch beside the held mouse", {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), finger(SDL_FINGERDOWN, 5, 0, 1)},
         {InputChange::fingerDown(1, {0, 0})}},
        {"touch motion and lifting keep the finger",
         {finger(SDL_FINGERDOWN, 77, 0, 0), finger(SDL_FINGERDOWN, 78, 0, 0), finger(SDL_FINGERUP, 78, 1, 1)},
         {InputChange::fingerUp(1, {1136, 0})}},
        {"a lifted finger's number is free again",
         {finger(SDL_FINGERDOWN, 77, 0, 0), finger(SDL_FINGERUP, 77, 0, 0), finger(SDL_FINGERDOWN, 90, 0, 0)},
         {InputChange::fingerDown(0, {0, 640})}},
        {"motion of an unknown touch", {finger(SDL_FINGERMOTION, 3, 0, 0)}, {}},
        {"escape is the back key", {key(SDL_KEYDOWN, SDLK_ESCAPE)}, {InputChange::backKey()}},
        {"a held escape's repeats are not", {key(SDL_KEYDOWN, SDLK_ESCAPE, 1)}, {}},
        {"the phone's back key", {key(SDL_KEYDOWN, SDLK_AC_BACK)}, {InputChange::backKey()}},
        {"right arrow tilts right", {key(SDL_KEYDOWN, SDLK_RIGHT)}, {tiltOf(KEY_TILT, 0)}},
        {"left and right together cancel out", {key(SDL_KEYDOWN, SDLK_RIGHT), key(SDL_KEYDOWN, SDLK_LEFT)}, {tiltOf(0, 0)}},
        {"releasing the arrow levels out", {key(SDL_KEYDOWN, SDLK_UP), key(SDL_KEYUP, SDLK_UP)}, {tiltOf(0, 0)}},
        {"an arrow's repeat changes nothing", {key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_LEFT, 1)}, {}},
        {"stick sideways", {stick(SDL_CONTROLLER_AXIS_LEFTX, -32767)}, {tiltOf(-1, 0)}},
        {"stick pushed away tilts forwards", {stick(SDL_CONTROLLER_AXIS_LEFTY, -32767)}, {tiltOf(0, 1)}},
        {"a resting stick is centred", {stick(SDL_CONTROLLER_AXIS_LEFTX, 3000)}, {}},
        {"other axes do nothing", {stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, {}},
        {"resizing the window", {window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 480)}, {InputChange::screen({800, 480})}},
        {"after a resize positions use the new size",
         {window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 480), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)},
         {InputChange::fingerDown(0, {0, 480})}},
        {"losing the focus cancels every finger",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), finger(SDL_FINGERDOWN, 9, 0, 0), window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {InputChange::fingerCancel(0), InputChange::fingerCancel(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh for each case but shared by the events within it, so that a held button or an
        // earlier resize is remembered.
        SdlInputState state;
        Changes last;
        // Every event has to be translated, even though just the last result is kept, because the
        // calls before it bring the state to where the case needs it.
        for (const SDL_Event& e : c.events) last = translateSdlEvent(e, state);
        EXPECT_EQ(last, c.expected);
    }
}

// On a HiDPI screen the window's coordinates are half the drawable's pixels, and the game
// plays in pixels: the mouse and the window's new size are scaled alike.
TEST(SdlInputTranslation, ScaledWindowGivesPixelPositions) {
    SdlInputState state;
    // Two pixels to each window unit in both directions, 1136 / 568 and 640 / 320.
    state.windowSize = {568, 320};
    state.pixelSize = {1136, 640};
    // 142 * 2 = 284 across; 80 * 2 = 160 from the top, which is 640 - 160 = 480 from the bottom.
    EXPECT_EQ(translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 142, 80), state),
              Changes{InputChange::fingerDown(0, {284, 480})});
    // A fraction of the window is scaled by the pixel size directly: half of 1136 is 568. It
    // becomes finger 1 because the mouse button pressed above is still held as finger 0.
    EXPECT_EQ(translateSdlEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), state),
              Changes{InputChange::fingerDown(1, {568, 320})});
    // Set before the resize event is translated. The event reports 800 by 500 window units, and
    // the change has to carry the 1600 by 1000 pixels.
    state.pixelSize = {1600, 1000};
    EXPECT_EQ(translateSdlEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500), state),
              Changes{InputChange::screen({1600, 1000})});
}
