/*
 * Lets a test play the platform's input: the queries return whatever the public fields hold at
 * that moment.
 */
#pragma once

#include "menu/gui/GuiInput.h"

#include <vector>

// Touches, mouse and orientation set by the test; installed while it lives.
class FakeGuiInput : public gui::GuiInput {
public:
    FakeGuiInput() { install(this); }
    ~FakeGuiInput() override { install(nullptr); }
    // A copy would never be installed, yet its destructor would uninstall the original.
    FakeGuiInput(const FakeGuiInput&) = delete;
    FakeGuiInput& operator=(const FakeGuiInput&) = delete;

    // The span views the vector itself, so adding or removing fingers can invalidate it.
    std::span<const gui::PlatformTouch> touches() const override { return fingers; }
    gui::MouseButtonState leftMouseButton() const override { return mouse; }
    gui::DeviceOrientation deviceOrientation() const override { return orientation; }

    std::vector<gui::PlatformTouch> fingers;
    gui::MouseButtonState mouse;
    gui::DeviceOrientation orientation = gui::DeviceOrientation::Unknown;
};
