#pragma once

#include "engine/Component.h"

namespace game {

// On the start-up scene: once start-up is done, goes on to the main menu through the load
// screen. Until the menu scene exists the start-up scene simply stays.
class StartupFlow : public engine::Component {
protected:
    void start() override;
};

}  // namespace game
