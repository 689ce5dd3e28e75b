#pragma once

#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/Screen.h"

#include <string>

// An engine on a screen of the given size, the screen type resolved afresh; the screen and the
// cached type are put back afterwards so that tests do not leak into each other.
class GuiTestScene {
public:
    GuiTestScene(int width = engine::Screen::DEFAULT_WIDTH, int height = engine::Screen::DEFAULT_HEIGHT) {
        engine::Screen::setSize(width, height);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
    }
    ~GuiTestScene() {
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
    }
    GuiTestScene(const GuiTestScene&) = delete;
    GuiTestScene& operator=(const GuiTestScene&) = delete;

    // An inactive object: give it its components and settings, then switch it on to create them.
    engine::SceneObject& inactiveObject(const std::string& name) {
        engine::SceneObject& object = engine.createObject(name);
        object.setActive(false);
        return object;
    }

    engine::Engine engine;
};
